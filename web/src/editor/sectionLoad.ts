// Putting a stored section into the editor.
//
// The content check stays on: a document with a node or mark this editor does
// not know (an image, say) is not silently replaced by an empty one. Such a
// section is shown read-only as plain paragraphs and is never reported as a
// change, so its file is never overwritten with less than it holds.
import { createDocument, type Editor, type JSONContent } from '@tiptap/core';
import type { Node as PmNode } from '@tiptap/pm/model';
import { EditorState, Selection } from '@tiptap/pm/state';
import type { DocumentNode } from '../types';

export type SectionLoadResult = { ok: true } | { ok: false; error: unknown };

/** Replaces the editor's document, starting a fresh undo history, so that
 *  undo right after opening has nothing to take back and can never bring back
 *  another section's text. Emits no update: the caller reports the load. */
export function loadSection(editor: Editor, content: DocumentNode): SectionLoadResult {
  let doc: PmNode;
  try {
    // The document becomes the editor's in one new state: no replacing
    // transaction first and a second state after it for the history.
    doc = createDocument(withAtLeastOneBlock(content) as JSONContent, editor.schema, {}, { errorOnInvalidContent: true }) as PmNode;
    // A stored root of another type is put inside a document, as the
    // editor's set-content command would.
    if (doc.type !== editor.schema.topNodeType) doc = editor.schema.topNodeType.createChecked(null, doc);
  } catch (error) {
    return { ok: false, error };
  }
  showInFreshState(editor, doc);
  return { ok: true };
}

/** Shows a section the editor cannot read, read-only and as plain text. */
export function showUnreadableSection(editor: Editor, content: DocumentNode): void {
  editor.setEditable(false, false);
  showInFreshState(editor, createDocument(plainTextDocument(content) as JSONContent, editor.schema) as PmNode);
}

// A document without blocks holds nothing that could be lost; it opens as the
// blank document instead of being refused.
function withAtLeastOneBlock(content: DocumentNode): DocumentNode {
  if (content.type !== 'doc' || (content.content !== undefined && content.content.length > 0)) return content;
  return { ...content, content: [{ type: 'paragraph' }] };
}

// A new state also starts a fresh undo history.
function showInFreshState(editor: Editor, doc: PmNode): void {
  const fresh = EditorState.create({ doc, plugins: editor.state.plugins, selection: Selection.atStart(doc) });
  editor.view.updateState(fresh);
  // An empty transaction lets everything that follows the editor (the
  // toolbar's undo and redo buttons) read the new state.
  editor.view.dispatch(fresh.tr.setMeta('addToHistory', false));
}

/** The text of a document as paragraphs, one per block that holds text. */
export function plainTextDocument(content: unknown): DocumentNode {
  const paragraphs: DocumentNode[] = [];
  const visit = (node: unknown): void => {
    if (node === null || typeof node !== 'object') return;
    const children = (node as { content?: unknown }).content;
    if (!Array.isArray(children)) return;
    const text = children
      .map((child: unknown) =>
        child !== null && typeof child === 'object' && typeof (child as { text?: unknown }).text === 'string'
          ? (child as { text: string }).text
          : '',
      )
      .join('');
    if (text !== '') paragraphs.push({ type: 'paragraph', content: [{ type: 'text', text }] });
    for (const child of children) visit(child);
  };
  visit(content);
  return { type: 'doc', content: paragraphs.length > 0 ? paragraphs : [{ type: 'paragraph' }] };
}
