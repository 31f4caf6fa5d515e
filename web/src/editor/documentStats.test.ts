import { getSchema } from '@tiptap/core';
import { EditorState } from '@tiptap/pm/state';
import type { DocumentNode } from '../types';
import { documentStats } from './documentStats';
import { manuscriptExtensions } from './manuscriptExtensions';

const schema = getSchema(manuscriptExtensions());
const toNode = (doc: DocumentNode) => schema.nodeFromJSON(doc);

const text = (t: string, marks?: { type: string }[]) => ({ type: 'text', text: t, ...(marks ? { marks } : {}) });
const para = (...content: object[]) => ({ type: 'paragraph', ...(content.length ? { content } : {}) });
const doc = (...content: object[]) => ({ type: 'doc', content }) as DocumentNode;

describe('counts of the editor document, by the rules of the native count', () => {
  it.each([
    ['one paragraph', doc(para(text('Hello world'))), [2, 12, 1]],
    ['a word split into two runs', doc(para(text('Hel'), text('lo', [{ type: 'bold' }]))), [1, 6, 1]],
    [
      'a heading before a paragraph',
      doc({ type: 'heading', attrs: { level: 1 }, content: [text('Chapter One')] }, para(text('It was dark.'))),
      [5, 25, 1],
    ],
    ['a hard break joins its lines', doc(para(text('line one'), { type: 'hardBreak' }, text('line two'))), [3, 17, 1]],
    [
      'a list of two items',
      doc({
        type: 'bulletList',
        content: [
          { type: 'listItem', content: [para(text('a'))] },
          { type: 'listItem', content: [para(text('b'))] },
        ],
      }),
      [2, 4, 0],
    ],
    ['a block quote adds its own space', doc({ type: 'blockquote', content: [para(text('a'))] }), [1, 3, 0]],
    ['a code block adds none', doc({ type: 'codeBlock', content: [text('abc')] }, para(text('def'))), [1, 7, 1]],
    ['three empty paragraphs', doc(para(), para(), para()), [0, 3, 3]],
    ['no-break space separates', doc(para(text('a\u00a0b'))), [2, 4, 1]],
    ['zero-width space does not', doc(para(text('a\u200bb'))), [1, 4, 1]],
    ['next line (U+0085) separates', doc(para(text('a\u0085b'))), [2, 4, 1]],
    ['a letter outside the first plane is one character', doc(para(text('😀 x'))), [2, 4, 1]],
    ['space only', doc(para(text('   '))), [0, 4, 1]],
  ])('%s', (_name, input, [words, characters, paragraphs]) => {
    expect(documentStats(toNode(input))).toEqual({ words, characters, paragraphs });
  });

  it('follows edits: a changed document is counted afresh, unchanged blocks from before', () => {
    const state = EditorState.create({ doc: toNode(doc(para(text('one two')), para(text('three')))), schema });
    expect(documentStats(state.doc)).toEqual({ words: 3, characters: 14, paragraphs: 2 });
    // Typing " four" at the end of the first paragraph, then removing the space between "two" and it.
    const typed = state.apply(state.tr.insertText(' four', 8));
    expect(documentStats(typed.doc)).toEqual({ words: 4, characters: 19, paragraphs: 2 });
    const joined = typed.apply(typed.tr.delete(8, 9));
    expect(documentStats(joined.doc)).toEqual({ words: 3, characters: 18, paragraphs: 2 });
    expect(documentStats(state.doc)).toEqual({ words: 3, characters: 14, paragraphs: 2 });
  });
});
