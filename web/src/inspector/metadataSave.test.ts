import { create } from 'zustand';
import type { ProjectManifest } from '../types';
import { saveDetail, saveTheme, saveTrimSize, type MetadataDeps } from './metadataSave';
import { deferred } from '../test/deferred';

const manifest: ProjectManifest = {
  version: '1',
  title: 'Old Title',
  subtitle: '',
  author: { name: 'Ana', bio: 'Writes.' },
  language: 'en',
  isbn: '',
  publisher: '',
  series: null,
  spine: [{ type: 'chapter', file: 'one', title: 'One' }],
  theme: 'romance',
  trimSize: '6x9',
  created: 'c',
  modified: 'm0',
};

interface TestState {
  projectPath: string | null;
  manifest: ProjectManifest | null;
  setManifest: (m: ProjectManifest) => void;
}

function setup(start: Partial<TestState> = {}) {
  const store = create<TestState>()((set) => ({
    projectPath: '/books/one',
    manifest,
    setManifest: (m) => set({ manifest: m }),
    ...start,
  }));
  const updateProjectMetadata = vi.fn();
  const deps = { commands: { updateProjectMetadata }, store } as unknown as MetadataDeps;
  return { store, updateProjectMetadata, deps };
}

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('saveDetail', () => {
  it.each<[Parameters<typeof saveDetail>[0], string, (m: ProjectManifest) => unknown]>([
    ['title', 'New Title', (m) => m.title],
    ['subtitle', '', (m) => m.subtitle],
    ['authorName', 'Ana Lee', (m) => m.author.name],
    ['publisher', 'Small Press', (m) => m.publisher],
    ['isbn', '978-3-16-148410-0', (m) => m.isbn],
    ['language', 'de', (m) => m.language],
  ])('%s: shown at once, sent as the one key', async (key, value, read) => {
    const { store, updateProjectMetadata, deps } = setup();
    const answer = deferred<ProjectManifest>();
    updateProjectMetadata.mockReturnValue(answer.promise);
    const done = saveDetail(key, value, deps);
    expect(read(store.getState().manifest!)).toBe(value);
    expect(updateProjectMetadata).toHaveBeenCalledWith({ projectPath: '/books/one', [key]: value });
    answer.resolve({ ...manifest, modified: 'm1' });
    await done;
    expect(store.getState().manifest!.modified).toBe('m1');
  });

  it('keeps the author bio when the name changes', async () => {
    const { store, updateProjectMetadata, deps } = setup();
    updateProjectMetadata.mockReturnValue(new Promise(() => {}));
    void saveDetail('authorName', 'Ana Lee', deps);
    expect(store.getState().manifest!.author).toEqual({ name: 'Ana Lee', bio: 'Writes.' });
    expect(JSON.stringify(updateProjectMetadata.mock.calls[0][0])).not.toContain('authorBio');
  });

  it('a failed save keeps the new text, logs and passes the error on', async () => {
    const { store, updateProjectMetadata, deps } = setup();
    updateProjectMetadata.mockRejectedValue('disk full');
    await expect(saveDetail('title', 'New Title', deps)).rejects.toBe('disk full');
    expect(store.getState().manifest!.title).toBe('New Title');
    expect(console.error).toHaveBeenCalledWith('Failed to save metadata', 'disk full');
  });

  it.each<[string, Partial<TestState>]>([
    ['no project path', { projectPath: null }],
    ['no manifest', { manifest: null }],
  ])('sends nothing with %s', async (_name, start) => {
    const { updateProjectMetadata, deps } = setup(start);
    await saveDetail('title', 'x', deps);
    expect(updateProjectMetadata).not.toHaveBeenCalled();
  });
});

