// The body of a note: plain text, one paragraph per line, in an editor of
// its own. A text area holds all of its text in one run, which the window
// lays out again from the caret to the end at every key (a key near the top
// of a long note cost many times one at its end); here each line is a block
// of its own, so a key costs the layout of its line, as in a section.
// The dialog opens with the lines drawn as plain blocks of the same look;
// the editor, whose making costs the opening frame a good part of its time,
// takes their place once that frame is painted (or at once when the body
// takes the focus first).
import { EditorContent, useEditor, type UseEditorOptions } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import { Extension } from '@tiptap/core';
import { Placeholder } from '@tiptap/extensions';
import type { Node as PmNode, Schema } from '@tiptap/pm/model';
import { Fragment, Slice } from '@tiptap/pm/model';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { afterPaint } from '../common/afterPaint';
import { SpellingMarks } from '../editor/spellingMarks';
import { LONG_LINE } from '../common/MisspellingBackdrop';
import { docFromNoteText } from './noteText';

/** The text of lines of the editor (its document's, or a copied slice's):
 *  the lines joined by line breaks. */
export function noteBodyText(lines: Fragment): string {
  const texts: string[] = [];
  lines.forEach((line) => texts.push(line.textContent));
  return texts.join('\n');
}

/** Pasted or dropped text as lines, each line a paragraph; empty lines are
 *  kept (the window's own reading of text would fold them away). */
export function linesSlice(text: string, schema: Schema): Slice {
  const lines = text.split(/\r\n?|\n/).map((line) => schema.nodes.paragraph.create(null, line === '' ? null : schema.text(line)));
  return new Slice(Fragment.from(lines), 1, 1);
}

// Enter and Shift+Enter both start a new line: the body has no other kind
// of line break.
const NewLine = Extension.create({
  name: 'noteNewLine',
  addKeyboardShortcuts() {
    return { 'Shift-Enter': () => this.editor.commands.splitBlock() };
  },
});

/** Whether a line is too long to be checked: the window checks the whole
 *  line around the caret again after every key. */
const holdsLongLine = (doc: PmNode) => {
  let long = false;
  doc.forEach((line) => {
    if (line.content.size > LONG_LINE) long = true;
  });
  return long;
};

interface NoteBodyEditorProps {
  value: string;
  onValueChange: (value: string) => void;
  readOnly?: boolean;
  label: string;
  placeholder: string;
}

const BOX =
  'h-[13.5rem] resize-y overflow-y-auto rounded-md border border-korvi-200 bg-white px-2.5 py-1.5 focus-within:border-korvi-500 focus-within:ring-1 focus-within:ring-korvi-500';

export function NoteBodyEditor(props: NoteBodyEditorProps) {
  const [live, setLive] = useState(false);
  // Set when the body took the focus before the editor was made.
  const [focusNow, setFocusNow] = useState(false);
  useEffect(() => afterPaint(() => setLive(true)), []);
  if (live) return <LiveNoteBody {...props} focusOnStart={focusNow} />;
  const lines = props.value.split('\n');
  const empty = props.value === '';
  return (
    <div className={BOX}>
      <div
        className="note-body tiptap ProseMirror"
        role="textbox"
        aria-multiline="true"
        aria-label={props.label}
        aria-readonly={props.readOnly ? 'true' : 'false'}
        tabIndex={0}
        onFocus={() => {
          setFocusNow(true);
          setLive(true);
        }}
      >
        {lines.map((line, i) => (
          <p key={i} className={empty ? 'is-editor-empty' : undefined} data-placeholder={empty ? props.placeholder : undefined}>
            {line === '' ? <br /> : line}
          </p>
        ))}
      </div>
    </div>
  );
}

function LiveNoteBody({
  value,
  onValueChange,
  readOnly = false,
  label,
  placeholder,
  focusOnStart,
}: NoteBodyEditorProps & { focusOnStart: boolean }) {
  // The text last given out: a value that differs from it came from outside
  // and replaces the editor's text.
  const shown = useRef(value);
  const report = useRef(onValueChange);
  report.current = onValueChange;

  // Made once: the editor compares its options at every drawing of the
  // dialog, and new ones would be applied again at every key.
  const [options] = useState<UseEditorOptions>(() => ({
    extensions: [
      StarterKit.configure({
        blockquote: false,
        bold: false,
        bulletList: false,
        code: false,
        codeBlock: false,
        dropcursor: false,
        gapcursor: false,
        hardBreak: false,
        heading: false,
        horizontalRule: false,
        italic: false,
        link: false,
        listItem: false,
        listKeymap: false,
        orderedList: false,
        strike: false,
        trailingNode: false,
        underline: false,
      }),
      NewLine,
      Placeholder.configure({ placeholder }),
      SpellingMarks,
    ],
    content: docFromNoteText(value),
    editable: !readOnly,
    onUpdate: ({ editor: current }) => {
      const text = noteBodyText(current.state.doc.content);
      shown.current = text;
      report.current(text);
    },
    editorProps: {
      attributes: (state) => ({
        class: 'note-body',
        role: 'textbox',
        'aria-multiline': 'true',
        'aria-label': label,
        spellcheck: holdsLongLine(state.doc) ? 'false' : 'true',
      }),
      // Escape belongs to the dialog (it asks before dropping what was
      // typed): the editor would otherwise mark it handled and swallow it.
      handleDOMEvents: { keydown: (_view, event) => event.key === 'Escape' },
      clipboardTextParser: (text, _context, _plain, view) => linesSlice(text, view.state.schema),
      clipboardTextSerializer: (slice) => noteBodyText(slice.content),
      // What is pasted comes in as its plain text, line by line: the body
      // keeps no formatting.
      handlePaste: (view, event) => {
        const text = event.clipboardData?.getData('text/plain');
        if (!text) return false;
        view.dispatch(view.state.tr.replaceSelection(linesSlice(text, view.state.schema)).scrollIntoView());
        return true;
      },
    },
  }));
  const editor = useEditor(options);

  useEffect(() => {
    if (!editor || value === shown.current) return;
    shown.current = value;
    editor.commands.setContent(docFromNoteText(value), { emitUpdate: false });
  }, [editor, value]);

  // The focus goes on in the same turn as the first drawing took it, so that
  // no key falls between the two.
  useLayoutEffect(() => {
    if (focusOnStart) editor?.view.focus();
    // Only the editor's first drawing takes the focus.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editor]);

  useEffect(() => {
    editor?.setEditable(!readOnly, false);
    editor?.view.dom.setAttribute('aria-readonly', readOnly ? 'true' : 'false');
  }, [editor, readOnly]);

  return (
    <div
      className={BOX}
      onMouseDown={(event) => {
        // A press on the box below the last line puts the caret at the end.
        if (event.target === event.currentTarget && editor) {
          event.preventDefault();
          editor.commands.focus('end');
        }
      }}
    >
      <EditorContent editor={editor} className="min-h-full" />
    </div>
  );
}
