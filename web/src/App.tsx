// The root: the library or the open project's editor screen, and the
// update notice, which arrives in its own script file.
import { lazy, Suspense, useEffect } from 'react';
import { afterPaint } from './common/afterPaint';
import { LIBRARY_PAINTED, whenPainted } from './app/paintMark';
import { ErrorBoundary, RegionFailure } from './common/ErrorBoundary';
import { LibraryView } from './library/LibraryView';
import { useAppStore } from './store/appStore';

const UpdateNotification = lazy(() => import('./update/UpdateNotification'));
// The editor screen (with the editor library, the larger part of the page's
// code) is loaded only when a project opens, so start-up reads less.
const loadEditorView = () => import('./editor-view/EditorView');
const EditorView = lazy(() => loadEditorView().then((m) => ({ default: m.EditorView })));

export default function App() {
  const view = useAppStore((s) => s.view);
  // Once the library's books are on the screen, the editor's code is fetched
  // in a quiet moment, so that opening a project does not wait for it and
  // reading it does not hold back a long list.
  useEffect(() => {
    let cancel: (() => void) | null = null;
    let gone = false;
    void whenPainted(LIBRARY_PAINTED).then(() => {
      if (!gone) cancel = afterPaint(() => void loadEditorView());
    });
    return () => {
      gone = true;
      cancel?.();
    };
  }, []);
  return (
    <div className="flex h-screen w-screen flex-col overflow-hidden bg-korvi-50">
      {view === 'library' ? (
        <ErrorBoundary name="The library" key="library">
          <LibraryView />
        </ErrorBoundary>
      ) : (
        // The screen keeps its own boundary inside, which writes the open
        // section; this one only meets a screen whose code failed to load.
        <ErrorBoundary
          name="The editor screen"
          key="editor"
          fallback={(retry) => (
            <RegionFailure name="The editor screen" onRetry={retry}>
              <button type="button" className="underline" onClick={() => useAppStore.getState().closeProject()}>
                Back to Library
              </button>
            </RegionFailure>
          )}
        >
          <Suspense fallback={null}>
            <EditorView />
          </Suspense>
        </ErrorBoundary>
      )}
      <ErrorBoundary
        name="The update notice"
        fallback={(retry) => (
          <div className="fixed right-4 bottom-4 z-[100] rounded-lg border border-korvi-200 bg-white shadow-lg">
            <RegionFailure name="The update notice" onRetry={retry} />
          </div>
        )}
      >
        <Suspense fallback={null}>
          <UpdateNotification />
        </Suspense>
      </ErrorBoundary>
    </div>
  );
}