describe('saveTheme and saveTrimSize', () => {
  it('a theme is shown at once and then the answer is laid over', async () => {
    const { store, updateProjectMetadata, deps } = setup();
    const answer = deferred<ProjectManifest>();
    updateProjectMetadata.mockReturnValue(answer.promise);
    const done = saveTheme('modern', deps);
    expect(store.getState().manifest!.theme).toBe('modern');
    expect(updateProjectMetadata).toHaveBeenCalledWith({ projectPath: '/books/one', theme: 'modern' });
    answer.resolve({ ...manifest, theme: 'modern', modified: 'm2' });
    await done;
    expect(store.getState().manifest).toMatchObject({ theme: 'modern', modified: 'm2' });
  });

  it.each<[string, string]>([
    ['blank', '  '],
    ['empty', ''],
  ])('an answered %s theme gives the chosen id', async (_name, answeredTheme) => {
    const { store, updateProjectMetadata, deps } = setup();
    updateProjectMetadata.mockResolvedValue({ ...manifest, theme: answeredTheme });
    await saveTheme('literary', deps);
    expect(store.getState().manifest!.theme).toBe('literary');
  });

  it('a failed theme save puts the old theme back and logs', async () => {
    const { store, updateProjectMetadata, deps } = setup();
    updateProjectMetadata.mockRejectedValue('locked');
    await saveTheme('modern', deps);
    expect(store.getState().manifest!.theme).toBe('romance');
    expect(console.error).toHaveBeenCalledWith('Failed to save export theme', 'locked');
  });

  it('a failed theme save leaves changes made meanwhile in place', async () => {
    const { store, updateProjectMetadata, deps } = setup();
    const answer = deferred<ProjectManifest>();
    updateProjectMetadata.mockReturnValue(answer.promise);
    const done = saveTheme('modern', deps);
    const spine = [...manifest.spine, { type: 'back-matter' as const, file: 'dedication', title: 'Dedication' }];
    store.getState().setManifest({ ...store.getState().manifest!, spine });
    answer.reject('locked');
    await done;
    expect(store.getState().manifest).toMatchObject({ theme: 'romance', spine });
  });

  it.each<[string, object, string]>([
    ['the answered value', { trimSize: '5x8' }, '5x8'],
    ['an answered empty text', { trimSize: '' }, ''],
    ['the chosen value when the answer lacks the key', {}, 'a5'],
  ])('a page size takes %s', async (_name, answered, expected) => {
    const { store, updateProjectMetadata, deps } = setup();
    const { trimSize: _drop, ...rest } = manifest;
    void _drop;
    updateProjectMetadata.mockResolvedValue({ ...rest, ...answered });
    await saveTrimSize('a5', deps);
    expect(store.getState().manifest!.trimSize).toBe(expected);
  });

  it('an answer to an earlier save never undoes a later choice or detail', async () => {
    const { store, updateProjectMetadata, deps } = setup();
    const themeAnswer = deferred<ProjectManifest>();
    const sizeAnswer = deferred<ProjectManifest>();
    updateProjectMetadata
      .mockReturnValueOnce(themeAnswer.promise)
      .mockReturnValueOnce(sizeAnswer.promise)
      .mockResolvedValue({ ...manifest, title: 'Later Title', modified: 'm3' });
    const theme = saveTheme('literary', deps);
    const size = saveTrimSize('5x8', deps);
    const title = saveDetail('title', 'Later Title', deps);
    // Made before the page size and the title were saved, it still holds the old ones.
    themeAnswer.resolve({ ...manifest, theme: 'literary', modified: 'm1' });
    await theme;
    expect(store.getState().manifest).toMatchObject({ theme: 'literary', trimSize: '5x8', title: 'Later Title', modified: 'm1' });
    sizeAnswer.resolve({ ...manifest, theme: 'literary', trimSize: '5x8', modified: 'm2' });
    await size;
    await title;
    expect(store.getState().manifest).toMatchObject({ theme: 'literary', trimSize: '5x8', title: 'Later Title' });
  });

  it('"Theme default" sends the empty text', async () => {
    const { updateProjectMetadata, deps } = setup();
    updateProjectMetadata.mockResolvedValue({ ...manifest, trimSize: '' });
    await saveTrimSize('', deps);
    expect(updateProjectMetadata).toHaveBeenCalledWith({ projectPath: '/books/one', trimSize: '' });
  });

  it('a failed page size save puts the old one back and logs', async () => {
    const { store, updateProjectMetadata, deps } = setup();
    updateProjectMetadata.mockRejectedValue('nope');
    await saveTrimSize('5x8', deps);
    expect(store.getState().manifest!.trimSize).toBe('6x9');
    expect(console.error).toHaveBeenCalledWith('Failed to save trim size', 'nope');
  });

  it('does nothing without a project', async () => {
    const { store, updateProjectMetadata, deps } = setup({ projectPath: null });
    await saveTheme('modern', deps);
    expect(updateProjectMetadata).not.toHaveBeenCalled();
    expect(store.getState().manifest!.theme).toBe('romance');
  });
});
