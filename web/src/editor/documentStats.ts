// The counts of the open section, made in the page from the editor's own
// document by the same rules as the native count (which stays the figure of
// record and is asked for when the author pauses): the text is every text
// node joined with nothing between them, each paragraph, heading and block
// quote followed by one space; words are the pieces between white space;
// characters are code points; paragraphs are the top-level paragraphs.
//
// The editor keeps every unchanged block of a changed document as the same
// node, so each block's figures are kept per node and a keystroke recounts
// only the block it changed.
import type { Node as PmNode } from '@tiptap/pm/model';
import type { WordStats } from '../types';

/** The figures of a piece of text, enough to join two pieces: a word that
 *  ends one piece and a word that starts the next are one word. */
interface Piece {
  words: number;
  characters: number;
  /** The first and the last code point are not white space. */
  startsInWord: boolean;
  endsInWord: boolean;
}

const NOTHING: Piece = { words: 0, characters: 0, startsInWord: false, endsInWord: false };
const SPACE: Piece = { words: 0, characters: 1, startsInWord: false, endsInWord: false };
const SPACED_BLOCKS = new Set(['paragraph', 'heading', 'blockquote']);

/** The Unicode White_Space code points (all of them in the first plane). */
function isWhiteSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0x85) return false;
  return (
    code === 0x85 ||
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000
  );
}

export function textPiece(text: string): Piece {
  if (text === '') return NOTHING;
  let words = 0;
  let characters = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    // The second half of a surrogate pair is no code point of its own.
    if (code >= 0xdc00 && code <= 0xdfff && i > 0 && isHighSurrogate(text.charCodeAt(i - 1))) continue;
    characters += 1;
    const space = isWhiteSpace(code);
    if (!space && !inWord) words += 1;
    inWord = !space;
  }
  return { words, characters, startsInWord: !isWhiteSpace(text.charCodeAt(0)), endsInWord: inWord };
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

export function joinPieces(a: Piece, b: Piece): Piece {
  if (a.characters === 0) return b;
  if (b.characters === 0) return a;
  return {
    words: a.words + b.words - (a.endsInWord && b.startsInWord ? 1 : 0),
    characters: a.characters + b.characters,
    startsInWord: a.startsInWord,
    endsInWord: b.endsInWord,
  };
}

const blockPieces = new WeakMap<PmNode, Piece>();

function nodePiece(node: PmNode): Piece {
  if (node.isText) return textPiece(node.text ?? '');
  const known = blockPieces.get(node);
  if (known) return known;
  let piece = NOTHING;
  node.forEach((child) => {
    piece = joinPieces(piece, nodePiece(child));
    if (SPACED_BLOCKS.has(child.type.name)) piece = joinPieces(piece, SPACE);
  });
  blockPieces.set(node, piece);
  return piece;
}

/** The counts of the editor's document. */
export function documentStats(doc: PmNode): WordStats {
  const { words, characters } = nodePiece(doc);
  let paragraphs = 0;
  doc.forEach((child) => {
    if (child.type.name === 'paragraph') paragraphs += 1;
  });
  return { words, characters, paragraphs };
}
