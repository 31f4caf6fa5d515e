import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useEffect, useRef } from 'react';
import { connectCloseRequests } from '../app/closeRequests';
import { registerOpenEdit } from '../common/openEdits';
import { resetAppStore, useAppStore } from '../store/appStore';
import { chapter, doc, fakeBackend, front, manifestWith } from '../test/fakeBackend';
import type { DocumentNode, ProjectManifest } from '../types';
import { entryKey } from '../spine/spineModel';
import { EditorView } from './EditorView';
import { AUTOSAVE_DELAY_MS, AUTOSAVE_RETRY_MS } from './editSession';

const closeHandlers = new Set<() => Promise<void> | void>();

// A stand-in editor: like the real one it reports every load as a change,
// and a text field reports typed text as a new document.
// Faults to set off in the stand-in editor (the whole screen) and its pane.
const editorFault = vi.hoisted(() => ({ screen: false, pane: false }));

vi.mock('../editor/ManuscriptEditor', async () => {
  const { createContext, useContext } = await import('react');
  const { useAppStore: store } = await import('../store/appStore');
  const Ctx = createContext<{ content: DocumentNode | null; onChange: (d: DocumentNode) => void } | null>(null);
  const text = (d: DocumentNode | null) => d?.content?.[0]?.content?.[0]?.text ?? '';
  return {
    ManuscriptEditor: ({
      content: given,
      onChange,
      children,
    }: {
      content?: DocumentNode | null;
      onChange: (d: DocumentNode) => void;
      children: React.ReactNode;
    }) => {
      // Like the real one, it follows the store when no content is given.
      const followed = store((s) => s.activeContent);
      const content = given === undefined ? followed : given;
      const reported = useRef('');
      useEffect(() => {
        if (content && JSON.stringify(content) !== reported.current) {
          reported.current = JSON.stringify(content);
          onChange({ ...content });
        }
      }, [content, onChange]);
      const report = (d: DocumentNode) => {
        reported.current = JSON.stringify(d);
        onChange(d);
      };
      if (editorFault.screen) throw new Error('editor broke');
      return <Ctx.Provider value={{ content, onChange: report }}>{children}</Ctx.Provider>;
    },
    EditorPane: () => {
      const ctx = useContext(Ctx)!;
      if (editorFault.pane) throw new Error('pane broke');
      if (!ctx.content) return <div>Select a chapter to start editing</div>;
      return (
        <input
          aria-label="manuscript"
          value={text(ctx.content)}
          onChange={(e) =>
            ctx.onChange({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: e.target.value }] }] })
          }
        />
      );
    },
    useManuscriptEditor: () => null,
  };
});

vi.mock('../editor/EditorHeader', () => ({
  EditorHeader: ({ onExport, onLeave }: { onExport: () => void; onLeave: () => void }) => (
    <header>
      <button onClick={onLeave}>Back to Library</button>
      <button onClick={onExport}>Export</button>
    </header>
  ),
}));
vi.mock('../editor/FormatToolbar', () => ({ FormatToolbar: () => <div>toolbar</div> }));

// The panels and dialogs are other parts' work: stand-ins here.
const inspectorFault = vi.hoisted(() => ({ on: false, renders: 0 }));
vi.mock('../inspector/InspectorPanel', () => ({
  InspectorPanel: () => {
    inspectorFault.renders += 1;
    if (inspectorFault.on) throw new Error('inspector broke');
    return <aside>inspector</aside>;
  },
}));
vi.mock('../story-bible/StoryBiblePanel', () => ({ StoryBiblePanel: () => <aside>story bible</aside> }));
vi.mock('../ai/AiToolsPanel', () => ({ AiToolsPanel: () => <aside>ai tools</aside> }));
vi.mock('../export/ExportDialog', () => ({
  ExportDialog: ({ onClose }: { onClose: () => void }) => (
    <div role="dialog" aria-label="Export Book">
      <button onClick={onClose}>Close</button>
    </div>
  ),
}));
vi.mock('../snippets/SnippetLibraryDialog', () => ({
  SnippetLibraryDialog: ({ target, onInserted }: { target: string; onInserted: (e: unknown) => void }) => (
    <div role="dialog" aria-label="Snippet Library">
      <span>target {target}</span>
      <button onClick={() => onInserted({ type: 'back-matter', file: 'about-the-author', title: 'About the Author' })}>Insert</button>
    </div>
  ),
}));

