import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { Editor, JSONContent } from '@tiptap/core';
import { commands } from '../commands/client';
import { resetAppStore, useAppStore } from '../store/appStore';
import type { DocumentNode } from '../types';
import { chapterOne, renderEditorScreen } from '../test/editorTestHarness';

const para = (text: string, textAlign?: string) => ({
  ...(textAlign ? { attrs: { textAlign } } : {}),
  content: [{ text, type: 'text' }],
  type: 'paragraph',
});

function openDoc(...content: object[]) {
  const ui = renderEditorScreen();
  act(() => useAppStore.getState().setActiveEntry(chapterOne, { content, type: 'doc' } as DocumentNode));
  return ui;
}

function select(editor: Editor, from: number, to = from) {
  act(() => {
    editor.commands.setTextSelection({ from, to });
  });
}

const button = (title: string) => screen.getByTitle(title);

/** The caret at `pos` with the keyboard in the text, at once (the editor's
 *  focus command waits a frame). */
function caretInText(editor: Editor, pos: number) {
  select(editor, pos);
  act(() => editor.view.focus());
}

beforeEach(() => {
  resetAppStore();
  useAppStore.setState({ projectPath: '/books/p' });
  vi.spyOn(commands, 'getWordCount').mockResolvedValue({ words: 0, characters: 0, paragraphs: 0 });
});
afterEach(() => vi.restoreAllMocks());

describe('formatting buttons', () => {
  it.each([
    ['Bold (Ctrl+B)', 'bold'],
    ['Italic (Ctrl+I)', 'italic'],
    ['Underline (Ctrl+U)', 'underline'],
    ['Strikethrough', 'strike'],
  ])('%s marks the selection, is then drawn active and reports the change', (title, mark) => {
    const ui = openDoc(para('Hello world'));
    select(ui.editor, 1, 6);
    fireEvent.click(button(title));
    expect(ui.editor.isActive(mark)).toBe(true);
    expect(button(title)).toHaveAttribute('aria-pressed', 'true');
    expect(JSON.stringify(ui.changes.at(-1))).toContain(`"marks":[{"type":"${mark}"}]`);
  });

  it.each([
    ['Heading 2', (e: Editor) => e.isActive('heading', { level: 2 })],
    ['Bullet List', (e: Editor) => e.isActive('bulletList')],
    ['Numbered List', (e: Editor) => e.isActive('orderedList')],
    ['Blockquote', (e: Editor) => e.isActive('blockquote')],
  ])('%s changes the block', (title, isActive) => {
    const ui = openDoc(para('Text'));
    select(ui.editor, 2);
    fireEvent.click(button(title));
    expect(isActive(ui.editor)).toBe(true);
    expect(button(title)).toHaveAttribute('aria-pressed', 'true');
  });

  it('inserts a horizontal rule', () => {
    const ui = openDoc(para('Text'));
    select(ui.editor, 5);
    fireEvent.click(button('Horizontal Rule'));
    expect(ui.editor.getJSON().content?.some((node) => node.type === 'horizontalRule')).toBe(true);
  });

  it('draws only the alignment of the paragraph with the cursor as active', () => {
    const ui = openDoc(para('Centred', 'center'), para('Plain'));
    select(ui.editor, 2);
    const pressed = () =>
      ['Align Left', 'Align Center', 'Align Right', 'Justify'].filter((t) => button(t).getAttribute('aria-pressed') === 'true');
    expect(pressed()).toEqual(['Align Center']);
    select(ui.editor, 11);
    expect(pressed()).toEqual([]);
    fireEvent.click(button('Justify'));
    expect(pressed()).toEqual(['Justify']);
    expect(ui.editor.getHTML()).toContain('<p dir="auto" style="text-align: justify;">Plain</p>');
  });

  it('enables undo and redo only when there is something to undo or redo', () => {
    const ui = openDoc(para('Text'));
    expect(button('Undo (Ctrl+Z)')).toBeDisabled();
    expect(button('Redo (Ctrl+Shift+Z)')).toBeDisabled();
    select(ui.editor, 1, 5);
    fireEvent.click(button('Bold (Ctrl+B)'));
    expect(button('Undo (Ctrl+Z)')).toBeEnabled();
    fireEvent.click(button('Undo (Ctrl+Z)'));
    expect(ui.editor.isActive('bold')).toBe(false);
    expect(button('Undo (Ctrl+Z)')).toBeDisabled();
    expect(button('Redo (Ctrl+Shift+Z)')).toBeEnabled();
  });

  it('applies smart quotes to the whole text in one change', () => {
    const ui = openDoc(para('"Hi," she said -- twice...'));
    const before = ui.changes.length;
    fireEvent.click(button('Apply Smart Quotes'));
    expect(ui.editor.getText()).toBe('\u201CHi,\u201D she said \u2014 twice\u2026');
    expect(ui.changes.length).toBe(before + 1);
  });
});

