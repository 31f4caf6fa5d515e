import { docFromNoteText, noteBodyFits, noteTextFromDoc } from './noteText';

const text = (t: string, marks?: { type: string }[]) => ({ type: 'text', text: t, ...(marks ? { marks } : {}) });
const para = (...content: object[]) => ({ type: 'paragraph', ...(content.length ? { content } : {}) });

describe('noteTextFromDoc', () => {
  it.each<[string, unknown, string]>([
    ['null', null, ''],
    ['a string', 'hello', ''],
    ['an array', [para(text('a'))], ''],
    ['a bare text node', text('loose'), 'loose'],
    ['a doc without content', { type: 'doc' }, ''],
    ['one paragraph', { type: 'doc', content: [para(text('One'))] }, 'One'],
    [
      'paragraphs and headings, one line each',
      { type: 'doc', content: [{ type: 'heading', attrs: { level: 2 }, content: [text('Head')] }, para(text('Body'))] },
      'Head\nBody',
    ],
    [
      'marked runs joined, marks lost, hard break gives nothing',
      { type: 'doc', content: [para(text('bold', [{ type: 'bold' }]), { type: 'hardBreak' }, text(' plain'))] },
      'bold plain',
    ],
    [
      'lists, quotes and rules give no line',
      {
        type: 'doc',
        content: [
          para(text('Before')),
          { type: 'bulletList', content: [{ type: 'listItem', content: [para(text('item'))] }] },
          { type: 'blockquote', content: [para(text('quoted'))] },
          { type: 'horizontalRule' },
          para(text('After')),
        ],
      },
      'Before\nAfter',
    ],
    ['an empty paragraph is an empty line', { type: 'doc', content: [para(text('a')), para(), para(text('b'))] }, 'a\n\nb'],
  ])('%s', (_name, doc, expected) => {
    expect(noteTextFromDoc(doc)).toBe(expected);
  });
});

describe('docFromNoteText', () => {
  it.each<[string, string, object[]]>([
    ['empty text gives one empty paragraph', '', [para()]],
    ['three lines give three paragraphs', 'a\nb\nc', [para(text('a')), para(text('b')), para(text('c'))]],
    ['an empty line in between is an empty paragraph', 'a\n\nb', [para(text('a')), para(), para(text('b'))]],
    ['a trailing line feed adds an empty paragraph', 'a\n', [para(text('a')), para()]],
  ])('%s', (_name, body, content) => {
    expect(docFromNoteText(body)).toEqual({ type: 'doc', content });
  });

  it('round-trips plain text through the document', () => {
    const body = 'First line\n\n  indented, with "quotes" & <tags>\nlast';
    expect(noteTextFromDoc(docFromNoteText(body))).toBe(body);
  });
});

describe('noteBodyFits', () => {
  it.each<[string, unknown, boolean]>([
    ['no stored body', null, true],
    ['a document without content', { type: 'doc' }, true],
    ['plain paragraphs, an empty one among them', { type: 'doc', content: [para(text('a')), para(), para(text('b'))] }, true],
    ['what the text box itself saves', docFromNoteText('one\n\ntwo'), true],
    ['attributes left at null', { type: 'doc', content: [{ type: 'paragraph', attrs: { textAlign: null }, content: [text('a')] }] }, true],
    ['an empty mark list', { type: 'doc', content: [para({ type: 'text', text: 'a', marks: [] })] }, true],
    ['a mark', { type: 'doc', content: [para(text('a', [{ type: 'bold' }]))] }, false],
    [
      'an aligned paragraph',
      { type: 'doc', content: [{ type: 'paragraph', attrs: { textAlign: 'center' }, content: [text('a')] }] },
      false,
    ],
    ['a heading', { type: 'doc', content: [{ type: 'heading', attrs: { level: 2 }, content: [text('Head')] }] }, false],
    ['a list', { type: 'doc', content: [{ type: 'bulletList', content: [{ type: 'listItem', content: [para(text('i'))] }] }] }, false],
    ['a hard break', { type: 'doc', content: [para(text('a'), { type: 'hardBreak' }, text('b'))] }, false],
    ['a line feed inside a text', { type: 'doc', content: [para(text('a\nb'))] }, false],
    ['a node of another editor', { type: 'doc', content: [para(text('a')), { type: 'image', attrs: { src: 'x.png' } }] }, false],
    ['a key the text box drops', { type: 'doc', content: [{ ...para(text('a')), id: 'p1' }] }, false],
    ['a root that is no document', para(text('a')), false],
    ['a string', 'hello', false],
  ])('%s', (_name, doc, fits) => {
    expect(noteBodyFits(doc)).toBe(fits);
  });
});
