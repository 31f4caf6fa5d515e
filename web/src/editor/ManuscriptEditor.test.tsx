import { act, fireEvent, screen } from '@testing-library/react';
import { commands } from '../commands/client';
import { resetAppStore, useAppStore } from '../store/appStore';
import type { DocumentNode, WordStats } from '../types';
import { TextSelection } from '@tiptap/pm/state';
import { UNREADABLE_SECTION_MESSAGE } from './EditorPane';
import { COUNT_PAUSE_MS, COUNTS_SHOW_MS, runAtOnce, setAfterCountScheduler, setAfterCountsShowScheduler } from '../common/afterPaint';
import { chapterOne, chapterTwo, pasteHtml, renderEditorScreen, storedDoc, typeText } from '../test/editorTestHarness';

const stats = (words: number): WordStats => ({ words, characters: words * 4, paragraphs: 1 });

function open(entry: typeof chapterOne, content: DocumentNode | null) {
  act(() => useAppStore.getState().setActiveEntry(entry, content));
}

/** A stored section with an image, a node this editor does not know. */
const withImage: DocumentNode = {
  content: [
    { content: [{ text: 'Before the picture.', type: 'text' }], type: 'paragraph' },
    { attrs: { src: 'cover.png' }, type: 'image' },
    { content: [{ text: 'After it.', type: 'text' }], type: 'paragraph' },
  ],
  type: 'doc',
};

let wordCount: ReturnType<typeof vi.fn<(content: unknown) => Promise<WordStats>>>;

// The program's own way of putting the native count off, taken before the
// test setup replaces it.
const programCountScheduler = setAfterCountScheduler(runAtOnce);
const programShowScheduler = setAfterCountsShowScheduler(runAtOnce);

beforeEach(() => {
  resetAppStore();
  useAppStore.setState({ projectPath: '/books/p' });
  wordCount = vi.fn<(content: unknown) => Promise<WordStats>>(() => Promise.resolve(stats(1)));
  vi.spyOn(commands, 'getWordCount').mockImplementation(wordCount);
});
afterEach(() => vi.restoreAllMocks());

describe('loading a section', () => {
  it("reports the loaded document once, in the editor's own form, and asks for its counts", async () => {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('Hello there'));

    expect(ui.changes).toHaveLength(1);
    expect(JSON.stringify(ui.changes[0])).toBe(
      '{"type":"doc","content":[{"type":"paragraph","attrs":{"textAlign":null},"content":[{"type":"text","text":"Hello there"}]}]}',
    );
    expect(useAppStore.getState().isDirty).toBe(true);
    expect(wordCount).toHaveBeenCalledTimes(1);
    expect(wordCount).toHaveBeenCalledWith(ui.changes[0]);
    await act(async () => {});
    expect(useAppStore.getState().wordCounts).toEqual({ 'chapter/chapter-1': stats(1) });
  });

  it('does not load again the document it has just reported (no loop)', () => {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('Hello'));
    act(() => {
      ui.editor.commands.setTextSelection(6);
      typeText(ui.editor, '!');
    });
    expect(ui.changes).toHaveLength(2);
    expect(useAppStore.getState().activeContent).toBe(ui.changes[1]);
    expect(ui.editor.getText()).toBe('Hello!');
  });

  it('reports every opened section, also one equal to the section before', () => {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc());
    open(chapterTwo, storedDoc());
    expect(ui.changes).toHaveLength(2);
    expect(wordCount).toHaveBeenCalledTimes(2);
  });

  it('keeps its document when the content becomes null, and shows the hint', () => {
    const ui = renderEditorScreen();
    expect(screen.getByText('Select a chapter to start editing')).toBeInTheDocument();
    open(chapterOne, storedDoc('Kept'));
    expect(screen.queryByText('Select a chapter to start editing')).toBeNull();
    open(chapterOne, null);
    expect(screen.getByText('Select a chapter to start editing')).toBeInTheDocument();
    expect(ui.editor.getText()).toBe('Kept');
    expect(ui.changes).toHaveLength(1);
  });
});

