// The plain text of a snippet's document, and the cut the preview shows.

function isObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** A node's own text followed by its children's texts, each paragraph or
 *  heading child followed by one space. */
export function snippetPlainText(node: unknown): string {
  if (!isObject(node)) return '';
  let out = typeof node.text === 'string' ? node.text : '';
  if (Array.isArray(node.content)) {
    for (const child of node.content) {
      out += snippetPlainText(child);
      if (isObject(child) && (child.type === 'paragraph' || child.type === 'heading')) out += ' ';
    }
  }
  return out;
}

export const PREVIEW_LENGTH = 300;

/** The preview text: whole up to 300 UTF-16 units, else cut there with
 *  "..." after it. Null when there is no text at all. */
export function snippetPreviewText(content: unknown): string | null {
  const text = snippetPlainText(content);
  if (text === '') return null;
  return text.length > PREVIEW_LENGTH ? `${text.slice(0, PREVIEW_LENGTH)}...` : text;
}
