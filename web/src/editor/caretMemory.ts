// Where the caret was in each section since the program started, so that
// coming back to a section puts it where the author left it; a section not
// opened before gets the caret at the end of its text. Only the caret comes
// back, never a selection: a word selected minutes ago would be replaced by
// the first key typed on return.
import type { Editor } from '@tiptap/core';
import { TextSelection } from '@tiptap/pm/state';
import type { SpineEntry } from '../types';
import { typeHeldKeys } from './typeAhead';

/** Where the selection ended (its head), per section. */
const carets = new Map<string, number>();
/** The section each editor shows, as last restored. */
const shown = new WeakMap<Editor, string>();

export function sectionKey(projectPath: string | null, entry: Pick<SpineEntry, 'type' | 'file'>): string {
  return `${projectPath ?? ''}\n${entry.type}/${entry.file}`;
}

export function rememberCaret(editor: Editor): void {
  const key = shown.get(editor);
  if (!key) return;
  carets.set(key, editor.state.selection.head);
}

/** Keeps the caret of the section on screen before another one replaces
 *  it; what the replacing does to the selection is not remembered. */
export function leaveSection(editor: Editor): void {
  rememberCaret(editor);
  shown.delete(editor);
}

/** Whether the author is typing somewhere else (a dialog, another field):
 *  a section that finishes loading must not take the keys from there. */
function focusIsElsewhere(editor: Editor): boolean {
  const active = document.activeElement;
  if (!active || active === document.body || editor.view.dom.contains(active)) return false;
  return active.closest('[role="dialog"]') !== null || active.matches('input, textarea, select, [contenteditable="true"]');
}

/** Moves the keyboard into the text on the next frame (the editor's own
 *  focus waits a frame too, for React), asking again then: the author may
 *  have clicked into a field in the meantime, and keys typed there must stay
 *  there. Keys typed while the section opened go in first. */
function focusTextWhenFree(editor: Editor): void {
  if (focusIsElsewhere(editor)) return;
  requestAnimationFrame(() => {
    if (editor.isDestroyed || focusIsElsewhere(editor)) return;
    editor.view.focus();
    typeHeldKeys(editor);
    editor.commands.scrollIntoView();
  });
}

/** Puts the caret into the freshly loaded section and the keyboard focus
 *  into the text, unless the author is typing elsewhere. */
export function restoreCaret(editor: Editor, key: string | null): void {
  if (key) shown.set(editor, key);
  else shown.delete(editor);
  if (!editor.isEditable) return;
  const { doc } = editor.state;
  const known = key ? carets.get(key) : undefined;
  const selection =
    known === undefined ? TextSelection.atEnd(doc) : TextSelection.near(doc.resolve(Math.max(0, Math.min(known, doc.content.size))));
  editor.view.dispatch(editor.state.tr.setSelection(selection).setMeta('addToHistory', false).scrollIntoView());
  focusTextWhenFree(editor);
}

/** Forgets every remembered caret (between tests). */
export function forgetCarets(): void {
  carets.clear();
}