describe('a section the editor cannot read', () => {
  it('is shown read-only as plain text, never reported, so it is never saved', async () => {
    const ui = renderEditorScreen();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    open(chapterOne, withImage);

    expect(ui.changes).toHaveLength(0);
    expect(useAppStore.getState().isDirty).toBe(false);
    expect(useAppStore.getState().activeContent).toBe(withImage);
    expect(ui.editor.isEditable).toBe(false);
    expect(ui.editor.getText()).toBe('Before the picture.\n\nAfter it.');
    expect(screen.getByRole('status')).toHaveTextContent(UNREADABLE_SECTION_MESSAGE);
    expect(screen.getByTitle('Bold (Ctrl+B)')).toBeDisabled();

    // Toolbar commands and the editor's own commands report nothing either.
    act(() => {
      ui.editor.commands.selectAll();
      ui.editor.commands.toggleBold();
    });
    expect(ui.changes).toHaveLength(0);

    // The counts are those of the stored document.
    expect(wordCount).toHaveBeenCalledWith(withImage);
    await act(async () => {});
    expect(useAppStore.getState().wordCounts['chapter/chapter-1']).toEqual(stats(1));
  });

  it('gives way to the next readable section, which is editable again', () => {
    const ui = renderEditorScreen();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    open(chapterOne, withImage);
    open(chapterTwo, storedDoc('Fine'));

    expect(ui.editor.isEditable).toBe(true);
    expect(screen.queryByRole('status')).toBeNull();
    expect(ui.changes).toHaveLength(1);
    expect(ui.editor.getText()).toBe('Fine');
  });

  it('treats a document without blocks as a blank one, not as unreadable', () => {
    const ui = renderEditorScreen();
    open(chapterOne, { content: [], type: 'doc' });
    open(chapterTwo, { type: 'doc' });
    expect(ui.changes).toHaveLength(2);
    expect(ui.editor.isEditable).toBe(true);
  });

  it('opens a stored paragraph without its document inside one, editable', () => {
    const ui = renderEditorScreen();
    open(chapterOne, { content: [{ text: 'Only this.', type: 'text' }], type: 'paragraph' });
    expect(ui.editor.isEditable).toBe(true);
    expect(ui.editor.getText()).toBe('Only this.');
    expect(ui.changes).toHaveLength(1);
    expect(ui.changes[0]).toMatchObject({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Only this.' }] }] });
  });

  it.each([
    [
      'an unknown mark',
      { content: [{ content: [{ marks: [{ type: 'highlight' }], text: 'x', type: 'text' }], type: 'paragraph' }], type: 'doc' },
    ],
    ['text directly in the document', { content: [{ text: 'x', type: 'text' }], type: 'doc' }],
    ['an empty text node', { content: [{ content: [{ text: '', type: 'text' }], type: 'paragraph' }], type: 'doc' }],
  ])('covers %s', (_name, content) => {
    const ui = renderEditorScreen();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    open(chapterOne, content as DocumentNode);
    expect(ui.changes).toHaveLength(0);
    expect(ui.editor.isEditable).toBe(false);
  });
});

describe('undo history per section', () => {
  it('starts empty for each opened section and never brings back another section', () => {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('First chapter'));
    expect(screen.getByTitle('Undo (Ctrl+Z)')).toBeDisabled();

    act(() => {
      ui.editor.commands.setTextSelection(14);
      typeText(ui.editor, ' typed');
    });
    expect(screen.getByTitle('Undo (Ctrl+Z)')).toBeEnabled();

    open(chapterTwo, storedDoc('Second chapter'));
    expect(screen.getByTitle('Undo (Ctrl+Z)')).toBeDisabled();
    expect(screen.getByTitle('Redo (Ctrl+Shift+Z)')).toBeDisabled();
    act(() => {
      ui.editor.commands.undo();
    });
    expect(ui.editor.getText()).toBe('Second chapter');
  });
});

describe('word counts', () => {
  it('stores an answer under the section that was open when it was asked for', async () => {
    let answer: (value: WordStats) => void = () => {};
    wordCount.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    renderEditorScreen();
    open(chapterOne, storedDoc('One'));
    open(chapterTwo, storedDoc('Two'));
    await act(async () => answer(stats(7)));
    expect(useAppStore.getState().wordCounts['chapter/chapter-1']).toEqual(stats(7));
    expect(useAppStore.getState().wordCounts['chapter/chapter-2']).toEqual(stats(1));
  });

  it('counts locally when the native count fails', async () => {
    wordCount.mockImplementation(() => Promise.reject('Command get_word_count not found'));
    renderEditorScreen();
    open(chapterOne, storedDoc('one two'));
    await act(async () => {});
    expect(useAppStore.getState().wordCounts['chapter/chapter-1']).toEqual({ words: 2, characters: 7, paragraphs: 0 });
  });

  it('asks for nothing while no section is active', () => {
    const ui = renderEditorScreen();
    act(() => useAppStore.setState({ activeContent: storedDoc('loose') }));
    expect(ui.changes).toHaveLength(1);
    expect(wordCount).not.toHaveBeenCalled();
  });
});

describe('word counts while typing', () => {
  const shown = (file: string) => useAppStore.getState().wordCounts[`chapter/${file}`];

  it('shows the counts of every change at once and asks the native side after the frame, with the latest text', async () => {
    const waiting = await queueAfterCount();
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('Hello'));
    expect(shown('chapter-1')).toEqual({ words: 1, characters: 6, paragraphs: 1 });
    act(() => {
      ui.editor.commands.setTextSelection(6);
      typeText(ui.editor, ' big');
    });
    act(() => typeText(ui.editor, ' world'));
    expect(shown('chapter-1')).toEqual({ words: 3, characters: 16, paragraphs: 1 });
    expect(wordCount).not.toHaveBeenCalled();
    expect(waiting).toHaveLength(1);

    await act(async () => waiting.shift()!());
    expect(wordCount).toHaveBeenCalledTimes(1);
    expect(wordCount).toHaveBeenCalledWith(ui.changes[ui.changes.length - 1]);
    expect(shown('chapter-1')).toEqual(stats(1));
  });

  it('asks the native side once the author pauses, once for all the keys before the pause', async () => {
    vi.useFakeTimers();
    try {
      setAfterCountScheduler(programCountScheduler);
      const ui = renderEditorScreen();
      open(chapterOne, storedDoc('Hello'));
      act(() => ui.editor.commands.setTextSelection(6));
      for (const key of ' big world') {
        act(() => typeText(ui.editor, key));
        await act(async () => vi.advanceTimersByTime(120));
      }
      expect(wordCount).not.toHaveBeenCalled();
      expect(shown('chapter-1')).toEqual({ words: 3, characters: 16, paragraphs: 1 });
      await act(async () => vi.advanceTimersByTime(COUNT_PAUSE_MS));
      expect(wordCount).toHaveBeenCalledTimes(1);
      expect(JSON.stringify(wordCount.mock.calls[0][0])).toContain('Hello big world');
    } finally {
      vi.useRealTimers();
    }
  });

  it('draws the figures of typing once the keys stop for COUNTS_SHOW_MS, and at once when the section is left', async () => {
    vi.useFakeTimers();
    try {
      setAfterCountsShowScheduler(programShowScheduler);
      // Only the page's own figures are drawn: the native count never answers.
      wordCount.mockImplementation(() => new Promise(() => {}));
      const ui = renderEditorScreen();
      open(chapterOne, storedDoc('Hello'));
      act(() => ui.editor.commands.setTextSelection(6));
      const drawn: WordStats[] = [];
      const stop = useAppStore.subscribe((s, before) => {
        if (s.wordCounts['chapter/chapter-1'] !== before.wordCounts['chapter/chapter-1']) drawn.push(s.wordCounts['chapter/chapter-1']);
      });
      // Nineteen keys 120 ms apart, 2.3 s of typing: nothing is drawn until
      // the author stops, then the figures of the last key.
      for (const key of ' one two three four') {
        act(() => typeText(ui.editor, key));
        await act(async () => vi.advanceTimersByTime(120));
      }
      expect(drawn).toHaveLength(0);
      await act(async () => vi.advanceTimersByTime(COUNTS_SHOW_MS - 120 - 1));
      expect(drawn).toHaveLength(0);
      await act(async () => vi.advanceTimersByTime(1));
      expect(drawn).toEqual([{ words: 5, characters: 25, paragraphs: 1 }]);

      act(() => typeText(ui.editor, ' five'));
      expect(shown('chapter-1').words).toBe(5);
      // Leaving the section reports it, with its figures, before the next
      // one is shown; the figures still to draw are not drawn under its name.
      act(() => ui.flush());
      expect(shown('chapter-1')).toEqual({ words: 6, characters: 30, paragraphs: 1 });
      open(chapterTwo, storedDoc('Two'));
      await act(async () => vi.advanceTimersByTime(COUNTS_SHOW_MS));
      stop();
      expect(shown('chapter-1')).toEqual({ words: 6, characters: 30, paragraphs: 1 });
      expect(shown('chapter-2')).toEqual({ words: 1, characters: 4, paragraphs: 1 });
    } finally {
      vi.useRealTimers();
    }
  });

  it('sends the waiting request of a section before another section is counted', async () => {
    const waiting = await queueAfterCount();
    renderEditorScreen();
    open(chapterOne, storedDoc('One'));
    open(chapterTwo, storedDoc('Two'));
    expect(wordCount).toHaveBeenCalledTimes(1);
    expect(JSON.stringify(wordCount.mock.calls[0][0])).toContain('One');
    expect(waiting).toHaveLength(1);
  });

  it('keeps the newer figures when the answer for older text comes after a change', async () => {
    let answer: (value: WordStats) => void = () => {};
    wordCount.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('one'));
    act(() => {
      ui.editor.commands.setTextSelection(4);
      typeText(ui.editor, ' two');
    });
    await act(async () => answer(stats(9)));
    expect(shown('chapter-1')).toEqual(stats(1));
  });
});