const state = () => useAppStore.getState();
// Events are fired directly: the page's timers are fake in these tests.
const click = (el: Element) => act(() => fireEvent.click(el));
const typeInto = (el: HTMLElement, more: string) =>
  act(() => fireEvent.change(el, { target: { value: (el as HTMLInputElement).value + more } }));
const escape = () => act(() => fireEvent.keyDown(window, { key: 'Escape' }));

function backendFor(manifest: ProjectManifest, files: Record<string, DocumentNode>) {
  let current = manifest;
  return fakeBackend({
    load_chapter: (a) => files[String(a.fileName)] ?? Promise.reject('Failed to read chapter: missing'),
    save_chapter: () => null,
    open_project: () => current,
    delete_chapter: (a) => {
      current = { ...current, spine: current.spine.filter((e) => e.file !== a.fileName) };
      return null;
    },
  });
}

const one = chapter('01-one', 'One');
const two = chapter('02-two', 'Two');

async function openBook(spine = [one, two]) {
  const manifest = manifestWith(spine);
  const backend = backendFor(manifest, { '01-one': doc('first'), '02-two': doc('second') });
  state().setProject('/book', manifest);
  render(<EditorView />);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
  return backend;
}

const saves = (backend: ReturnType<typeof fakeBackend>) => backend.callsOf('save_chapter').map((c) => [c.args?.fileName, c.args?.content]);

