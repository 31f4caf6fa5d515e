import { resetAppStore, useAppStore } from '../store/appStore';
import { chapter, deferred, doc, manifestWith } from '../test/fakeBackend';
import type { DocumentNode, SpineEntry } from '../types';
import { AUTOSAVE_DELAY_MS, AUTOSAVE_RETRY_MS, EditSession } from './editSession';

const one = chapter('01-one');
const two = chapter('02-two');

interface Saved {
  projectPath: string;
  entryType: string;
  fileName: string;
  content: unknown;
}

function setup(opts: { save?: (s: Saved) => Promise<null>; load?: (file: string) => Promise<DocumentNode> } = {}) {
  const saves: Saved[] = [];
  const loads: string[] = [];
  const commands = {
    saveChapter: vi.fn((projectPath: string, entryType: string, fileName: string, content: unknown) => {
      const s = { projectPath, entryType, fileName, content };
      saves.push(s);
      return opts.save ? opts.save(s) : Promise.resolve(null);
    }),
    loadChapter: vi.fn((_p: string, _t: string, fileName: string) => {
      loads.push(fileName);
      return opts.load ? opts.load(fileName) : Promise.resolve(doc(`stored ${fileName}`));
    }),
  };
  const session = new EditSession(commands);
  return { session, saves, loads, commands };
}

const state = () => useAppStore.getState();

function openAt(entry: SpineEntry | null, content: DocumentNode | null = null) {
  state().setProject('/book', manifestWith([one, two]));
  state().setActiveEntry(entry, content);
}

beforeEach(() => {
  vi.useFakeTimers();
  resetAppStore();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('autosave', () => {
  it('saves once, 2,000 ms after the last change, and not before', async () => {
    const { session, saves } = setup();
    openAt(one);
    const d = doc('hello');
    session.change(d);
    expect(state().isDirty).toBe(true);
    expect(state().activeContent).toBe(d);
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS - 1);
    expect(saves).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(saves).toEqual([{ projectPath: '/book', entryType: 'chapter', fileName: '01-one', content: d }]);
    expect(state().isDirty).toBe(false);
    await vi.advanceTimersByTimeAsync(10 * AUTOSAVE_DELAY_MS);
    expect(saves).toHaveLength(1);
  });

  it('typing postpones the save until a pause of 2,000 ms', async () => {
    const { session, saves } = setup();
    openAt(one);
    for (let i = 0; i < 5; i++) {
      session.change(doc(`v${i}`));
      await vi.advanceTimersByTimeAsync(1500);
    }
    expect(saves).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(500);
    expect(saves.map((s) => s.content)).toEqual([doc('v4')]);
  });

  it('edits typed while a save is in flight stay unsaved and are saved next', async () => {
    const first = deferred<null>();
    let n = 0;
    const { session, saves } = setup({ save: () => (n++ === 0 ? first.promise : Promise.resolve(null)) });
    openAt(one);
    session.change(doc('a'));
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(saves).toHaveLength(1);
    const later = doc('ab');
    session.change(later);
    first.resolve(null);
    await vi.advanceTimersByTimeAsync(0);
    // The save of "a" came back, but the editor holds "ab".
    expect(state().isDirty).toBe(true);
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(saves.map((s) => s.content)).toEqual([doc('a'), later]);
    expect(state().isDirty).toBe(false);
  });

  it('a failed autosave is logged, stays unsaved and is tried again', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail = true;
    const { session, saves } = setup({
      save: () => (fail ? Promise.reject('Failed to write chapter: disk full') : Promise.resolve(null)),
    });
    openAt(one);
    const d = doc('precious');
    session.change(d);
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(errors).toHaveBeenCalledWith('Auto-save failed:', 'Failed to write chapter: disk full');
    expect(state().isDirty).toBe(true);
    fail = false;
    await vi.advanceTimersByTimeAsync(AUTOSAVE_RETRY_MS);
    expect(saves.map((s) => s.content)).toEqual([d, d]);
    expect(state().isDirty).toBe(false);
  });

  it('a failed save is not retried over a newer change', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const first = deferred<null>();
    let n = 0;
    const { session, saves } = setup({ save: () => (n++ === 0 ? first.promise : Promise.resolve(null)) });
    openAt(one);
    session.change(doc('old'));
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    session.change(doc('new'));
    first.reject('boom');
    await vi.advanceTimersByTimeAsync(AUTOSAVE_RETRY_MS + AUTOSAVE_DELAY_MS);
    expect(saves.map((s) => s.content)).toEqual([doc('old'), doc('new')]);
  });

  it('writes to the entry that was active when the change was reported', async () => {
    const { session, saves } = setup();
    openAt(one);
    session.change(doc('for one'));
    state().setActiveEntry(two, doc('two'));
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(saves).toEqual([{ projectPath: '/book', entryType: 'chapter', fileName: '01-one', content: doc('for one') }]);
  });

  it('no timer outlives the screen', async () => {
    const { session, saves } = setup();
    openAt(one);
    session.change(doc('x'));
    session.dispose();
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS * 5);
    expect(saves).toHaveLength(0);
  });
});

