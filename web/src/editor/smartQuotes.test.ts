import { Editor, type JSONContent } from '@tiptap/core';
import { manuscriptExtensions } from './manuscriptExtensions';

// Every editor a test makes is destroyed after it, so that no editor timer
// fires once the test's document is gone.
const editors: Editor[] = [];
afterEach(() => {
  for (const editor of editors.splice(0)) editor.destroy();
});

function editorWith(content: object): Editor {
  const editor = new Editor({ extensions: manuscriptExtensions(), content });
  editors.push(editor);
  return editor;
}

const text = (t: string, marks?: { type: string }[]) => (marks ? { type: 'text', text: t, marks } : { type: 'text', text: t });
const paragraph = (...content: object[]) => ({ type: 'paragraph', content });
const doc = (...content: object[]) => ({ type: 'doc', content });

type Json = JSONContent;
/** The text runs of a document with the names of their marks. */
function runs(json: Json): [string, string[]][] {
  const out: [string, string[]][] = [];
  const visit = (node: Json) => {
    if (node.text !== undefined) out.push([node.text, (node.marks ?? []).map((m) => m.type)]);
    node.content?.forEach(visit);
  };
  visit(json);
  return out;
}

describe('applySmartQuotes', () => {
  it('converts the whole document when nothing is selected, keeping the marks of each run', () => {
    const editor = editorWith(doc(paragraph(text('He said '), text('"stop"', [{ type: 'bold' }]), text(' -- and left...'))));
    expect(editor.commands.applySmartQuotes()).toBe(true);
    expect(runs(editor.getJSON() as Json)).toEqual([
      ['He said ', []],
      ['\u201Cstop\u201D', ['bold']],
      [' \u2014 and left\u2026', []],
    ]);
  });

  it('treats each text run by itself: a quote that begins a bold run after a letter opens', () => {
    const editor = editorWith(doc(paragraph(text('x'), text('"y"', [{ type: 'bold' }]))));
    editor.commands.applySmartQuotes();
    expect(editor.getText()).toBe('x\u201Cy\u201D');
  });

  it('converts only the selection, and a quote that begins the selection opens', () => {
    const editor = editorWith(doc(paragraph(text('a"b" c"d"'))));
    // Select `"d"` (positions count from 1 inside the paragraph).
    editor.commands.setTextSelection({ from: 7, to: 10 });
    editor.commands.applySmartQuotes();
    expect(editor.getText()).toBe('a"b" c\u201Cd\u201D');
  });

  it('is one undo step', () => {
    const editor = editorWith(doc(paragraph(text('"one"')), paragraph(text('"two"'))));
    editor.commands.applySmartQuotes();
    expect(editor.getText()).toBe('\u201Cone\u201D\n\n\u201Ctwo\u201D');
    editor.commands.undo();
    expect(editor.getText()).toBe('"one"\n\n"two"');
    expect(editor.can().undo()).toBe(false);
  });

  it('leaves a document without anything to convert untouched and reports no update', () => {
    const editor = editorWith(doc(paragraph(text('Curly \u201Cquotes\u201D already \u2014 done\u2026'))));
    const before = editor.getJSON();
    const onUpdate = vi.fn();
    editor.on('update', onUpdate);
    expect(editor.commands.applySmartQuotes()).toBe(false);
    expect(editor.getJSON()).toEqual(before);
    expect(onUpdate).not.toHaveBeenCalled();
    expect(editor.can().undo()).toBe(false);
  });
});
