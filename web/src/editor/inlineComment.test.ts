import { Editor, type JSONContent } from '@tiptap/core';
import { new_comment_id } from './commentId';
import { typeText } from '../test/editorTestHarness';
import { manuscriptExtensions } from './manuscriptExtensions';

type Json = JSONContent;

// Every editor a test makes is destroyed after it, so that no editor timer
// fires once the test's document is gone.
const editors: Editor[] = [];
afterEach(() => {
  for (const editor of editors.splice(0)) editor.destroy();
});

function editorWith(content: string | object): Editor {
  const editor = new Editor({ extensions: manuscriptExtensions(), content });
  editors.push(editor);
  return editor;
}

/** The comment marks of a document's text runs, as [text, commentText, commentId]. */
function comments(json: Json): [string, string, string | null][] {
  const out: [string, string, string | null][] = [];
  const visit = (node: Json) => {
    const mark = node.marks?.find((m) => m.type === 'inlineComment');
    if (node.text !== undefined && mark) out.push([node.text, mark.attrs?.commentText, mark.attrs?.commentId]);
    node.content?.forEach(visit);
  };
  visit(json);
  return out;
}

const comment = (commentText: string, commentId: string | null) => ({
  type: 'inlineComment',
  attrs: { commentText, commentId },
});
const doc = (...runs: object[]) => ({ type: 'doc', content: [{ type: 'paragraph', content: runs }] });

describe('new_comment_id', () => {
  it.each([
    [1700000000000, 0.123456789, 'c-1700000000000-4fzzz'],
    [5, 0.5, 'c-5-i'],
    [5, 0, 'c-5-'],
  ])('time %d, random %d → %s', (now, random, expected) => {
    expect(new_comment_id(now, random)).toBe(expected);
  });
});

describe('inlineComment in HTML', () => {
  it.each([
    [
      'a span with data-comment and an id',
      '<p><span data-comment="note" data-comment-id="c-1-abc">x</span></p>',
      [['x', 'note', 'c-1-abc']],
    ],
    ['a span without data-comment-id has a null id', '<p><span data-comment="note">x</span></p>', [['x', 'note', null]]],
    ['an empty data-comment is still a comment', '<p><span data-comment="">x</span></p>', [['x', '', null]]],
    ['a span without data-comment is not a comment', '<p><span data-comment-id="c-1">x</span></p>', []],
  ])('%s', (_name, html, expected) => {
    expect(comments(editorWith(html).getJSON() as Json)).toEqual(expected);
  });

  it('renders as a span with the class, the text and the id only when set', () => {
    const editor = editorWith(doc({ type: 'text', text: 'a', marks: [comment('Say "hi" & <b>', 'c-5-x')] }));
    expect(editor.getHTML()).toBe(
      '<p dir="auto"><span data-comment="Say &quot;hi&quot; &amp; <b>" data-comment-id="c-5-x" class="inline-comment">a</span></p>',
    );
    const withoutId = editorWith(doc({ type: 'text', text: 'a', marks: [comment('n', null)] }));
    expect(withoutId.getHTML()).toBe('<p dir="auto"><span data-comment="n" class="inline-comment">a</span></p>');
  });
});

describe('setComment, unsetComment and toggleComment', () => {
  beforeEach(() => {
    vi.spyOn(Date, 'now').mockReturnValue(1700000000000);
    vi.spyOn(Math, 'random').mockReturnValue(0.123456789);
  });
  afterEach(() => vi.restoreAllMocks());

  it('sets a comment with a new id on the selection', () => {
    const editor = editorWith(doc({ type: 'text', text: 'Hello world' }));
    editor.commands.setTextSelection({ from: 7, to: 12 });
    expect(editor.commands.setComment('Check')).toBe(true);
    expect(comments(editor.getJSON() as Json)).toEqual([['world', 'Check', 'c-1700000000000-4fzzz']]);
  });

  it('gives the selected part of an existing comment the new text and id; the rest keeps its own', () => {
    const editor = editorWith(doc({ type: 'text', text: 'abcdef', marks: [comment('old', 'c-1-old')] }));
    editor.commands.setTextSelection({ from: 3, to: 5 });
    editor.commands.setComment('new');
    expect(comments(editor.getJSON() as Json)).toEqual([
      ['ab', 'old', 'c-1-old'],
      ['cd', 'new', 'c-1700000000000-4fzzz'],
      ['ef', 'old', 'c-1-old'],
    ]);
  });

  it('unsets the comment on the selected text only', () => {
    const editor = editorWith(doc({ type: 'text', text: 'abcdef', marks: [comment('old', 'c-1')] }));
    editor.commands.setTextSelection({ from: 1, to: 3 });
    editor.commands.unsetComment();
    expect(comments(editor.getJSON() as Json)).toEqual([['cdef', 'old', 'c-1']]);
  });

  it('toggles: unsets where a comment is active, sets where none is', () => {
    const editor = editorWith(doc({ type: 'text', text: 'ab', marks: [comment('old', 'c-1')] }, { type: 'text', text: 'cd' }));
    editor.commands.setTextSelection({ from: 1, to: 3 });
    editor.commands.toggleComment('ignored');
    expect(comments(editor.getJSON() as Json)).toEqual([]);
    editor.commands.setTextSelection({ from: 3, to: 5 });
    editor.commands.toggleComment('fresh');
    expect(comments(editor.getJSON() as Json)).toEqual([['cd', 'fresh', 'c-1700000000000-4fzzz']]);
  });

  it('text typed at the end of a comment joins it', () => {
    const editor = editorWith(doc({ type: 'text', text: 'ab', marks: [comment('n', 'c-1')] }));
    editor.commands.setTextSelection(3);
    editor.commands.insertContent('c');
    expect(comments(editor.getJSON() as Json)).toEqual([['abc', 'n', 'c-1']]);
  });
});

