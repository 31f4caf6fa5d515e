// The one rich-text editor of the editor screen. It loads the active section's
// document, reports every change of it, asks for the section's word counts
// after every change and cleans pasted HTML.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type MutableRefObject, type ReactNode } from 'react';
import { getText, getTextSerializersFromSchema, useEditor, type Editor, type UseEditorOptions } from '@tiptap/react';
import type { Node as PmNode } from '@tiptap/pm/model';
import { commands } from '../commands/client';
import { useAppStore } from '../store/appStore';
import { entryKey } from '../store/wordCounts';
import type { DocumentNode } from '../types';
import { clean_pasted_html } from './cleanPastedHtml';
import { ManuscriptEditorContext, UnreadableSectionContext } from './editorContext';
import { manuscriptExtensions } from './manuscriptExtensions';
import { loadSection, showUnreadableSection } from './sectionLoad';
import { requestWordCount } from './wordCount';
import { afterPaint, type CancelIdle } from './afterPaint';
import { leaveSection, rememberCaret, restoreCaret, sectionKey } from './caretMemory';

export { EditorPane } from './EditorPane';
export { ManuscriptEditorContext, useManuscriptEditor, useUnreadableSection } from './editorContext';

export interface ManuscriptEditorProps {
  /** The document to show, or null. Left out, the editor follows the store's
   *  activeContent itself, so that the screen around it does not re-render
   *  when the content changes. */
  content?: DocumentNode | null;
  /** Called with the editor's JSON document after every change, a load of a
   *  readable section included; never for a section the editor cannot read. */
  onChange: (doc: DocumentNode) => void;
  /** The editor screen's layout. */
  children?: ReactNode;
  /** Receives the function that reports a change still waiting for an idle
   *  moment at once; whoever saves calls it first. */
  flushRef?: MutableRefObject<(() => void) | null>;
  /** Called at once on every change, before the change is reported, so that
   *  the screen can show the section as unsaved without waiting. */
  onEdit?: () => void;
}

function countWords(doc: DocumentNode, pmDoc: PmNode): void {
  const { activeEntry, setWordCount } = useAppStore.getState();
  if (!activeEntry) return;
  const plainText = () => getText(pmDoc, { blockSeparator: '\n\n', textSerializers: getTextSerializersFromSchema(pmDoc.type.schema) });
  void requestWordCount({ file: entryKey(activeEntry), content: doc, plainText }, commands.getWordCount, setWordCount);
}

// Equal documents have as many blocks; only then is the whole text compared
// (a long chapter's text is large, and most loads bring another section).
function sameDocument(a: DocumentNode, b: DocumentNode): boolean {
  if ((a.content?.length ?? 0) !== (b.content?.length ?? 0)) return false;
  return JSON.stringify(a) === JSON.stringify(b);
}

// Links never open inside the window, not even in a read-only section.
function blockLinkActivation(_view: unknown, event: Event): boolean {
  if (event.target instanceof Element && event.target.closest('a')) event.preventDefault();
  return false;
}