describe('pasting', () => {
  function paste(html: string) {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('x'));
    act(() => {
      ui.editor.commands.setTextSelection(2);
      pasteHtml(ui.editor, html);
    });
    return ui;
  }

  it('cleans a word-processor fragment into plain structure', () => {
    const ui = paste('<p class="MsoNormal" style="mso-pagination:none">Dear <small>friend</small>,<o:p></o:p></p><w:Sdt>junk</w:Sdt>');
    expect(ui.editor.getHTML()).toBe('<p dir="auto">xDear friend,</p>');
  });

  it('runs nothing and keeps no unsafe link or image', () => {
    const win = window as unknown as { pwned?: number };
    delete win.pwned;
    const ui = paste(
      '<p>a<img src=x onerror="window.pwned=1"><a href="javascript:window.pwned=2">link</a>' + '<a href="https://example.com">web</a></p>',
    );
    expect(win.pwned).toBeUndefined();
    const html = ui.editor.getHTML();
    expect(html).not.toMatch(/img|javascript|onerror/i);
    expect(html).toContain('href="https://example.com"');
    expect(ui.editor.getText()).toBe('xalinkweb');
  });

  it('keeps the text of a stored javascript: link but never renders it as a target', () => {
    const ui = renderEditorScreen();
    open(chapterOne, {
      content: [
        { content: [{ marks: [{ attrs: { href: 'javascript:alert(1)' }, type: 'link' }], text: 'bad', type: 'text' }], type: 'paragraph' },
      ],
      type: 'doc',
    });
    const anchor = ui.container.querySelector('.tiptap-editor a');
    expect(anchor?.getAttribute('href')).toBe('');
  });

  it('never follows a link clicked inside the editor', () => {
    const ui = renderEditorScreen();
    open(chapterOne, {
      content: [
        { content: [{ marks: [{ attrs: { href: 'https://example.com' }, type: 'link' }], text: 'web', type: 'text' }], type: 'paragraph' },
      ],
      type: 'doc',
    });
    const anchor = ui.container.querySelector('.tiptap-editor a') as HTMLAnchorElement;
    expect(fireEvent.click(anchor)).toBe(false);
  });
});

