// The root: the library or the open project's editor screen, and the
// update notice, which arrives in its own script file.
import { lazy, Suspense } from 'react';
import { ErrorBoundary } from './common/ErrorBoundary';
import { EditorView } from './editor-view/EditorView';
import { LibraryView } from './library/LibraryView';
import { useAppStore } from './store/appStore';

const UpdateNotification = lazy(() => import('./update/UpdateNotification'));

export default function App() {
  const view = useAppStore((s) => s.view);
  return (
    <div className="flex h-screen w-screen flex-col overflow-hidden bg-korvi-50">
      {view === 'library' ? <LibraryView /> : <EditorView />}
      <ErrorBoundary name="Update notification" fallback={null}>
        <Suspense fallback={null}>
          <UpdateNotification />
        </Suspense>
      </ErrorBoundary>
    </div>
  );
}