beforeEach(() => {
  vi.useFakeTimers();
  resetAppStore();
  closeHandlers.clear();
  connectCloseRequests((handler) => {
    closeHandlers.add(handler);
    return () => closeHandlers.delete(handler);
  });
  inspectorFault.on = false;
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('editor screen', () => {
  it('shows the first entry on opening, and writes the loaded section back 2 s later', async () => {
    const backend = await openBook();
    expect(screen.getByLabelText('manuscript')).toHaveValue('first');
    expect(state().activeEntry).toEqual(one);
    expect(state().isDirty).toBe(true);
    await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS));
    expect(saves(backend)).toEqual([['01-one', doc('first')]]);
    expect(state().isDirty).toBe(false);
  });

  it('with an empty spine shows the hint, and selects the first chapter added', async () => {
    const backend = await openBook([]);
    expect(screen.getByText('Select a chapter to start editing')).toBeInTheDocument();
    expect(backend.callsOf('load_chapter')).toEqual([]);
    await act(async () => {
      state().updateSpine([one]);
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(state().activeEntry).toEqual(one);
  });

  it('switching entries saves the typed text first', async () => {
    const backend = await openBook();
    typeInto(screen.getByLabelText('manuscript'), '!');
    click(screen.getByText('Two'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(saves(backend)[0]).toEqual(['01-one', doc('first!')]);
    expect(screen.getByLabelText('manuscript')).toHaveValue('second');
  });

  it('"Back to Library" right after typing saves before the library is shown', async () => {
    const backend = await openBook();
    typeInto(screen.getByLabelText('manuscript'), ' more');
    click(screen.getByText('Back to Library'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(saves(backend)).toEqual([['01-one', doc('first more')]]);
    expect(state().view).toBe('library');
  });

  it('a failed save before leaving keeps the project open', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const backend = await openBook();
    backend.handlers.save_chapter = () => Promise.reject('Failed to write chapter: denied');
    click(screen.getByText('Back to Library'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(state().view).toBe('editor');
    expect(errors).toHaveBeenCalledWith('Failed to save chapter:', 'Failed to write chapter: denied');
  });

  it.each([
    ['Back to Library', 'Leave anyway', () => expect(state().view).toBe('library')],
    ['Export', 'Export anyway', () => expect(screen.getByRole('dialog', { name: 'Export Book' })).toBeInTheDocument()],
  ])('a failed save on "%s" is told with its reason; Stay keeps the project, "%s" goes on', async (button, proceed, wentOn) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const backend = await openBook();
    backend.handlers.save_chapter = () => Promise.reject('Failed to write chapter: No such file or directory');
    await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS));
    expect(state().saveError).toBe('Failed to write chapter: No such file or directory');
    expect(state().isDirty).toBe(true);

    click(screen.getByText(button));
    await act(() => vi.advanceTimersByTimeAsync(0));
    const question = screen.getByRole('dialog', { name: 'Changes not saved' });
    expect(question).toHaveTextContent('The last changes could not be saved:');
    expect(question).toHaveTextContent('Failed to write chapter: No such file or directory');
    click(within(question).getByRole('button', { name: 'Stay' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(state().view).toBe('editor');

    // The retry goes on while the author stays; once it succeeds all is well.
    backend.handlers.save_chapter = () => null;
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(state().saveError).toBeNull();
    expect(state().isDirty).toBe(false);

    backend.handlers.save_chapter = () => Promise.reject('Failed to write chapter: denied');
    typeInto(screen.getByLabelText('manuscript'), ' more');
    click(screen.getByText(button));
    await act(() => vi.advanceTimersByTimeAsync(0));
    click(within(screen.getByRole('dialog')).getByRole('button', { name: proceed }));
    wentOn();
  });

  it('choosing another section while saves fail asks; Stay keeps the section, "Open anyway" opens the other', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const backend = await openBook();
    backend.handlers.save_chapter = () => Promise.reject('Failed to write chapter: Read-only file system');
    typeInto(screen.getByLabelText('manuscript'), ' edited');
    await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS));
    expect(state().saveError).toBe('Failed to write chapter: Read-only file system');

    click(screen.getByText('Two'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    const question = screen.getByRole('dialog', { name: 'Changes not saved' });
    expect(question).toHaveTextContent('Failed to write chapter: Read-only file system');
    click(within(question).getByRole('button', { name: 'Stay' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(state().activeEntry).toEqual(one);
    expect(screen.getByLabelText('manuscript')).toHaveValue('first edited');

    click(screen.getByText('Two'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    const saveTries = saves(backend).length;
    click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Open anyway' }));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(state().activeEntry).toEqual(two);
    expect(screen.getByLabelText('manuscript')).toHaveValue('second');
    // The edits left behind are not written later over the other section's
    // file, nor retried under their own once the author has let them go.
    backend.handlers.save_chapter = () => null;
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(saves(backend).slice(saveTries)).toEqual([['02-two', doc('second')]]);
    expect(state().saveError).toBeNull();
  });

  it('closing the window writes unsaved edits; a closed screen leaves no handler', async () => {
    const backend = await openBook();
    typeInto(screen.getByLabelText('manuscript'), ' last words');
    expect(closeHandlers.size).toBe(1);
    await act(async () => {
      await Promise.all([...closeHandlers].map((h) => h()));
    });
    expect(saves(backend)).toEqual([['01-one', doc('first last words')]]);
    cleanup();
    expect(closeHandlers.size).toBe(0);
  });

  it('closing the window and leaving also finish a detail still being edited', async () => {
    await openBook();
    const finished: string[] = [];
    const unregister = registerOpenEdit(() => finished.push('edit'));
    await act(async () => {
      await Promise.all([...closeHandlers].map((h) => h()));
    });
    expect(finished).toEqual(['edit']);
    click(screen.getByText('Back to Library'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(finished).toEqual(['edit', 'edit']);
    unregister();
  });

  it('"Export" saves first, then opens the export dialog', async () => {
    const backend = await openBook();
    click(screen.getByText('Export'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(saves(backend)).toHaveLength(1);
    expect(screen.getByRole('dialog', { name: 'Export Book' })).toBeInTheDocument();
  });

  it('focus mode hides the bars and panels; Escape brings the bars back but no panel', async () => {
    await openBook();
    act(() => state().toggleStoryBible());
    act(() => state().toggleFocusMode());
    const root = screen.getByTestId('editor-view');
    expect(root).toHaveClass('focus-mode');
    expect(screen.queryByText('Back to Library')).not.toBeInTheDocument();
    expect(screen.getByText((_, el) => el?.tagName === 'SPAN' && el.textContent === 'Press Esc to exit focus mode')).toBeInTheDocument();
    expect(screen.queryByText('inspector')).not.toBeInTheDocument();
    escape();
    expect(root).not.toHaveClass('focus-mode');
    expect(screen.getByText('Back to Library')).toBeInTheDocument();
    expect(state()).toMatchObject({ sidebarOpen: false, inspectorOpen: false, storyBibleOpen: false });
    // Escape outside focus mode changes nothing.
    escape();
    expect(state().focusMode).toBe(false);
  });

  it('hidden comments put their class on the screen root', async () => {
    await openBook();
    act(() => state().toggleComments());
    expect(screen.getByTestId('editor-view')).toHaveClass('hide-comments');
  });

  it('a panel that fails to render leaves the editor standing', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    inspectorFault.on = true;
    await openBook();
    expect(screen.getByText('Inspector could not be shown.')).toBeInTheDocument();
    expect(screen.getByLabelText('manuscript')).toHaveValue('first');
  });

  describe('a part of the screen that fails', () => {
    beforeEach(() => {
      vi.spyOn(console, 'error').mockImplementation(() => {});
    });
    afterEach(() => {
      editorFault.screen = false;
      editorFault.pane = false;
    });

    // The stand-in reports typed text at once; the fault strikes as the
    // screen draws the change.
    async function typeIntoFailing(part: 'screen' | 'pane') {
      const backend = await openBook();
      await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS));
      const before = saves(backend).length;
      editorFault[part] = true;
      typeInto(screen.getByLabelText('manuscript'), ' typed');
      await act(() => vi.advanceTimersByTimeAsync(0));
      return { backend, written: saves(backend).slice(before) };
    }

    it('the manuscript writes the typed text at once, says so, and comes back on "Try again"', async () => {
      const { written } = await typeIntoFailing('pane');
      expect(written).toEqual([['01-one', doc('first typed')]]);
      expect(screen.getByText('The manuscript could not be shown.')).toBeInTheDocument();
      expect(screen.getByTestId('save-note')).toHaveTextContent('Your text is saved.');
      expect(screen.getByText('Back to Library')).toBeInTheDocument();
      editorFault.pane = false;
      click(screen.getByText('Try again'));
      expect(screen.getByLabelText('manuscript')).toHaveValue('first typed');
    });

    it('the whole screen still writes the typed text, and the author can go back to the library', async () => {
      const { written } = await typeIntoFailing('screen');
      expect(written).toEqual([['01-one', doc('first typed')]]);
      expect(screen.getByText('The editor screen could not be shown.')).toBeInTheDocument();
      expect(screen.getByTestId('save-note')).toHaveTextContent('Your text is saved.');
      click(screen.getByText('Back to Library'));
      await act(() => vi.advanceTimersByTimeAsync(0));
      expect(state().view).toBe('library');
    });

    it('the whole screen keeps trying to write text that could not be saved', async () => {
      const backend = await openBook();
      await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS));
      let failing = true;
      backend.handlers.save_chapter = () => (failing ? Promise.reject('Failed to write chapter: disk full') : null);
      editorFault.screen = true;
      typeInto(screen.getByLabelText('manuscript'), ' typed');
      await act(() => vi.advanceTimersByTimeAsync(0));
      expect(screen.getByTestId('save-note')).toHaveTextContent(
        'Your latest changes are not saved yet (Failed to write chapter: disk full)',
      );
      failing = false;
      await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_RETRY_MS));
      expect(saves(backend).at(-1)).toEqual(['01-one', doc('first typed')]);
      expect(screen.getByTestId('save-note')).toHaveTextContent('Your text is saved.');
    });
  });

  it('deleting the open entry never writes its file back', async () => {
    const backend = await openBook();
    typeInto(screen.getByLabelText('manuscript'), ' unsaved');
    const row = screen.getByTestId(`spine-row-${entryKey(one)}`);
    click(within(row).getByTitle('More actions'));
    click(screen.getByText('Delete'));
    click(screen.getByRole('button', { name: 'Delete' }));
    await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS * 5));
    expect(backend.callsOf('delete_chapter')).toHaveLength(1);
    expect(saves(backend).filter(([file]) => file === '01-one')).toEqual([]);
    expect(state().activeEntry).toEqual(two);
  });

  it.each([
    ['selects the inserted page after reloading the project', true],
    ['leaves manifest and entry as they were when the reload fails', false],
  ])('a snippet insert %s', async (_name, reloads) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const inserted = { type: 'back-matter' as const, file: 'about-the-author', title: 'About the Author' };
    const backend = await openBook();
    const before = state().manifest;
    backend.handlers.open_project = reloads
      ? () => manifestWith([one, two, inserted])
      : () => Promise.reject('Failed to read project manifest: gone');
    backend.handlers.load_chapter = () => doc('about');
    const backSection = screen.getByText('Back Matter').closest('section')!;
    click(within(backSection).getByTitle('Add page'));
    click(screen.getByText('Insert from Library'));
    expect(screen.getByText('target back-matter')).toBeInTheDocument();
    click(screen.getByText('Insert'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    if (reloads) {
      expect(state().activeEntry).toEqual(inserted);
      expect(state().manifest?.spine).toContainEqual(inserted);
    } else {
      expect(errors).toHaveBeenCalledWith('Failed to reload project after snippet insert:', 'Failed to read project manifest: gone');
      expect(state().manifest).toBe(before);
      expect(state().activeEntry).toEqual(one);
    }
  });

  it('a new blank page is selected, a new chapter is not', async () => {
    const page = front('untitled-page-1', 'Untitled Page 1');
    const backend = await openBook();
    backend.handlers.create_chapter = () => chapter('03-chapter-3', 'Chapter 3');
    backend.handlers.create_matter_page = () => page;
    backend.handlers.open_project = () => manifestWith([page, one, two, chapter('03-chapter-3', 'Chapter 3')]);
    backend.handlers.load_chapter = () => doc('page');
    click(screen.getByTitle('Add Chapter'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(state().activeEntry).toEqual(one);
    const frontSection = screen.getByText('Front Matter').closest('section')!;
    click(within(frontSection).getByTitle('Add page'));
    click(screen.getByText('New Blank Page'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(state().activeEntry).toEqual(page);
  });
});

describe('typing comfort', () => {
  it('Ctrl+S writes the open section at once', async () => {
    const backend = await openBook();
    await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS));
    typeInto(screen.getByLabelText('manuscript'), ' now');
    act(() => {
      fireEvent.keyDown(window, { key: 's', ctrlKey: true });
    });
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(saves(backend).at(-1)).toEqual(['01-one', doc('first now')]);
    expect(state().isDirty).toBe(false);
  });

  it('a change of the text does not draw the screen and its panels again', async () => {
    await openBook();
    const before = inspectorFault.renders;
    typeInto(screen.getByLabelText('manuscript'), 'abc');
    typeInto(screen.getByLabelText('manuscript'), 'def');
    expect(inspectorFault.renders).toBe(before);
  });
});

describe('spell checking', () => {
  it("asks the window to check spelling in the book's language", async () => {
    const postMessage = vi.fn(async () => null);
    window.webkit = { messageHandlers: { korviSpellLanguage: { postMessage } } };
    try {
      await openBook();
      expect(postMessage).toHaveBeenLastCalledWith('en');
      act(() => state().setManifest({ ...state().manifest!, language: 'de-AT' }));
      expect(postMessage).toHaveBeenLastCalledWith('de-AT');
    } finally {
      delete window.webkit;
    }
  });
});
