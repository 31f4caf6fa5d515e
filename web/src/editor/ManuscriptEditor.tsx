// The one rich-text editor of the editor screen. It loads the active section's
// document, reports every change of it, asks for the section's word counts
// when the author pauses and cleans pasted HTML.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type MutableRefObject, type ReactNode } from 'react';
import { getText, getTextSerializersFromSchema, useEditor, type Editor, type UseEditorOptions } from '@tiptap/react';
import type { Node as PmNode } from '@tiptap/pm/model';
import { commands } from '../commands/client';
import { useAppStore } from '../store/appStore';
import { entryKey } from '../store/wordCounts';
import type { DocumentNode, WordStats } from '../types';
import { clean_pasted_html } from './cleanPastedHtml';
import { ManuscriptEditorContext, UnreadableSectionContext } from './editorContext';
import { manuscriptExtensions } from './manuscriptExtensions';
import { loadSection, showUnreadableSection } from './sectionLoad';
import { requestWordCount } from './wordCount';
import { afterPaint, afterCountPaint, afterCountsShow, type CancelIdle } from '../common/afterPaint';
import { documentStats } from './documentStats';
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

/** Asks the native side for the counts of `content`, stored under `file`
 *  unless `stale()` says a newer change of that section has come since. */
function askNativeCount(file: string, content: DocumentNode, pmDoc: PmNode, stale: () => boolean = () => false): void {
  const { setWordCount } = useAppStore.getState();
  const plainText = () => getText(pmDoc, { blockSeparator: '\n\n', textSerializers: getTextSerializersFromSchema(pmDoc.type.schema) });
  const store = (key: string, stats: WordStats) => {
    if (!stale()) setWordCount(key, stats);
  };
  void requestWordCount({ file, content, plainText }, commands.getWordCount, store);
}

/** A section's counts on the screen, made by the page itself. */
function showCounts(file: string, pmDoc: PmNode): void {
  useAppStore.getState().setWordCount(file, documentStats(pmDoc));
}

// Equal documents have as many blocks; only then is the whole text compared
// (a long chapter's text is large, and most loads bring another section).
function sameDocument(a: DocumentNode, b: DocumentNode): boolean {
  if ((a.content?.length ?? 0) !== (b.content?.length ?? 0)) return false;
  return JSON.stringify(a) === JSON.stringify(b);
}

/** Takes the work waiting in `slot`, if any, with its timer stopped. */
function takeWaiting<T extends { cancel: CancelIdle }>(slot: MutableRefObject<T | null>): T | null {
  const waiting = slot.current;
  slot.current = null;
  waiting?.cancel();
  return waiting;
}

/** Stands for the store's content while it is what the editor reported. */
const REPORTED = Symbol('reported by the editor');

// Links never open inside the window, not even in a read-only section.
function blockLinkActivation(_view: unknown, event: Event): boolean {
  if (event.target instanceof Element && event.target.closest('a')) event.preventDefault();
  return false;
}

