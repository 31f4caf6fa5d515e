import { chapter, manifestWith } from '../test/fakeBackend';
import { initialAppState, resetAppStore, useAppStore } from './appStore';

const state = () => useAppStore.getState();

beforeEach(() => resetAppStore());

describe('app store', () => {
  it('starts in the library with the panel defaults', () => {
    expect(state()).toMatchObject({
      view: 'library',
      projectPath: null,
      sidebarOpen: true,
      inspectorOpen: true,
      storyBibleOpen: false,
      aiToolsOpen: false,
      focusMode: false,
      commentsVisible: true,
      isDirty: false,
      wordCounts: {},
      notes: [],
    });
  });

  it('opens a project into the editor without an active entry', () => {
    state().setActiveEntry(chapter('a'), { type: 'doc' });
    state().markDirty();
    state().setWordCount('a', { words: 3, characters: 10, paragraphs: 1 });
    const manifest = manifestWith([chapter('a')]);
    state().setProject('/p', manifest);
    expect(state()).toMatchObject({
      projectPath: '/p',
      manifest,
      view: 'editor',
      activeEntry: null,
      activeContent: null,
      notes: [],
      // setProject leaves these to closeProject
      isDirty: true,
      wordCounts: { a: { words: 3, characters: 10, paragraphs: 1 } },
    });
  });

  it('closing keeps the sidebar, inspector and comment switches and resets the rest', () => {
    state().setProject('/p', manifestWith([chapter('a')]));
    state().toggleSidebar();
    state().toggleComments();
    state().toggleStoryBible();
    state().toggleAiTools();
    state().setWordCount('a', { words: 1, characters: 1, paragraphs: 1 });
    state().setNotes([{ id: 'n', title: 'N', category: 'character', color: '', tags: [], sortOrder: 0, modified: '' }]);
    state().markDirty();
    state().closeProject();
    expect(state()).toMatchObject({
      ...initialAppState,
      sidebarOpen: false,
      commentsVisible: false,
      inspectorOpen: true,
    });
  });

  it('focus mode closes all four panels and leaving it opens none', () => {
    state().toggleStoryBible();
    state().toggleAiTools();
    state().toggleFocusMode();
    expect(state()).toMatchObject({
      focusMode: true,
      sidebarOpen: false,
      inspectorOpen: false,
      storyBibleOpen: false,
      aiToolsOpen: false,
    });
    state().toggleFocusMode();
    expect(state()).toMatchObject({
      focusMode: false,
      sidebarOpen: false,
      inspectorOpen: false,
      storyBibleOpen: false,
      aiToolsOpen: false,
    });
  });

  it('updateSpine copies the manifest, and does nothing without one', () => {
    state().updateSpine([chapter('x')]);
    expect(state().manifest).toBeNull();

    const manifest = manifestWith([chapter('a')]);
    state().setProject('/p', manifest);
    const spine = [chapter('b')];
    state().updateSpine(spine);
    expect(state().manifest).not.toBe(manifest);
    expect(state().manifest?.spine).toBe(spine);
    expect(manifest.spine).toEqual([chapter('a')]);
  });

  it('setWordCount replaces the map and tells subscribers old and new state', () => {
    const before = state().wordCounts;
    const seen: [unknown, unknown][] = [];
    const unsubscribe = useAppStore.subscribe((next, prev) => seen.push([next.wordCounts, prev.wordCounts]));
    state().setWordCount('a', { words: 2, characters: 7, paragraphs: 0 });
    unsubscribe();
    expect(state().wordCounts).not.toBe(before);
    expect(before).toEqual({});
    expect(seen).toEqual([[{ a: { words: 2, characters: 7, paragraphs: 0 } }, {}]]);
  });

  it('setWordCount with the figures already stored tells nobody', () => {
    state().setWordCount('a', { words: 2, characters: 7, paragraphs: 0 });
    const before = state().wordCounts;
    const seen: unknown[] = [];
    const unsubscribe = useAppStore.subscribe((next) => seen.push(next));
    state().setWordCount('a', { words: 2, characters: 7, paragraphs: 0 });
    state().setWordCount('a', { words: 2, characters: 8, paragraphs: 0 });
    unsubscribe();
    expect(seen).toHaveLength(1);
    expect(before).toEqual({ a: { words: 2, characters: 7, paragraphs: 0 } });
  });

  it('setActiveEntry clears the unsaved flag', () => {
    state().markDirty();
    state().setActiveEntry(chapter('a'), { type: 'doc' });
    expect(state().isDirty).toBe(false);
    expect(state().activeEntry).toEqual(chapter('a'));
  });
});
