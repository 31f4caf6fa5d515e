// The screen of an open project: header and toolbar, the spine, the editing
// column and the side panels, focus mode, and the snippet library and
// export dialogs. It decides which entry the editor shows and when it is
// saved (see editSession.ts).
import { useCallback, useEffect, useRef, useState, type ComponentProps, type MutableRefObject } from 'react';
import { AiToolsPanel } from '../ai/AiToolsPanel';
import { commands } from '../commands/client';
import { errorText } from '../common/errorText';
import { DialogBoundary, ErrorBoundary, RegionFailure } from '../common/ErrorBoundary';
import { EditorHeader } from '../editor/EditorHeader';
import { FormatToolbar } from '../editor/FormatToolbar';
import { EditorPane, ManuscriptEditor } from '../editor/ManuscriptEditor';
import { ExportDialog } from '../export/ExportDialog';
import { InspectorPanel } from '../inspector/InspectorPanel';
import { onWindowCloseRequested } from '../app/closeRequests';
import { SnippetLibraryDialog } from '../snippets/SnippetLibraryDialog';
import { SpineSidebar } from '../spine/SpineSidebar';
import { StoryBiblePanel } from '../story-bible/StoryBiblePanel';
import { useAppStore } from '../store/appStore';
import type { DocumentNode, MatterType, SpineEntry } from '../types';
import { countBook } from '../store/countBook';
import { setSpellCheckLanguage } from '../shell/spellCheck';
import { holdKeysWhileOpening } from '../editor/typeAhead';
import { EditSession } from './editSession';
import { SaveNote, ScreenFailure } from './EditorFailure';
import { FocusHint } from './FocusHint';
import { PanelRow, type PanelRaise } from './PanelRow';
import { saveBeforeLeaving } from './saveBeforeLeaving';
import { UnsavedChangesDialog } from './UnsavedChangesDialog';

/** A step that writes the unsaved edits first: leaving the project,
 *  exporting, or opening another entry. */
type SavingStep = 'leave' | 'export' | { open: SpineEntry };

const PROCEED_LABELS = { leave: 'Leave anyway', export: 'Export anyway', open: 'Open anyway' } as const;
const proceedLabel = (step: SavingStep) => PROCEED_LABELS[typeof step === 'string' ? step : 'open'];

/** A save before a switch, an export or leaving failed: the step stops. */
function reportSaveFailure(error: unknown): void {
  console.error('Failed to save chapter:', error);
}

/** The spine with the open section marked. It follows the open section on
 *  its own, so that opening another one does not redraw the whole screen. */
function ActiveSpine(props: Omit<ComponentProps<typeof SpineSidebar>, 'activeFile'>) {
  const activeFile = useAppStore((s) => s.activeEntry?.file ?? null);
  return <SpineSidebar {...props} activeFile={activeFile} />;
}

/**
 * The editor screen. The edit session lives here, outside the screen's own
 * error boundary: when anything on the screen fails, the text the editor
 * last held is still written (the editor hands it over as it goes), and the
 * autosave and the save on closing the window go on.
 */
export function EditorView() {
  // One session for the life of the screen; its timers die with it.
  const flushRef = useRef<(() => void) | null>(null);
  const [session] = useState(() => {
    const created = new EditSession();
    created.flushEditor = () => flushRef.current?.();
    return created;
  });
  useEffect(() => {
    session.attach();
    return () => session.dispose();
  }, [session]);

  // Closing the window writes what has not been saved yet (the section and
  // any detail still being edited in the inspector).
  useEffect(
    () =>
      onWindowCloseRequested(async () => {
        const error = await saveBeforeLeaving(() => session.saveFirst());
        if (error !== null) reportSaveFailure(error);
      }),
    [session],
  );

  const saveNow = useCallback(() => session.saveFirst().catch(reportSaveFailure), [session]);
  return (
    <ErrorBoundary
      name="The editor screen"
      onError={saveNow}
      fallback={(retry) => <ScreenFailure onRetry={retry} saveFirst={() => session.saveFirst()} />}
    >
      <EditorScreen session={session} flushRef={flushRef} saveNow={saveNow} />
    </ErrorBoundary>
  );
}

interface EditorScreenProps {
  session: EditSession;
  flushRef: MutableRefObject<(() => void) | null>;
  /** Writes the open section at once (when a part of the screen failed). */
  saveNow: () => void;
}