export function ManuscriptEditor({ content: contentProp, onChange, children, flushRef, onEdit }: ManuscriptEditorProps) {
  // What the editor last reported, tied to the editor instance (React may
  // make a second one in development); so are the section last loaded and
  // the one it cannot read, below.
  const lastReported = useRef<{ editor: Editor; doc: DocumentNode } | null>(null);
  // The document the editor itself reported comes back through the store
  // after every change; it needs no loading, so it does not redraw the editor.
  const shownBy = useRef<Editor | null>(null);
  const storeContent = useAppStore((s) => {
    const last = lastReported.current;
    return last !== null && last.editor === shownBy.current && s.activeContent === last.doc ? REPORTED : s.activeContent;
  });
  const content = contentProp === undefined ? storeContent : contentProp;
  const onChangeRef = useRef(onChange);
  const onEditRef = useRef(onEdit);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
    onEditRef.current = onEdit;
  });

  const lastLoaded = useRef<{ editor: Editor; content: DocumentNode } | null>(null);
  const unreadableRef = useRef<{ editor: Editor; content: DocumentNode } | null>(null);
  const [unreadable, setUnreadable] = useState(false);

  // The counts on the screen are the page's own: those of a loaded section
  // once its text is painted, those of a section left or saved at once, and
  // while the author types, once the keys pause (below). The native
  // count of record is asked for once the author pauses (a newer change
  // replaces a request still waiting). A change in another section sends
  // the waiting request first, so every section gets its native count.
  // The figures still to draw belong to the section typed in: until another
  // section is loaded, the editor's document is that section's.
  const pendingShow = useRef<{ file: string; editor: Editor; cancel: CancelIdle } | null>(null);
  const showPendingCounts = useCallback(() => {
    const pending = takeWaiting(pendingShow);
    if (pending && !pending.editor.isDestroyed) showCounts(pending.file, pending.editor.state.doc);
  }, []);
  // While the author types, the figures wait until the keys stop for
  // COUNTS_SHOW_MS. Each drawing of them repaints the panels beside the
  // text, which costs the window more than the letter itself; figures that
  // changed under the author's fingers would not be read anyway.
  const showCountsSoon = useCallback((editor: Editor) => {
    const { activeEntry } = useAppStore.getState();
    if (!activeEntry) return;
    const file = entryKey(activeEntry);
    takeWaiting(pendingShow);
    const pending = { file, editor, cancel: (() => {}) as CancelIdle };
    pendingShow.current = pending;
    pending.cancel = afterCountsShow(() => {
      if (pendingShow.current !== pending) return;
      pendingShow.current = null;
      if (!editor.isDestroyed) showCounts(pending.file, editor.state.doc);
    });
  }, []);
  const pendingCount = useRef<{ file: string; cancel: CancelIdle; send: () => void } | null>(null);
  const changesByFile = useRef(new Map<string, number>());
  const sendPendingCount = useCallback(() => {
    takeWaiting(pendingCount)?.send();
  }, []);
  const loading = useRef(false);
  const countChange = useCallback(
    (doc: DocumentNode, pmDoc: PmNode, showNow: boolean) => {
      const { activeEntry } = useAppStore.getState();
      if (!activeEntry) return;
      const file = entryKey(activeEntry);
      if (showNow) {
        takeWaiting(pendingShow);
        showCounts(file, pmDoc);
      }
      const change = (changesByFile.current.get(file) ?? 0) + 1;
      changesByFile.current.set(file, change);
      if (pendingCount.current?.file === file) pendingCount.current.cancel();
      else sendPendingCount();
      const pending = {
        file,
        cancel: (() => {}) as CancelIdle,
        send: () => askNativeCount(file, doc, pmDoc, () => changesByFile.current.get(file) !== change),
      };
      pendingCount.current = pending;
      pending.cancel = afterCountPaint(() => {
        if (pendingCount.current !== pending) return;
        pendingCount.current = null;
        pending.send();
      });
    },
    [sendPendingCount],
  );

  const reportChange = useCallback(
    (editor: Editor, showNow: boolean) => {
      if (unreadableRef.current?.editor === editor) return;
      const doc = editor.getJSON() as DocumentNode;
      lastReported.current = { editor, doc };
      onChangeRef.current(doc);
      countChange(doc, editor.state.doc, showNow);
    },
    [countChange],
  );

  // A keystroke only changes the editor's own state; exporting the document,
  // telling the screen and asking for the counts wait until the frame with
  // the new letter is painted. Changes that come before then are reported
  // once, with the latest document. A report that follows a load shows the
  // section's counts; a flush (the section is left or saved) draws at once
  // the figures that typing left to draw.
  const pendingReport = useRef<{ editor: Editor; cancel: CancelIdle; afterLoad: boolean } | null>(null);
  const flushReport = useCallback(() => {
    const pending = takeWaiting(pendingReport);
    if (pending && !pending.editor.isDestroyed) reportChange(pending.editor, true);
  }, [reportChange]);
  const scheduleReport = useCallback(
    (editor: Editor, afterLoad: boolean) => {
      if (pendingReport.current?.editor === editor) {
        pendingReport.current.afterLoad ||= afterLoad;
        return;
      }
      flushReport();
      const pending = { editor, cancel: (() => {}) as CancelIdle, afterLoad };
      pendingReport.current = pending;
      const cancel = afterPaint(() => {
        if (pendingReport.current !== pending) return;
        pendingReport.current = null;
        if (!editor.isDestroyed) reportChange(editor, pending.afterLoad);
      });
      pending.cancel = cancel;
    },
    [flushReport, reportChange],
  );
  // What a save or a section left waits for: the change still to report
  // and the figures still to draw.
  const flushAll = useCallback(() => {
    flushReport();
    showPendingCounts();
  }, [flushReport, showPendingCounts]);
  useLayoutEffect(() => {
    if (!flushRef) return;
    flushRef.current = flushAll;
    return () => {
      flushAll();
      if (flushRef.current === flushAll) flushRef.current = null;
    };
  }, [flushRef, flushAll]);
  // Nothing typed is lost when the screen goes away before an idle moment.
  useEffect(() => () => flushAll(), [flushAll]);
  // A screen that goes away leaves no count request behind (declared after
  // the flush above, so that it also drops what that flush asked for).
  useEffect(
    () => () => {
      takeWaiting(pendingCount);
    },
    [],
  );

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
        // A load counts the whole section, which waits until its text is
        // on the screen (the report after the load).
        if (!loading.current) showCountsSoon(editor);
        scheduleReport(editor, loading.current);
      },
      onSelectionUpdate: ({ editor }) => rememberCaret(editor),
    }),
    [scheduleReport, showCountsSoon],
  );
  const editor = useEditor(options);
  shownBy.current = editor;

  // Loading runs before the browser can deliver another keystroke, so typing
  // never lands in a document that is about to be replaced.
  useLayoutEffect(() => {
    if (!editor || content === null || content === REPORTED) return;
    const last = lastReported.current;
    if (last && last.editor === editor && last.doc === content) return;
    const loaded = lastLoaded.current;
    if (loaded && loaded.editor === editor && loaded.content === content) return;
    const blocked = unreadableRef.current;
    if (blocked && blocked.editor === editor && blocked.content === content) return;
    if (!blocked && sameDocument(editor.getJSON() as DocumentNode, content)) return;

    // What was typed into the section shown so far is reported before the
    // section is replaced.
    flushAll();
    leaveSection(editor);
    lastLoaded.current = { editor, content };
    loading.current = true;
    let result: ReturnType<typeof loadSection>;
    try {
      result = loadSection(editor, content);
    } finally {
      loading.current = false;
    }
    if (result.ok) {
      if (unreadableRef.current) {
        unreadableRef.current = null;
        editor.setEditable(true, false);
        setUnreadable(false);
      }
      const { projectPath, activeEntry } = useAppStore.getState();
      restoreCaret(editor, activeEntry ? sectionKey(projectPath, activeEntry) : null);
      scheduleReport(editor, true);
      return;
    }
    console.error('Section cannot be shown by the editor:', result.error);
    unreadableRef.current = { editor, content };
    showUnreadableSection(editor, content);
    setUnreadable(true);
    const { activeEntry } = useAppStore.getState();
    if (activeEntry) askNativeCount(entryKey(activeEntry), content, editor.state.doc);
  }, [editor, content, flushAll, scheduleReport]);

  return (
    <ManuscriptEditorContext.Provider value={editor}>
      <UnreadableSectionContext.Provider value={unreadable}>{children}</UnreadableSectionContext.Provider>
    </ManuscriptEditorContext.Provider>
  );
}