export function ManuscriptEditor({ content: contentProp, onChange, children, flushRef, onEdit }: ManuscriptEditorProps) {
  const storeContent = useAppStore((s) => s.activeContent);
  const content = contentProp === undefined ? storeContent : contentProp;
  const onChangeRef = useRef(onChange);
  const onEditRef = useRef(onEdit);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
    onEditRef.current = onEdit;
  });

  // What the editor last reported, and which section it cannot read, each
  // tied to the editor instance (React may make a second one in development).
  const lastReported = useRef<{ editor: Editor; doc: DocumentNode } | null>(null);
  const lastLoaded = useRef<{ editor: Editor; content: DocumentNode } | null>(null);
  const unreadableRef = useRef<{ editor: Editor; content: DocumentNode } | null>(null);
  const [unreadable, setUnreadable] = useState(false);

  const reportChange = useCallback((editor: Editor) => {
    if (unreadableRef.current?.editor === editor) return;
    const doc = editor.getJSON() as DocumentNode;
    lastReported.current = { editor, doc };
    onChangeRef.current(doc);
    countWords(doc, editor.state.doc);
  }, []);

  // A keystroke only changes the editor's own state; exporting the document,
  // telling the screen and asking for the counts wait until the frame with
  // the new letter is painted. Changes that come before then are reported
  // once, with the latest document.
  const pendingReport = useRef<{ editor: Editor; cancel: CancelIdle } | null>(null);
  const flushReport = useCallback(() => {
    const pending = pendingReport.current;
    if (!pending) return;
    pendingReport.current = null;
    pending.cancel();
    if (!pending.editor.isDestroyed) reportChange(pending.editor);
  }, [reportChange]);
  const scheduleReport = useCallback(
    (editor: Editor) => {
      if (pendingReport.current?.editor === editor) return;
      flushReport();
      const pending = { editor, cancel: (() => {}) as CancelIdle };
      pendingReport.current = pending;
      const cancel = afterPaint(() => {
        if (pendingReport.current !== pending) return;
        pendingReport.current = null;
        if (!editor.isDestroyed) reportChange(editor);
      });
      pending.cancel = cancel;
    },
    [flushReport, reportChange],
  );
  useLayoutEffect(() => {
    if (!flushRef) return;
    flushRef.current = flushReport;
    return () => {
      flushReport();
      if (flushRef.current === flushReport) flushRef.current = null;
    };
  }, [flushRef, flushReport]);
  // Nothing typed is lost when the screen goes away before an idle moment.
  useEffect(() => () => flushReport(), [flushReport]);

  const options = useMemo<UseEditorOptions>(
    () => ({
      extensions: manuscriptExtensions(),
      enableContentCheck: true,
      // Loads check their content themselves (below); this only reports
      // invalid content that reaches the editor some other way.
      onContentError: ({ error }) => console.error('Editor content check failed:', error),
      editorProps: {
        attributes: { class: 'tiptap-editor', spellcheck: 'true' },
        transformPastedHTML: (html) => clean_pasted_html(html),
        handleDOMEvents: { click: blockLinkActivation, auxclick: blockLinkActivation },
      },
      onUpdate: ({ editor }) => {
        if (unreadableRef.current?.editor === editor) return;
        onEditRef.current?.();
        scheduleReport(editor);
      },
      onSelectionUpdate: ({ editor }) => rememberCaret(editor),
    }),
    [scheduleReport],
  );
  const editor = useEditor(options);

  // Loading runs before the browser can deliver another keystroke, so typing
  // never lands in a document that is about to be replaced.
  useLayoutEffect(() => {
    if (!editor || content === null) return;
    const last = lastReported.current;
    if (last && last.editor === editor && last.doc === content) return;
    const loaded = lastLoaded.current;
    if (loaded && loaded.editor === editor && loaded.content === content) return;
    const blocked = unreadableRef.current;
    if (blocked && blocked.editor === editor && blocked.content === content) return;
    if (!blocked && sameDocument(editor.getJSON() as DocumentNode, content)) return;

    // What was typed into the section shown so far is reported before the
    // section is replaced.
    flushReport();
    leaveSection(editor);
    lastLoaded.current = { editor, content };
    const result = loadSection(editor, content);
    if (result.ok) {
      if (unreadableRef.current) {
        unreadableRef.current = null;
        editor.setEditable(true, false);
        setUnreadable(false);
      }
      const { projectPath, activeEntry } = useAppStore.getState();
      restoreCaret(editor, activeEntry ? sectionKey(projectPath, activeEntry) : null);
      scheduleReport(editor);
      return;
    }
    console.error('Section cannot be shown by the editor:', result.error);
    unreadableRef.current = { editor, content };
    showUnreadableSection(editor, content);
    setUnreadable(true);
    countWords(content, editor.state.doc);
  }, [editor, content, flushReport, scheduleReport]);

  return (
    <ManuscriptEditorContext.Provider value={editor}>
      <UnreadableSectionContext.Provider value={unreadable}>{children}</UnreadableSectionContext.Provider>
    </ManuscriptEditorContext.Provider>
  );
}