/** Holds the work put off until after the frame (the report, or the native
 *  count); the test runs it. */
async function queuePutOff(which: 'paint' | 'count' = 'paint'): Promise<(() => void)[]> {
  const { setAfterPaintScheduler, setAfterCountScheduler } = await import('../common/afterPaint');
  const queued: (() => void)[] = [];
  (which === 'paint' ? setAfterPaintScheduler : setAfterCountScheduler)((work) => {
    queued.push(work);
    return () => queued.splice(queued.indexOf(work), 1);
  });
  return queued;
}
const queueAfterPaint = () => queuePutOff('paint');
const queueAfterCount = () => queuePutOff('count');

describe('reporting after the frame', () => {
  it('puts the export, the report and the count off until the frame is painted, then sends the latest document once', async () => {
    const queued = await queueAfterPaint();
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('Hi'));
    act(() => queued.shift()!());
    expect(ui.changes).toHaveLength(1);
    act(() => {
      ui.editor.commands.setTextSelection(3);
      typeText(ui.editor, 'abc');
    });
    expect(ui.changes).toHaveLength(1);
    expect(wordCount).toHaveBeenCalledTimes(1);
    expect(queued).toHaveLength(1);
    act(() => queued.shift()!());
    expect(ui.changes).toHaveLength(2);
    expect(ui.editor.getText()).toBe('Hiabc');
    expect(wordCount).toHaveBeenCalledTimes(2);
    expect(wordCount).toHaveBeenLastCalledWith(ui.changes[1]);
  });

  it("draws a loaded section's counts once its text is painted", async () => {
    const queued = await queueAfterPaint();
    const ui = renderEditorScreen();
    const shown = () => useAppStore.getState().wordCounts['chapter/chapter-1'];
    open(chapterOne, storedDoc('Hi there'));
    expect(shown()).toBeUndefined();
    act(() => queued.shift()!());
    expect(shown()).toEqual({ words: 2, characters: 9, paragraphs: 1 });
    act(() => {
      ui.editor.commands.setTextSelection(9);
      typeText(ui.editor, ' you');
    });
    expect(queued).toHaveLength(1);
    expect(shown()).toEqual({ words: 3, characters: 13, paragraphs: 1 });
  });

  it('reports a waiting change before another section replaces it', async () => {
    const queued = await queueAfterPaint();
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('One'));
    act(() => queued.shift()!());
    act(() => {
      ui.editor.commands.setTextSelection(4);
      typeText(ui.editor, '!');
    });
    open(chapterTwo, storedDoc('Two'));
    expect(JSON.stringify(ui.changes[1])).toContain('One!');
  });
});

