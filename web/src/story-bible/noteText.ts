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
