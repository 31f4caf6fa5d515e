// The root: the library or the open project's editor screen, and the
// update notice, which arrives in its own script file.
import { lazy, Suspense, useEffect } from 'react';
import { afterPaint } from './editor/afterPaint';
import { LIBRARY_PAINTED, whenPainted } from './app/paintMark';
import { ErrorBoundary } from './common/ErrorBoundary';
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
  // The static first frame of index.html has been drawn over; it goes.
  useEffect(() => document.getElementById('first-frame')?.remove(), []);
  return (
    <div className="flex h-screen w-screen flex-col overflow-hidden bg-korvi-50">
      {view === 'library' ? (
        <LibraryView />
      ) : (
        <Suspense fallback={null}>
          <EditorView />
        </Suspense>
      )}
      <ErrorBoundary name="Update notification" fallback={null}>
        <Suspense fallback={null}>
          <UpdateNotification />
        </Suspense>
      </ErrorBoundary>
    </div>
  );
}
