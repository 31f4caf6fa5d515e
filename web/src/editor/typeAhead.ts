// Keys typed while a section opens. From the click on a spine row until the
// section is in the editor (its file is read first, a tenth of a second or
// so), the keyboard sits on the row's button, where a typed key does
// nothing. Such keys are held here and typed into the section once it is
// shown and has the keyboard, in the order they came. Keys typed where the
// author has put the keyboard since (a field, a dialog, another button) are
// theirs and never held.
import type { Editor } from '@tiptap/core';

interface HeldKey {
  key: string;
  shift: boolean;
}

/** Openings under way; the last shown section that has not taken the keys
 *  yet (its number, 0 for none); the keys. */
let openings = 0;
let shownCount = 0;
let awaitingEditor = 0;
let held: HeldKey[] = [];
let listening = false;
/** Where the keyboard was as each opening began (the row's button). */
const openers = new Set<Element>();

/** One character (a letter, a digit, a space, or one beyond the BMP). */
const isCharacter = (key: string) => [...key].length === 1;
const EDITING_KEYS = new Set(['Enter', 'Backspace', 'Delete']);

/** Keys typed where the keyboard was when the section was asked for (the
 *  row's button, the page, the text on its way out) are for the section;
 *  wherever the author has moved the keyboard since (another button, a
 *  field, a dialog), they are its own. */
function forTheSection(target: EventTarget | null): boolean {
  if (!(target instanceof Element) || target === document.body || target === document.documentElement) return true;
  if (target.closest('[role="dialog"], [role="alertdialog"]')) return false;
  if (target.closest('.tiptap-editor')) return true;
  if (target.matches('input, textarea, select') || target.closest('[contenteditable="true"]')) return false;
  return openers.has(target);
}

function onKeyDown(event: KeyboardEvent): void {
  if (event.defaultPrevented || event.isComposing || event.ctrlKey || event.metaKey || event.altKey) return;
  if (!isCharacter(event.key) && !EDITING_KEYS.has(event.key)) return;
  if (!forTheSection(event.target)) return;
  // Not for the button that has the focus (Space and Enter would press it
  // again), nor for the section on its way out.
  event.preventDefault();
  event.stopPropagation();
  held.push({ key: event.key, shift: event.shiftKey });
}

function listen(on: boolean): void {
  if (on === listening) return;
  listening = on;
  if (on) window.addEventListener('keydown', onKeyDown, true);
  else window.removeEventListener('keydown', onKeyDown, true);
}

function stopHolding(): void {
  if (openings > 0 || awaitingEditor !== 0) return;
  listen(false);
  held = [];
  openers.clear();
}

/** A section starts to open; the answer is called once it has opened
 *  (`shown`) or not. A shown section takes the keys when the editor gives
 *  it the keyboard (`typeHeldKeys`); should that not come within two frames
 *  (the section was already shown, or it is read-only), the keys are let go. */
export function holdKeysWhileOpening(): (shown: boolean) => void {
  openings += 1;
  if (document.activeElement) openers.add(document.activeElement);
  listen(true);
  let ended = false;
  return (shown) => {
    if (ended) return;
    ended = true;
    openings -= 1;
    if (!shown) return stopHolding();
    const awaited = ++shownCount;
    awaitingEditor = awaited;
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        if (awaitingEditor !== awaited) return;
        awaitingEditor = 0;
        stopHolding();
      }),
    );
  };
}

function typeKey(editor: Editor, { key, shift }: HeldKey): void {
  const { view } = editor;
  if (isCharacter(key)) {
    // As typing does: the input rules (quotes, dashes) see each character.
    const { from, to } = view.state.selection;
    const insert = () => view.state.tr.insertText(key, from, to);
    if (!view.someProp('handleTextInput', (handle) => handle(view, from, to, key, insert))) view.dispatch(insert().scrollIntoView());
    return;
  }
  const event = new KeyboardEvent('keydown', { key, shiftKey: shift, bubbles: true, cancelable: true });
  if (view.someProp('handleKeyDown', (handle) => handle(view, event))) return;
  // Backspace and Delete within a line are the browser's own editing, not a
  // key binding: one character goes (both halves of a surrogate pair).
  const { selection } = view.state;
  if (key === 'Enter' || !selection.empty) return;
  const { $from } = selection;
  const backward = key === 'Backspace';
  const around = backward
    ? $from.parent.textBetween(Math.max(0, $from.parentOffset - 2), $from.parentOffset)
    : $from.parent.textBetween($from.parentOffset, Math.min($from.parent.content.size, $from.parentOffset + 2));
  if (backward ? $from.parentOffset === 0 : $from.parentOffset === $from.parent.content.size) return;
  const pair = around.length === 2 && /^[\uD800-\uDBFF][\uDC00-\uDFFF]$/.test(around);
  const size = pair ? 2 : 1;
  const at = $from.pos;
  view.dispatch(view.state.tr.delete(backward ? at - size : at, backward ? at : at + size).scrollIntoView());
}

/** The section just shown has the keyboard: the held keys go into it now,
 *  before any key typed after this moment. */
export function typeHeldKeys(editor: Editor): void {
  if (!listening) return;
  const keys = held;
  held = [];
  awaitingEditor = 0;
  stopHolding();
  if (!editor.isEditable || editor.isDestroyed) return;
  for (const key of keys) typeKey(editor, key);
}

/** Lets go of every held key and opening (between tests). */
export function resetTypeAhead(): void {
  openings = 0;
  awaitingEditor = 0;
  stopHolding();
}
