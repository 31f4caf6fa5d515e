// The note editor's body is plain text; notes are stored as documents.
// These two turn one into the other.
import type { DocumentNode } from '../types';

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** A stored document as the body text: one line per top-level paragraph or
 *  heading (the texts of its direct children joined), other blocks left out,
 *  marks lost. */
export function noteTextFromDoc(doc: unknown): string {
  if (!isObject(doc)) return '';
  if (doc.type === 'text' && typeof doc.text === 'string') return doc.text;
  if (!Array.isArray(doc.content)) return '';
  const lines: string[] = [];
  for (const block of doc.content) {
    if (!isObject(block) || (block.type !== 'paragraph' && block.type !== 'heading')) continue;
    const children = Array.isArray(block.content) ? block.content : [];
    lines.push(children.map((child) => (isObject(child) && typeof child.text === 'string' ? child.text : '')).join(''));
  }
  return lines.join('\n');
}

/** The body text as a document: one paragraph per line, an empty paragraph
 *  for an empty line (so the empty text gives one empty paragraph). */
export function docFromNoteText(text: string): DocumentNode {
  return {
    type: 'doc',
    content: text
      .split('\n')
      .map((line) => (line === '' ? { type: 'paragraph' } : { type: 'paragraph', content: [{ type: 'text', text: line }] })),
  };
}

function plainKeys(node: Record<string, unknown>, allowed: readonly string[]): boolean {
  return Object.keys(node).every((key) => allowed.includes(key));
}

const noMarks = (node: Record<string, unknown>) => node.marks === undefined || (Array.isArray(node.marks) && node.marks.length === 0);
const noAttrs = (node: Record<string, unknown>) =>
  node.attrs === undefined || (isObject(node.attrs) && Object.values(node.attrs).every((value) => value === null));

/** Whether the plain-text body shows the whole of a stored document, so that
 *  saving the body text back loses nothing: no stored document at all, or
 *  one of plain paragraphs of unmarked text. Anything else (headings, lists,
 *  marks, a line break, a node of another editor) is shown read-only. */
export function noteBodyFits(doc: unknown): boolean {
  if (doc === null || doc === undefined) return true;
  if (!isObject(doc) || doc.type !== 'doc' || !plainKeys(doc, ['type', 'content', 'attrs']) || !noAttrs(doc)) return false;
  if (doc.content === undefined) return true;
  if (!Array.isArray(doc.content)) return false;
  return doc.content.every((block) => {
    if (!isObject(block) || block.type !== 'paragraph' || !plainKeys(block, ['type', 'content', 'attrs', 'marks'])) return false;
    if (!noAttrs(block) || !noMarks(block)) return false;
    if (block.content === undefined) return true;
    if (!Array.isArray(block.content)) return false;
    return block.content.every(
      (child) =>
        isObject(child) &&
        child.type === 'text' &&
        plainKeys(child, ['type', 'text', 'marks', 'attrs']) &&
        typeof child.text === 'string' &&
        !child.text.includes('\n') &&
        noMarks(child) &&
        noAttrs(child),
    );
  });
}
