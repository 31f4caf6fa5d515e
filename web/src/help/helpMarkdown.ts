// The light Markdown of the support assistant's answers, turned into blocks
// and inline pieces that the chat renders as elements (never as HTML text,
// so nothing in an answer can become markup).

export type HelpBlock =
  | { kind: 'code'; text: string }
  | { kind: 'bullets'; items: string[] }
  | { kind: 'numbered'; items: string[] }
  | { kind: 'paragraph'; text: string };

export type InlinePiece = { kind: 'text' | 'bold' | 'italic' | 'code'; text: string };

const FENCE = /^\s*```/;
const BULLET = /^\s*[-*]\s+(\S.*)$/;
const NUMBERED = /^\s*\d+[.)]\s+(\S.*)$/;
// A list marker and white space, with or without item text: it ends a paragraph.
const MARKER_START = /^\s*(?:[-*]|\d+[.)])\s/;
const BLANK = /^\s*$/;

function listItems(lines: string[], start: number, form: RegExp): [string[], number] {
  const items: string[] = [];
  let i = start;
  for (let m = form.exec(lines[i] ?? ''); i < lines.length && m; m = form.exec(lines[i] ?? '')) {
    items.push(m[1]);
    i += 1;
  }
  return [items, i];
}

export function parse_help_markdown(text: string): HelpBlock[] {
  // Answers written with Windows line ends ("\r\n") read as line feeds.
  const lines = text.split(/\r?\n/);
  const blocks: HelpBlock[] = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    if (FENCE.test(line)) {
      const body: string[] = [];
      i += 1;
      while (i < lines.length && !FENCE.test(lines[i])) body.push(lines[i++]);
      i += 1; // the closing fence, when there is one
      blocks.push({ kind: 'code', text: body.join('\n') });
    } else if (BULLET.test(line)) {
      const [items, next] = listItems(lines, i, BULLET);
      blocks.push({ kind: 'bullets', items });
      i = next;
    } else if (NUMBERED.test(line)) {
      const [items, next] = listItems(lines, i, NUMBERED);
      blocks.push({ kind: 'numbered', items });
      i = next;
    } else if (BLANK.test(line) || MARKER_START.test(line)) {
      // A blank line, or a list marker with no item text: consumed, shows nothing.
      i += 1;
    } else {
      const para = [line];
      i += 1;
      while (i < lines.length && !BLANK.test(lines[i]) && !FENCE.test(lines[i]) && !MARKER_START.test(lines[i])) {
        para.push(lines[i++]);
      }
      blocks.push({ kind: 'paragraph', text: para.join('\n') });
    }
  }
  return blocks;
}

const INLINE = /(\*\*[^*]+\*\*|\*[^*]+\*|`[^`]+`)/;

export function parse_inline(text: string): InlinePiece[] {
  const pieces: InlinePiece[] = [];
  for (const part of text.split(INLINE)) {
    if (part === '') continue;
    if (part.length >= 4 && part.startsWith('**') && part.endsWith('**')) {
      pieces.push({ kind: 'bold', text: part.slice(2, -2) });
    } else if (part.length > 2 && part.startsWith('*') && part.endsWith('*')) {
      pieces.push({ kind: 'italic', text: part.slice(1, -1) });
    } else if (part.length >= 2 && part.startsWith('`') && part.endsWith('`')) {
      pieces.push({ kind: 'code', text: part.slice(1, -1) });
    } else {
      pieces.push({ kind: 'text', text: part });
    }
  }
  return pieces;
}
