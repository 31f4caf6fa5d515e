// A fake native side for page tests. Test files mock the bridge with
//   vi.mock('../shell/core', () => ({ invoke: vi.fn() }));
// and then install handlers per command; every call is recorded with its
// argument object as sent.
import { vi } from 'vitest';
import { invoke } from '../shell/core';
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
  vi.mocked(invoke).mockImplementation(async (cmd: string, args?: Record<string, unknown>) => {
    backend.calls.push({ cmd, args });
    const handler = backend.handlers[cmd];
    if (!handler) throw `Command ${cmd} not found`;
    return (await handler(args ?? {})) as never;
  });
  return backend;
}

/** A promise whose settling the test controls. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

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
