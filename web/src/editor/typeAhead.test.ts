import { Editor } from '@tiptap/core';
import { manuscriptExtensions } from './manuscriptExtensions';
import { holdKeysWhileOpening, resetTypeAhead, typeHeldKeys } from './typeAhead';

function press(target: Element, key: string, init: KeyboardEventInit = {}): boolean {
  return target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init }));
}

function editorWith(text: string): Editor {
  const editor = new Editor({ extensions: manuscriptExtensions(), content: `<p>${text}</p>` });
  editor.commands.focus('end');
  return editor;
}

let row: HTMLButtonElement;
beforeEach(() => {
  row = document.createElement('button');
  document.body.append(row);
  row.focus();
});
afterEach(() => {
  resetTypeAhead();
  document.body.replaceChildren();
});

describe('keys typed while a section opens', () => {
  it('go into the section once it is shown, in order, as typing would put them', () => {
    const opened = holdKeysWhileOpening();
    const keys: [string, KeyboardEventInit?][] = [['H'], ['e'], ['-'], ['-'], ['Enter'], ['"'], ['x'], ['y'], ['Backspace'], [' ']];
    for (const [key, init] of keys) expect(press(row, key, init)).toBe(false);
    opened(true);
    const editor = editorWith('Start.');
    typeHeldKeys(editor);
    // "--" became a dash and the quote a curly one, as when typed.
    const paragraphs: string[] = [];
    editor.state.doc.forEach((block) => paragraphs.push(block.textContent));
    expect(paragraphs).toEqual(['Start.He\u2014', '\u201Cx ']);
    // Keys after the moment the section took them are no longer held.
    expect(press(row, 'z')).toBe(true);
    editor.destroy();
  });

  it('leave fields, dialogs, other buttons and shortcuts alone', () => {
    const opened = holdKeysWhileOpening();
    const field = document.createElement('input');
    const dialog = document.createElement('div');
    dialog.setAttribute('role', 'dialog');
    const inDialog = document.createElement('button');
    dialog.append(inDialog);
    // The next row, reached with Tab: Enter there opens it.
    const otherRow = document.createElement('button');
    document.body.append(field, dialog, otherRow);
    expect(press(field, 'a')).toBe(true);
    expect(press(inDialog, 'Enter')).toBe(true);
    expect(press(otherRow, 'Enter')).toBe(true);
    expect(press(row, 's', { ctrlKey: true })).toBe(true);
    expect(press(row, 'Tab')).toBe(true);
    expect(press(row, 'ArrowDown')).toBe(true);
    opened(true);
    const editor = editorWith('Start.');
    typeHeldKeys(editor);
    expect(editor.getText()).toBe('Start.');
    editor.destroy();
  });

  it('are let go when the section does not open', () => {
    const opened = holdKeysWhileOpening();
    press(row, 'a');
    opened(false);
    expect(press(row, 'b')).toBe(true);
    const editor = editorWith('Start.');
    typeHeldKeys(editor);
    expect(editor.getText()).toBe('Start.');
    editor.destroy();
  });

  it('typed across two quick openings go into the one that is shown', () => {
    const first = holdKeysWhileOpening();
    press(row, 'a');
    const second = holdKeysWhileOpening();
    first(false);
    press(row, 'b');
    second(true);
    const editor = editorWith('');
    typeHeldKeys(editor);
    expect(editor.getText()).toBe('ab');
    editor.destroy();
  });
});