function EditorScreen({ session, flushRef, saveNow }: EditorScreenProps) {
  const manifest = useAppStore((s) => s.manifest);
  const sidebarOpen = useAppStore((s) => s.sidebarOpen);
  const inspectorOpen = useAppStore((s) => s.inspectorOpen);
  const storyBibleOpen = useAppStore((s) => s.storyBibleOpen);
  const aiToolsOpen = useAppStore((s) => s.aiToolsOpen);
  const focusMode = useAppStore((s) => s.focusMode);
  const commentsVisible = useAppStore((s) => s.commentsVisible);

  const [snippetTarget, setSnippetTarget] = useState<MatterType | null>(null);
  const [exportOpen, setExportOpen] = useState(false);
  // The chosen panels that the window has no room for just now.
  const [withoutRoom, setWithoutRoom] = useState<readonly string[]>([]);
  // The author asked to see a chosen panel that waits for room.
  const [raised, setRaised] = useState<PanelRaise | null>(null);
  const showWaitingPanel = useCallback((id: string) => setRaised((last) => ({ id, seq: (last?.seq ?? 0) + 1 })), []);
  // The last changes could not be saved when the author wanted to leave,
  // export or open another entry: the question that is asked, with the reason.
  const [unsaved, setUnsaved] = useState<{ error: string; action: SavingStep } | null>(null);

  // Every way of opening another entry (the spine, a new page, an insert)
  // asks, when the edits could not be saved, whether to stay or open it anyway.
  // Keys typed while it opens go into it once it is shown.
  const select = useCallback(
    async (entry: SpineEntry, discardUnsaved = false) => {
      const opened = holdKeysWhileOpening();
      let shown = false;
      try {
        shown = await session.select(entry, { discardUnsaved });
      } catch (error) {
        reportSaveFailure(error);
        setUnsaved({ error: errorText(error), action: { open: entry } });
      } finally {
        opened(shown);
      }
    },
    [session],
  );
  const onSelect = useCallback((entry: SpineEntry) => select(entry), [select]);

  const onChange = useCallback((doc: DocumentNode) => session.change(doc), [session]);
  const onEdit = useCallback(() => session.edited(), [session]);
  const holdSaves = useCallback((file: string) => session.hold(file), [session]);

  // Whenever a new manifest arrives and nothing is shown yet, show the
  // first entry of the spine (the store is read now, not at the last render).
  useEffect(() => {
    if (!manifest || manifest.spine.length === 0) return;
    if (useAppStore.getState().activeEntry !== null) return;
    void select(manifest.spine[0]);
  }, [manifest, select]);

  // The book's word total covers every section from the start: the sections
  // not counted yet are counted in the background.
  const projectPath = useAppStore((s) => s.projectPath);
  const spine = manifest?.spine;
  useEffect(() => {
    if (!projectPath || !spine || spine.length === 0) return;
    let cancelled = false;
    void countBook(projectPath, spine, commands, useAppStore, () => cancelled);
    return () => {
      cancelled = true;
    };
  }, [projectPath, spine]);

  // Spelling is checked in the book's language.
  const language = manifest?.language;
  useEffect(() => {
    setSpellCheckLanguage(language || 'en');
  }, [language]);

  // Ctrl+S (Cmd+S) writes the open section at once.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
      if (event.key !== 's' && event.key !== 'S') return;
      event.preventDefault();
      session.saveFirst().catch((error: unknown) => reportSaveFailure(error));
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [session]);

  // Escape leaves focus mode.
  useEffect(() => {
    if (!focusMode) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') useAppStore.getState().toggleFocusMode();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [focusMode]);

  const proceed = useCallback(
    (action: SavingStep) => {
      setUnsaved(null);
      if (action === 'export') setExportOpen(true);
      else if (action === 'leave') useAppStore.getState().closeProject();
      else void select(action.open, true);
    },
    [select],
  );

  // Export and Back write everything first; when that fails the author is
  // told and chooses to stay or to go on without the last changes.
  const saveThen = useCallback(
    async (action: 'leave' | 'export') => {
      const error = await saveBeforeLeaving(() => session.saveFirst());
      if (error === null) proceed(action);
      else {
        reportSaveFailure(error);
        setUnsaved({ error, action });
      }
    },
    [session, proceed],
  );
  const onExport = useCallback(() => saveThen('export'), [saveThen]);
  const onLeave = useCallback(() => saveThen('leave'), [saveThen]);

  const onInserted = useCallback(
    async (entry: SpineEntry) => {
      const { projectPath, setManifest } = useAppStore.getState();
      if (!projectPath) return;
      try {
        setManifest(await commands.openProject(projectPath));
      } catch (error) {
        console.error('Failed to reload project after snippet insert:', error);
        return;
      }
      await select(entry);
    },
    [select],
  );

  if (!manifest) return null;

  const rootClasses = ['flex h-full min-h-0 flex-col', commentsVisible ? '' : 'hide-comments', focusMode ? 'focus-mode' : '']
    .filter(Boolean)
    .join(' ');

  return (
    <ManuscriptEditor onChange={onChange} onEdit={onEdit} flushRef={flushRef}>
      <div className={rootClasses} data-testid="editor-view">
        {focusMode ? (
          <FocusHint />
        ) : (
          <>
            <ErrorBoundary name="The top bar">
              <EditorHeader
                onExport={() => void onExport()}
                onLeave={() => void onLeave()}
                panelsWithoutRoom={withoutRoom}
                onShowWaitingPanel={showWaitingPanel}
              />
            </ErrorBoundary>
            <ErrorBoundary name="The formatting toolbar">
              <FormatToolbar />
            </ErrorBoundary>
          </>
        )}
        <PanelRow
          onWithoutRoom={setWithoutRoom}
          raise={raised}
          panels={[
            {
              id: 'spine',
              side: 'left',
              widthRem: 16,
              open: !focusMode && sidebarOpen,
              element: (
                <ErrorBoundary name="Spine">
                  <ActiveSpine spine={manifest.spine} onSelect={onSelect} onOpenSnippets={setSnippetTarget} holdSaves={holdSaves} />
                </ErrorBoundary>
              ),
            },
            {
              id: 'inspector',
              side: 'right',
              widthRem: 16,
              open: !focusMode && inspectorOpen,
              element: (
                <ErrorBoundary name="Inspector">
                  <InspectorPanel />
                </ErrorBoundary>
              ),
            },
            {
              id: 'story-bible',
              side: 'right',
              widthRem: 20,
              open: !focusMode && storyBibleOpen,
              element: (
                <div className="flex w-80 shrink-0 flex-col border-l border-korvi-200 bg-korvi-50">
                  <ErrorBoundary name="Story Bible">
                    <StoryBiblePanel />
                  </ErrorBoundary>
                </div>
              ),
            },
            {
              id: 'ai-tools',
              side: 'right',
              widthRem: 20,
              open: !focusMode && aiToolsOpen,
              element: (
                <ErrorBoundary name="AI Tools">
                  <AiToolsPanel />
                </ErrorBoundary>
              ),
            },
          ]}
        >
          <main className={`min-w-0 flex-1 overflow-y-auto ${focusMode ? 'bg-korvi-950' : 'bg-white'}`}>
            <ErrorBoundary
              name="The manuscript"
              onError={saveNow}
              fallback={(retry) => (
                <RegionFailure name="The manuscript" onRetry={retry}>
                  <SaveNote />
                </RegionFailure>
              )}
            >
              <EditorPane />
            </ErrorBoundary>
          </main>
        </PanelRow>
        {snippetTarget !== null && (
          <DialogBoundary name="Snippet Library" onClose={() => setSnippetTarget(null)}>
            <SnippetLibraryDialog
              target={snippetTarget}
              onClose={() => setSnippetTarget(null)}
              onInserted={(entry) => void onInserted(entry)}
            />
          </DialogBoundary>
        )}
        {exportOpen && (
          <DialogBoundary name="Export" onClose={() => setExportOpen(false)}>
            <ExportDialog onClose={() => setExportOpen(false)} />
          </DialogBoundary>
        )}
        {unsaved && (
          <DialogBoundary name="Changes not saved" onClose={() => setUnsaved(null)}>
            <UnsavedChangesDialog
              error={unsaved.error}
              proceedLabel={proceedLabel(unsaved.action)}
              onStay={() => setUnsaved(null)}
              onProceed={() => proceed(unsaved.action)}
            />
          </DialogBoundary>
        )}
      </div>
    </ManuscriptEditor>
  );
}
