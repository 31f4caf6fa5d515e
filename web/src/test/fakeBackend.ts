// A fake native side for page tests: the page's command client is connected
// to handlers per command, and every call is recorded with its argument
// object as sent.
import { connectCommandClient } from '../commands/client';
import type { ProjectManifest, SpineEntry } from '../types';

export type Handler = (args: Record<string, unknown>) => unknown;

export interface Call {
  cmd: string;
  args: Record<string, unknown> | undefined;
}

export interface FakeBackend {
  calls: Call[];
  handlers: Record<string, Handler>;
  callsOf: (cmd: string) => Call[];
}

export function fakeBackend(handlers: Record<string, Handler> = {}): FakeBackend {
  const backend: FakeBackend = {
    calls: [],
    handlers,
    callsOf: (cmd) => backend.calls.filter((c) => c.cmd === cmd),
  };
  connectCommandClient(async <T>(cmd: string, args?: Record<string, unknown>) => {
    backend.calls.push({ cmd, args });
    const handler = backend.handlers[cmd];
    if (!handler) throw `Command ${cmd} not found`;
    return (await handler(args ?? {})) as T;
  });
  return backend;
}

export { deferred } from './deferred';

export function manifestWith(spine: SpineEntry[], title = 'My Book'): ProjectManifest {
  return {
    version: '1.0',
    title,
    subtitle: '',
    author: { name: 'Jane Author', bio: '' },
    language: 'en',
    isbn: '',
    publisher: '',
    series: null,
    spine,
    theme: 'classic',
    trimSize: '',
    created: '2026-01-01T00:00:00+00:00',
    modified: '2026-01-01T00:00:00+00:00',
  };
}

export const chapter = (file: string, title = file): SpineEntry => ({ type: 'chapter', file, title });
export const front = (file: string, title = file): SpineEntry => ({
  type: 'front-matter',
  file,
  title,
});
export const back = (file: string, title = file): SpineEntry => ({ type: 'back-matter', file, title });

export function doc(text: string) {
  return {
    type: 'doc',
    content: [{ type: 'paragraph', content: text ? [{ type: 'text', text }] : [] }],
  };
}
