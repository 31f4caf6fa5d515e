import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke, sendToNative } from './core';
import { listen } from './event';
import { open } from './dialog';
import { relaunch } from './process';
import { downloadAndInstall, type DownloadEvent } from './updater';
import { onCloseRequested } from './window';

// A stand-in for the native side: records each posted message and answers
// with what the test queued for that command.
type Answer = { ok: true; value: unknown } | { ok: false; error: unknown } | Error | string;

let posted: Array<{ cmd: string; args: Record<string, unknown>; token: string }>;
let answers: Map<string, Answer>;

function installFakeNative() {
  posted = [];
  answers = new Map();
  window.__KORVI_BRIDGE__ = { token: 'secret-token', handler: 'korvi' };
  window.webkit = {
    messageHandlers: {
      korvi: {
        postMessage: vi.fn(async (message: unknown) => {
          const parsed = JSON.parse(String(message));
          posted.push(parsed);
          const a = answers.get(parsed.cmd) ?? { ok: true, value: null };
          if (a instanceof Error) throw a;
          return typeof a === 'string' ? a : JSON.stringify(a);
        }),
      },
    },
  };
}

function shell() {
  const s = window.__korviShell;
  if (!s) throw new Error('shell global missing');
  return s;
}

beforeEach(installFakeNative);
afterEach(() => {
  delete window.__KORVI_BRIDGE__;
  delete window.webkit;
});

describe('invoke', () => {
  it('sends the name, the arguments and the token, and resolves with the value', async () => {
    answers.set('list_projects', { ok: true, value: [{ title: 'A' }] });
    await expect(invoke('list_projects')).resolves.toEqual([{ title: 'A' }]);
    expect(posted).toEqual([{ cmd: 'list_projects', args: {}, token: 'secret-token' }]);
  });

  it('leaves undefined arguments out of the object', async () => {
    await invoke('create_project', { title: 'T', authorName: 'A', path: undefined });
    expect(posted[0].args).toEqual({ title: 'T', authorName: 'A' });
    expect('path' in posted[0].args).toBe(false);
  });

  it.each([
    ['a command error', { ok: false, error: 'Command nope not found' }, 'Command nope not found'],
    ['a native failure of the message', new Error('handler gone'), 'handler gone'],
    ['an unreadable answer', 'not json', 'Unreadable answer to c'],
    ['an error that is no text', { ok: false, error: { code: 3 } }, '{"code":3}'],
  ] as const)('rejects with a plain string on %s', async (_name, answer, text) => {
    answers.set('c', answer as Answer);
    const error = await sendToNative('c').then(
      () => undefined,
      (e: unknown) => e,
    );
    expect(typeof error).toBe('string');
    expect(error).toBe(text);
  });

  it('rejects with a string when the page is not inside the program', async () => {
    delete window.__KORVI_BRIDGE__;
    await expect(invoke('list_projects')).rejects.toBe('The command bridge is not available');
  });
});

describe('events', () => {
  it('delivers events to the listener until it is removed', async () => {
    answers.set('plugin:event|listen', { ok: true, value: 7 });
    const seen: unknown[] = [];
    const stop = await listen<{ step: number }>('ai-progress', (e) => seen.push(e.payload));
    const { args } = posted[0];
    expect(args).toMatchObject({ event: 'ai-progress' });
    const handler = args.handler as number;

    shell().deliver(handler, 'ai-progress', 7, '{"step":1,"total":3,"message":"Reading"}');
    stop();
    shell().deliver(handler, 'ai-progress', 7, '{"step":2}');

    expect(seen).toEqual([{ step: 1, total: 3, message: 'Reading' }]);
    await vi.waitFor(() =>
      expect(posted.at(-1)).toMatchObject({ cmd: 'plugin:event|unlisten', args: { event: 'ai-progress', eventId: 7 } }),
    );
  });

  it('forgets the handler when listening is refused', async () => {
    answers.set('plugin:event|listen', { ok: false, error: 'Command plugin:event|listen not allowed by ACL' });
    const handler = vi.fn();
    await expect(listen('x', handler)).rejects.toBe('Command plugin:event|listen not allowed by ACL');
    shell().deliver(posted[0].args.handler as number, 'x', 1, 'null');
    expect(handler).not.toHaveBeenCalled();
  });
});

describe('plugins', () => {
  it('opens the file dialog with its options and answers the path', async () => {
    answers.set('plugin:dialog|open', { ok: true, value: '/home/a/cover.png' });
    const options = { title: 'Select Cover Image', filters: [{ name: 'Images', extensions: ['png', 'jpg'] }], multiple: false };
    await expect(open(options)).resolves.toBe('/home/a/cover.png');
    expect(posted[0]).toMatchObject({ cmd: 'plugin:dialog|open', args: { options } });
  });

  it('hands the download a channel whose messages reach the handler until the call answers', async () => {
    const native = window.webkit?.messageHandlers?.korvi?.postMessage as ReturnType<typeof vi.fn>;
    let channel: unknown;
    native.mockImplementationOnce(async (message: unknown) => {
      const parsed = JSON.parse(String(message));
      posted.push(parsed);
      channel = parsed.args.onEvent;
      for (const m of [
        '{"event":"Started","data":{"contentLength":10}}',
        '{"event":"Progress","data":{"chunkLength":10}}',
        '{"event":"Finished"}',
      ]) {
        shell().deliver(parsed.args.onEvent, 'channel', 0, m);
      }
      return JSON.stringify({ ok: true, value: null });
    });
    const seen: DownloadEvent[] = [];
    await downloadAndInstall(7, (e) => seen.push(e));
    expect(posted[0]).toMatchObject({ cmd: 'plugin:updater|download_and_install', args: { rid: 7 } });
    expect(typeof channel).toBe('number');
    expect(seen).toEqual([
      { event: 'Started', data: { contentLength: 10 } },
      { event: 'Progress', data: { chunkLength: 10 } },
      { event: 'Finished' },
    ]);
    shell().deliver(channel as number, 'channel', 0, '{"event":"Finished"}');
    expect(seen).toHaveLength(3);
  });

  it('relaunches through the process plugin', async () => {
    await relaunch();
    expect(posted[0].cmd).toBe('plugin:process|restart');
  });
});

describe('close request', () => {
  it('waits for every handler, also when one fails, and forgets removed ones', async () => {
    const order: string[] = [];
    const offA = onCloseRequested(async () => {
      await new Promise((r) => setTimeout(r, 10));
      order.push('saved');
    });
    const offB = onCloseRequested(() => {
      throw new Error('save failed');
    });
    const removed = vi.fn();
    const offC = onCloseRequested(removed);
    offC();

    await shell().closeRequested();
    expect(order).toEqual(['saved']);
    expect(removed).not.toHaveBeenCalled();
    offA();
    offB();
  });
});