describe('save first and select', () => {
  it('saves at once before another entry is loaded, then shows it clean', async () => {
    const { session, saves, commands } = setup();
    openAt(one);
    session.change(doc('typed'));
    await session.select(two);
    expect(saves.map((s) => s.fileName)).toEqual(['01-one']);
    expect(commands.saveChapter.mock.invocationCallOrder[0]).toBeLessThan(commands.loadChapter.mock.invocationCallOrder[0]);
    expect(state().activeEntry).toEqual(two);
    expect(state().activeContent).toEqual(doc('stored 02-two'));
    expect(state().isDirty).toBe(false);
    // The cancelled timer writes nothing later.
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(saves).toHaveLength(1);
  });

  it('a failed save stops the switch and keeps the entry open and unsaved', async () => {
    const { session } = setup({ save: () => Promise.reject('no space') });
    openAt(one, doc('one'));
    session.change(doc('typed'));
    await expect(session.select(two)).rejects.toBe('no space');
    // The other entry's load may have gone out behind the save; it is not shown.
    expect(state().activeEntry).toEqual(one);
    expect(state().activeContent).toEqual(doc('typed'));
    expect(state().isDirty).toBe(true);
  });

  it('waits for a save in flight before switching; the load goes out behind it', async () => {
    const inFlight = deferred<null>();
    const { session, commands } = setup({ save: () => inFlight.promise });
    openAt(one);
    session.change(doc('typed'));
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    const switching = session.select(two);
    await vi.advanceTimersByTimeAsync(0);
    expect(commands.saveChapter.mock.invocationCallOrder[0]).toBeLessThan(commands.loadChapter.mock.invocationCallOrder[0]);
    expect(state().activeEntry).toEqual(one);
    inFlight.resolve(null);
    await switching;
    expect(state().activeEntry).toEqual(two);
    expect(state().activeContent).toEqual(doc('stored 02-two'));
  });

  it('the shown entry chosen again is read only once its save is done', async () => {
    const inFlight = deferred<null>();
    const { session, loads } = setup({ save: () => inFlight.promise });
    openAt(one, doc('one'));
    session.change(doc('typed'));
    const again = session.select(one);
    await vi.advanceTimersByTimeAsync(0);
    expect(loads).toEqual([]);
    inFlight.resolve(null);
    await again;
    expect(loads).toEqual(['01-one']);
  });

  it('keystrokes typed while another entry loads are saved to the entry they were typed in', async () => {
    const loading = deferred<DocumentNode>();
    const { session, saves } = setup({ load: () => loading.promise });
    openAt(one, doc('one'));
    const switching = session.select(two);
    await vi.advanceTimersByTimeAsync(0);
    const typed = doc('one plus more');
    session.change(typed);
    loading.resolve(doc('two'));
    await switching;
    expect(saves).toEqual([{ projectPath: '/book', entryType: 'chapter', fileName: '01-one', content: typed }]);
    expect(state().activeEntry).toEqual(two);
  });

  it('a failed load is logged, said to the author, and the previous entry stays until one opens', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail = true;
    const { session } = setup({ load: (file) => (fail ? Promise.reject('Failed to read chapter: gone') : Promise.resolve(doc(file))) });
    openAt(one, doc('one'));
    expect(await session.select(two)).toBe(false);
    expect(errors).toHaveBeenCalledWith('Failed to load chapter:', 'Failed to read chapter: gone');
    expect(state().activeEntry).toEqual(one);
    expect(state().loadError).toBe('Failed to load chapter: Failed to read chapter: gone');
    fail = false;
    expect(await session.select(two)).toBe(true);
    expect(state().activeEntry).toEqual(two);
    expect(state().loadError).toBeNull();
  });

  it('a failed load overtaken by a later selection says nothing', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const first = deferred<DocumentNode>();
    const { session } = setup({ load: (file) => (file === '01-one' ? first.promise : Promise.resolve(doc(file))) });
    openAt(null);
    const a = session.select(one);
    await vi.advanceTimersByTimeAsync(0);
    expect(await session.select(two)).toBe(true);
    first.reject('Failed to read chapter: gone');
    expect(await a).toBe(false);
    expect(state().loadError).toBeNull();
    expect(state().activeEntry).toEqual(two);
  });

  it('of two overlapping selections the later one wins', async () => {
    const loads = new Map<string, ReturnType<typeof deferred<DocumentNode>>>();
    const { session } = setup({
      load: (file) => {
        const d = deferred<DocumentNode>();
        loads.set(file, d);
        return d.promise;
      },
    });
    openAt(null);
    const a = session.select(one);
    await vi.advanceTimersByTimeAsync(0);
    const b = session.select(two);
    await vi.advanceTimersByTimeAsync(0);
    loads.get('02-two')!.resolve(doc('two'));
    await b;
    loads.get('01-one')!.resolve(doc('one'));
    await a;
    expect(state().activeEntry).toEqual(two);
  });
});

describe('deleting the open entry', () => {
  it('drops its pending save: the deleted file is never written', async () => {
    const { session, saves } = setup();
    openAt(one);
    session.change(doc('unsaved'));
    const hold = session.hold('01-one');
    // Edits reported while the delete runs are not queued either.
    session.change(doc('unsaved 2'));
    hold.drop();
    await vi.advanceTimersByTimeAsync(AUTOSAVE_RETRY_MS * 3);
    await session.saveFirst();
    expect(saves).toEqual([]);
    // Another entry opened afterwards saves normally.
    await session.select(two);
    session.change(doc('two edited'));
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(saves.map((s) => s.fileName)).toEqual(['02-two']);
  });

  it('a failed delete gives the held edits back to the autosave', async () => {
    const { session, saves } = setup();
    openAt(one);
    const d = doc('keep me');
    session.change(d);
    const hold = session.hold('01-one');
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS * 2);
    expect(saves).toEqual([]);
    hold.release();
    await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    expect(saves.map((s) => s.content)).toEqual([d]);
  });
});