// Typing through user-event is slow on a busy machine.
describe('comments', { timeout: 20_000 }, () => {
  const commented = (text: string, commentText: string, commentId: string) => ({
    marks: [{ attrs: { commentId, commentText }, type: 'inlineComment' }],
    text,
    type: 'text',
  });

  it('does nothing with an empty selection outside any comment', () => {
    const ui = openDoc(para('Hello'));
    select(ui.editor, 2);
    fireEvent.click(button('Add Comment (Ctrl+Shift+M)'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('adds a comment: empty focused field, Add disabled until there is non-blank text, text trimmed', async () => {
    const user = userEvent.setup();
    const ui = openDoc(para('Hello world'));
    select(ui.editor, 7, 12);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));

    expect(screen.getByRole('dialog', { name: 'Add Comment' })).toBeInTheDocument();
    const field = screen.getByPlaceholderText('Write your note here...');
    expect(field).toHaveValue('');
    expect(field).toHaveFocus();
    expect(screen.getByRole('button', { name: 'Add' })).toBeDisabled();

    await user.type(field, '   ');
    expect(screen.getByRole('button', { name: 'Add' })).toBeDisabled();
    await user.keyboard('{Control>}{Enter}{/Control}');
    expect(screen.getByRole('dialog')).toBeInTheDocument();

    await user.type(field, 'Check this  ');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    const mark = ui.editor.getJSON().content?.[0].content?.[1].marks?.[0];
    expect(mark?.type).toBe('inlineComment');
    expect(mark?.attrs?.commentText).toBe('Check this');
    expect(mark?.attrs?.commentId).toMatch(/^c-\d+-[0-9a-z]{0,5}$/);
  });

  it('saves with Ctrl+Enter without a line break, and Escape closes', async () => {
    const user = userEvent.setup();
    const ui = openDoc(para('Hello'));
    select(ui.editor, 1, 3);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    await user.keyboard('Note{Control>}{Enter}{/Control}');
    expect(ui.editor.getAttributes('inlineComment').commentText).toBe('Note');
    expect(screen.queryByRole('dialog')).toBeNull();

    select(ui.editor, 4, 5);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows the comment at the cursor and updates the whole of it', async () => {
    const user = userEvent.setup();
    const ui = openDoc({
      content: [{ text: 'a ', type: 'text' }, commented('long comment', 'Old note', 'c-1-aaaaa'), { text: ' b', type: 'text' }],
      type: 'paragraph',
    });
    select(ui.editor, 6);
    expect(button('Add Comment (Ctrl+Shift+M)')).toHaveAttribute('aria-pressed', 'true');
    await user.click(button('Add Comment (Ctrl+Shift+M)'));

    expect(screen.getByRole('dialog', { name: 'Comment' })).toBeInTheDocument();
    const field = screen.getByPlaceholderText('Write your note here...');
    expect(field).toHaveValue('Old note');
    await user.clear(field);
    await user.type(field, 'New note');
    await user.click(screen.getByRole('button', { name: 'Update' }));

    const runs: JSONContent[] = (ui.editor.getJSON() as JSONContent).content?.[0].content ?? [];
    expect(runs.map((r) => r.text)).toEqual(['a ', 'long comment', ' b']);
    expect(runs[1].marks?.[0].attrs?.commentText).toBe('New note');
    expect(runs[1].marks?.[0].attrs?.commentId).not.toBe('c-1-aaaaa');
  });

  it('on an existing comment the keyboard goes to the field, its text selected; Ctrl+A and typing stay there', async () => {
    const user = userEvent.setup();
    const ui = openDoc(
      { content: [{ text: 'a ', type: 'text' }, commented('first', 'One', 'c-1-aaaaa')], type: 'paragraph' },
      { content: [commented('second', 'Two', 'c-2-bbbbb'), { text: ' b', type: 'text' }], type: 'paragraph' },
    );
    const text = ui.editor.getText();
    caretInText(ui.editor, 5);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    const field = screen.getByPlaceholderText<HTMLTextAreaElement>('Write your note here...');
    expect(field).toHaveFocus();
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 3]);
    await user.keyboard('{Control>}a{/Control}Replaced');
    expect(field).toHaveValue('Replaced');
    expect(ui.editor.getText()).toBe(text);

    // Pressed again with the caret in another comment: that comment is shown.
    caretInText(ui.editor, 11);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    expect(screen.getByPlaceholderText('Write your note here...')).toHaveValue('Two');
    expect(screen.getByPlaceholderText('Write your note here...')).toHaveFocus();
  });

  it('opened again right after a save, it keeps the keyboard (closing gave it back to the text at once)', async () => {
    const user = userEvent.setup();
    const ui = openDoc(para('Hello world'));
    select(ui.editor, 1, 6);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    await user.keyboard('Note');
    // Saved and opened again within one frame.
    act(() => {
      fireEvent.keyDown(screen.getByPlaceholderText('Write your note here...'), { key: 'Enter', ctrlKey: true });
      fireEvent.click(button('Add Comment (Ctrl+Shift+M)'));
    });
    await act(() => new Promise((done) => setTimeout(done, 50)));
    expect(screen.getByPlaceholderText('Write your note here...')).toHaveFocus();
  });

  it('removes the whole comment at the cursor', async () => {
    const user = userEvent.setup();
    const ui = openDoc({ content: [commented('all of this', 'Note', 'c-1-aaaaa')], type: 'paragraph' });
    select(ui.editor, 3);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    await user.click(screen.getByRole('button', { name: 'Remove' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(JSON.stringify(ui.editor.getJSON())).not.toContain('inlineComment');
  });

  it('opens with Ctrl+Shift+M while the text has the focus', () => {
    const ui = openDoc(para('Hello'));
    select(ui.editor, 1, 3);
    act(() => {
      ui.editor.isFocused = true;
    });
    fireEvent.keyDown(ui.editor.view.dom, { key: 'M', ctrlKey: true, shiftKey: true });
    expect(screen.getByRole('dialog', { name: 'Add Comment' })).toBeInTheDocument();
  });

  it('closes without attaching when another section is shown under it; closing gives the text the focus', async () => {
    const user = userEvent.setup();
    const ui = openDoc(para('Hello world'));
    select(ui.editor, 1, 6);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    await user.click(screen.getByRole('button', { name: 'Close' }));
    await waitFor(() => expect(ui.editor.isFocused).toBe(true));

    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    await user.keyboard('Meant for chapter one');
    act(() =>
      useAppStore.getState().setActiveEntry({ type: 'chapter', file: 'chapter-2', title: 'Chapter 2' }, {
        content: [para('Other text')],
        type: 'doc',
      } as DocumentNode),
    );
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(JSON.stringify(ui.editor.getJSON())).not.toContain('inlineComment');
  });

  it('stays open on a click elsewhere', async () => {
    const user = userEvent.setup();
    const ui = openDoc(para('Hello'));
    select(ui.editor, 1, 3);
    await user.click(button('Add Comment (Ctrl+Shift+M)'));
    await user.click(document.body);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  it('hides and shows comments without touching the document', () => {
    const ui = openDoc({ content: [commented('x', 'Note', 'c-1-aaaaa')], type: 'paragraph' });
    const before = JSON.stringify(ui.editor.getJSON());
    fireEvent.click(button('Hide Comments'));
    expect(useAppStore.getState().commentsVisible).toBe(false);
    expect(button('Show Comments')).toHaveAttribute('aria-pressed', 'false');
    expect(JSON.stringify(ui.editor.getJSON())).toBe(before);
    fireEvent.click(button('Show Comments'));
    expect(useAppStore.getState().commentsVisible).toBe(true);
    expect(button('Hide Comments')).toHaveAttribute('aria-pressed', 'true');
  });
});

describe('without an open section', () => {
  it('draws every formatting button disabled and runs nothing', () => {
    renderEditorScreen();
    for (const title of ['Bold (Ctrl+B)', 'Heading 1', 'Bullet List', 'Apply Smart Quotes', 'Add Comment (Ctrl+Shift+M)']) {
      expect(button(title)).toBeDisabled();
    }
  });

  it('enables them once a section is shown', () => {
    openDoc(para('Text'));
    expect(button('Bold (Ctrl+B)')).toBeEnabled();
  });
});
