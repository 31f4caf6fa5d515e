// The yardstick of the end-to-end benchmark: the manuscript editor's
// extensions and style sheet on a page of their own, with nothing around
// them. The benchmark loads documents into it and types into it exactly as
// into the program. Like the program, it takes the JSON export of the whole
// document once after each change, when the frame has been painted: a
// manuscript editor has to hand its document on, and the yardstick pays for
// that as the program does.
import { Editor, type JSONContent } from '@tiptap/core';
import { afterPaint, type CancelIdle } from '../src/common/afterPaint';
import { manuscriptExtensions } from '../src/editor/manuscriptExtensions';
import '../src/fonts';
import '../src/index.css';

// The manuscript editor's own extensions, its marks of the misspellings in
// the text as it stands among them: in the bare editor's window they are
// answered as in the program (elsewhere nothing is marked).
const editor = new Editor({
  element: document.getElementById('editor')!,
  extensions: manuscriptExtensions(),
  editorProps: { attributes: { class: 'tiptap-editor', spellcheck: 'true' } },
});

declare global {
  interface Window {
    bareEditor: { load: (json: string) => void; editor: Editor; exported: JSONContent | null };
  }
}

window.bareEditor = {
  editor,
  exported: null,
  // The program receives a section as JSON text over its bridge; the bare
  // editor parses the same text and shows it.
  load: (json: string) => {
    editor.commands.setContent(JSON.parse(json) as JSONContent);
    editor.commands.focus('end');
  },
};

// Changes that come before the export runs are exported once, together.
let pendingExport: CancelIdle | null = null;
editor.on('update', () => {
  if (pendingExport) return;
  pendingExport = afterPaint(() => {
    pendingExport = null;
    window.bareEditor.exported = editor.getJSON();
  });
});
