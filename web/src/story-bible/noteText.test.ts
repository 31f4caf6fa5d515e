import { docFromNoteText, noteTextFromDoc } from './noteText';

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