describe('the caret after opening a section', () => {
  it('stands at the end of a section opened for the first time, and where it was in one opened before', () => {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('First section'));
    expect(ui.editor.state.selection.from).toBe(ui.editor.state.doc.content.size - 1);
    act(() => {
      ui.editor.commands.setTextSelection(3);
    });
    open(chapterTwo, storedDoc('Second'));
    expect(ui.editor.state.selection.from).toBe(7);
    open(chapterOne, storedDoc('First section'));
    expect(ui.editor.state.selection.from).toBe(3);
  });

  // A word selected before leaving must not come back selected: the first
  // key would replace it. The caret comes back where the selection ended.
  it.each([
    ['forwards', 3, 8, 8],
    ['backwards', 8, 3, 3],
  ])('comes back as a caret, never as the old selection (selected %s)', (_way, anchor, head, caret) => {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('First section'));
    act(() => {
      ui.editor.view.dispatch(ui.editor.state.tr.setSelection(TextSelection.create(ui.editor.state.doc, anchor, head)));
    });
    open(chapterTwo, storedDoc('Second'));
    open(chapterOne, storedDoc('First section'));
    const { selection } = ui.editor.state;
    expect([selection.empty, selection.head]).toEqual([true, caret]);
    act(() => typeText(ui.editor, 'X'));
    expect(ui.editor.getText()).toBe(`First section`.slice(0, caret - 1) + 'X' + `First section`.slice(caret - 1));
  });

  it('takes the keyboard on the next frame, unless the author has gone into a field meanwhile', async () => {
    const field = document.createElement('input');
    document.body.append(field);
    try {
      const ui = renderEditorScreen();
      const frame = () => act(() => new Promise((done) => requestAnimationFrame(() => done(undefined))));

      open(chapterOne, storedDoc('First section'));
      await frame();
      expect(ui.editor.view.dom.contains(document.activeElement)).toBe(true);

      // The next section loads, and before its frame the author clicks into
      // a details field and types on: the keys stay in the field.
      open(chapterTwo, storedDoc('Second'));
      field.focus();
      await frame();
      expect(document.activeElement).toBe(field);
    } finally {
      field.remove();
    }
  });
});

describe('text direction', () => {
  it('lets each paragraph and heading find its own direction, without storing it', () => {
    const ui = renderEditorScreen();
    open(chapterOne, storedDoc('שלום עולם', 'Hello'));
    const blocks = [...ui.container.querySelectorAll('.tiptap-editor p')];
    expect(blocks.map((p) => p.getAttribute('dir'))).toEqual(['auto', 'auto']);
    expect(JSON.stringify(ui.changes.at(-1))).not.toContain('dir');
  });
});