describe('a new block after a comment', () => {
  // Through the editor's key handlers, as a real key press goes (the
  // keyboardShortcut command drops what the key stored for the next text).
  const pressEnter = (editor: Editor) => {
    const { view } = editor;
    view.someProp('handleKeyDown', (handler) => handler(view, new KeyboardEvent('keydown', { key: 'Enter' })));
  };
  const paragraphTexts = (editor: Editor) =>
    ((editor.getJSON() as Json).content ?? []).map((block) => block.content?.map((run) => run.text).join('') ?? '');

  // Enter at the end of the commented stretch, then typing: the new text is the
  // author's, not part of the note's stretch; text before the break keeps it.
  it.each([
    ['a paragraph', doc({ type: 'text', text: 'ab', marks: [comment('n', 'c-1')] }), 3],
    [
      'a list item',
      {
        type: 'doc',
        content: [
          {
            type: 'bulletList',
            content: [
              { type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'ab', marks: [comment('n', 'c-1')] }] }] },
            ],
          },
        ],
      },
      5,
    ],
    [
      'a heading',
      {
        type: 'doc',
        content: [{ type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text: 'ab', marks: [comment('n', 'c-1')] }] }],
      },
      3,
    ],
  ])('Enter at the end of a comment in %s does not carry it on', (_name, content, end) => {
    const editor = editorWith(content);
    editor.commands.setTextSelection(end);
    pressEnter(editor);
    typeText(editor, 'new');
    expect(comments(editor.getJSON() as Json)).toEqual([['ab', 'n', 'c-1']]);
    expect(editor.getText()).toContain('new');
  });

  it('Enter inside a comment leaves both halves commented, and bold still carries on', () => {
    const editor = editorWith(doc({ type: 'text', text: 'abcd', marks: [comment('n', 'c-1'), { type: 'bold' }] }));
    editor.commands.setTextSelection(3);
    pressEnter(editor);
    expect(comments(editor.getJSON() as Json)).toEqual([
      ['ab', 'n', 'c-1'],
      ['cd', 'n', 'c-1'],
    ]);
    editor.commands.setTextSelection(editor.state.doc.content.size - 1);
    pressEnter(editor);
    typeText(editor, 'e');
    expect(paragraphTexts(editor)).toEqual(['ab', 'cd', 'e']);
    expect(editor.getJSON().content?.[2].content?.[0].marks).toEqual([{ type: 'bold' }]);
  });
});

describe('updateComment and removeComment act on the whole comment', () => {
  const twoParagraphComment = {
    type: 'doc',
    content: [
      {
        type: 'paragraph',
        content: [
          { type: 'text', text: 'one ' },
          { type: 'text', text: 'two', marks: [comment('old', 'c-1')] },
        ],
      },
      {
        type: 'paragraph',
        content: [
          { type: 'text', text: 'three', marks: [comment('old', 'c-1')] },
          { type: 'text', text: ' four', marks: [comment('other', 'c-2')] },
        ],
      },
    ],
  };

  it('updates every run of the comment by its id, from a cursor inside it', () => {
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    const editor = editorWith(twoParagraphComment);
    editor.commands.setTextSelection(6); // inside "two"
    expect(editor.commands.updateComment('changed')).toBe(true);
    const result = comments(editor.getJSON() as Json);
    const newId = result[0][2];
    expect(newId).not.toBe('c-1');
    expect(result).toEqual([
      ['two', 'changed', newId],
      ['three', 'changed', newId],
      [' four', 'other', 'c-2'],
    ]);
    vi.restoreAllMocks();
  });

  it('removes every run of the comment and nothing else', () => {
    const editor = editorWith(twoParagraphComment);
    editor.commands.setTextSelection(11); // inside "three"
    expect(editor.commands.removeComment()).toBe(true);
    expect(comments(editor.getJSON() as Json)).toEqual([[' four', 'other', 'c-2']]);
  });

  it('finds a comment without an id by its unbroken stretch', () => {
    const editor = editorWith(
      doc(
        { type: 'text', text: 'ab', marks: [comment('x', null)] },
        { type: 'text', text: '-' },
        { type: 'text', text: 'cd', marks: [comment('x', null)] },
      ),
    );
    editor.commands.setTextSelection(2);
    editor.commands.removeComment();
    expect(comments(editor.getJSON() as Json)).toEqual([['cd', 'x', null]]);
  });

  it('does nothing outside a comment', () => {
    const editor = editorWith(doc({ type: 'text', text: 'plain' }));
    editor.commands.setTextSelection(2);
    expect(editor.commands.updateComment('x')).toBe(false);
    expect(editor.commands.removeComment()).toBe(false);
  });
});
