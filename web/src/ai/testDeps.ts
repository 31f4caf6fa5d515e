// Fakes of the AI calls for the panel's and the dialog's tests.
import type { CommandClient } from '../commands/client';
import { useAppStore } from '../store/appStore';
import type { AiDeps } from './aiActions';

export function fakeAiDeps(commands: Partial<Record<keyof CommandClient, (...args: never[]) => unknown>>) {
  const progress: ((payload: unknown) => void)[] = [];
  const deps: AiDeps = {
    commands: commands as unknown as CommandClient,
    store: useAppStore,
    listen: async (_event, handler) => {
      progress.push(handler);
      return () => progress.splice(progress.indexOf(handler), 1);
    },
  };
  return { deps, emit: (payload: unknown) => progress.forEach((h) => h(payload)), listeners: () => progress.length };
}
