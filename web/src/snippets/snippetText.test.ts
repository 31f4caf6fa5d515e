import { snippetPlainText, snippetPreviewText } from './snippetText';

const text = (t: string) => ({ type: 'text', text: t });
const para = (...content: object[]) => ({ type: 'paragraph', ...(content.length ? { content } : {}) });
const doc = (...content: object[]) => ({ type: 'doc', content });

describe('snippetPlainText', () => {
  it.each<[string, unknown, string]>([
    ['not an object', 'text', ''],
    ['null', null, ''],
    ['a document with no block', { type: 'doc' }, ''],
    ['a document with an empty block list', doc(), ''],
    ['one paragraph gets a trailing space', doc(para(text('For Ana'))), 'For Ana '],
    ['empty paragraphs give one space each', doc(para(), para()), '  '],
    ['heading and paragraph', doc({ type: 'heading', content: [text('Title')] }, para(text('Body'))), 'Title Body '],
    ['runs inside a paragraph are joined', doc(para(text('Hello, '), text('world'))), 'Hello, world '],
    [
      'nested blocks: only paragraph and heading children add a space',
      doc(
        { type: 'blockquote', content: [para(text('q'))] },
        { type: 'bulletList', content: [{ type: 'listItem', content: [para(text('i'))] }] },
      ),
      'q i ',
    ],
    ['a hard break adds nothing', doc(para(text('a'), { type: 'hardBreak' }, text('b'))), 'ab '],
  ])('%s', (_name, node, expected) => {
    expect(snippetPlainText(node)).toBe(expected);
  });
});

describe('snippetPreviewText', () => {
  // A single text node gives exactly its text (no paragraph space).
  const bare = (n: number, ch = 'a') => ({ type: 'doc', content: [text(ch.repeat(n))] });

  it.each<[string, unknown, string | null]>([
    ['no text at all', { type: 'doc' }, null],
    ['blank paragraphs are not empty', doc(para(), para()), '  '],
    ['exactly 300 characters stay whole', bare(300), 'a'.repeat(300)],
    ['301 characters are cut to 300 with dots', bare(301), `${'a'.repeat(300)}...`],
  ])('%s', (_name, content, expected) => {
    expect(snippetPreviewText(content)).toBe(expected);
  });

  it('counts UTF-16 code units', () => {
    // 150 emoji are 300 code units: kept whole; 151 are cut at 300 units.
    expect(snippetPreviewText(bare(150, '😀'))).toBe('😀'.repeat(150));
    expect(snippetPreviewText(bare(151, '😀'))).toBe(`${'😀'.repeat(150)}...`);
  });
});
