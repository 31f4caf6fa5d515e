// Counting every section of a project in the background, so that the book's
// word total is whole from the start and not only for the sections opened
// since. One section at a time, each after the page has had a quiet moment,
// so that counting a long book never stands in the author's way.
import { afterPaint } from '../common/afterPaint';
import type { CommandClient } from '../commands/client';
import type { SpineEntry } from '../types';
import type { useAppStore } from './appStore';
import { entryKey } from './wordCounts';

type CountCommands = Pick<CommandClient, 'loadChapter' | 'getWordCount'>;

const quietMoment = () => new Promise<void>((resolve) => void afterPaint(resolve));

/**
 * Counts the sections of `spine` that have no count yet. A count the editor
 * stores meanwhile (from the text as it is being edited) is never replaced by
 * the stored file's. Answers when done; `isCancelled` stops it between sections.
 */
export async function countBook(
  projectPath: string,
  spine: readonly SpineEntry[],
  commands: CountCommands,
  store: typeof useAppStore,
  isCancelled: () => boolean,
): Promise<void> {
  for (const entry of spine) {
    await quietMoment();
    if (isCancelled()) return;
    const key = entryKey(entry);
    if (Object.hasOwn(store.getState().wordCounts, key)) continue;
    try {
      const content = await commands.loadChapter(projectPath, entry.type, entry.file);
      if (isCancelled()) return;
      if (Object.hasOwn(store.getState().wordCounts, key)) continue;
      const stats = await commands.getWordCount(content);
      const state = store.getState();
      if (isCancelled() || state.projectPath !== projectPath || Object.hasOwn(state.wordCounts, key)) continue;
      state.setWordCount(key, stats);
    } catch (error) {
      console.error(`Failed to count the words of "${entry.title}":`, error);
    }
  }
}
