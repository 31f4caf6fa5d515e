// Test helpers: the manuscript editor inside a minimal stand-in of the editor
// screen (the store's activeContent goes in, every reported change goes back
// to the store), and typing that runs the editor's input rules.
import { render } from '@testing-library/react';
import type { Editor } from '@tiptap/core';
import { useAppStore } from '../store/appStore';
import type { DocumentNode, SpineEntry } from '../types';
import { EditorPane, ManuscriptEditor } from '../editor/ManuscriptEditor';
import { useManuscriptEditor } from '../editor/editorContext';
import { FormatToolbar } from '../editor/FormatToolbar';

export const chapterOne: SpineEntry = { type: 'chapter', file: 'chapter-1', title: 'Chapter 1' };
export const chapterTwo: SpineEntry = { type: 'chapter', file: 'chapter-2', title: 'Chapter 2' };

/** A document as a project file holds it: keys in sorted order. Without
 *  paragraphs it is the blank document (one empty paragraph). */
export function storedDoc(...paragraphs: string[]): DocumentNode {
  const content =
    paragraphs.length === 0
      ? [{ content: [], type: 'paragraph' }]
      : paragraphs.map((text) => ({ content: [{ text, type: 'text' }], type: 'paragraph' }));
  return { content, type: 'doc' } as DocumentNode;
}

export function renderEditorScreen() {
  const changes: DocumentNode[] = [];
  const ref: { editor: Editor | null } = { editor: null };
  const flushRef: { current: (() => void) | null } = { current: null };

  function Probe() {
    ref.editor = useManuscriptEditor();
    return null;
  }
  function Screen() {
    const content = useAppStore((s) => s.activeContent);
    const onChange = (doc: DocumentNode) => {
      changes.push(doc);
      useAppStore.getState().setActiveContent(doc);
      useAppStore.getState().markDirty();
    };
    return (
      <ManuscriptEditor content={content} onChange={onChange} flushRef={flushRef}>
        <FormatToolbar />
        <EditorPane />
        <Probe />
      </ManuscriptEditor>
    );
  }

  const view = render(<Screen />);
  return {
    ...view,
    changes,
    /** Reports a change still waiting, as a save does first. */
    flush: () => flushRef.current?.(),
    get editor(): Editor {
      if (!ref.editor) throw new Error('editor not created');
      return ref.editor;
    },
  };
}

/** Pastes HTML through the editor's whole paste handling. */
export function pasteHtml(editor: Editor, html: string): void {
  editor.view.pasteHTML(html, new Event('paste') as ClipboardEvent);
}

/** Types text one character at a time, as the browser's text input would. */
export function typeText(editor: Editor, text: string): void {
  for (const character of text) {
    const { view } = editor;
    const { from, to } = view.state.selection;
    const insert = () => view.state.tr.insertText(character, from, to);
    const handled = view.someProp('handleTextInput', (handler) => handler(view, from, to, character, insert));
    if (!handled) view.dispatch(insert());
  }
}
