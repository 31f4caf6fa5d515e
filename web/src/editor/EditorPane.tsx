// The editable text in a centred column, or a hint while no section is open.
// Hiding the text does not clear the editor.
import { EditorContent } from '@tiptap/react';
import { TriangleAlert, X } from 'lucide-react';
import { ReadOnlyNotice } from '../common/ReadOnlyNotice';
import { useAppStore } from '../store/appStore';
import { useManuscriptEditor, useUnreadableSection } from './editorContext';

export const UNREADABLE_SECTION_MESSAGE =
  'This section contains content that this editor cannot show. It is shown read-only as plain text ' +
  'and is not saved, so its file stays as it is.';

/** Why the section the author asked for did not open, above the text that
 *  stays shown; the spine and everything else keep working. */
function LoadFailure({ error }: { error: string }) {
  return (
    <div role="alert" className="mb-6 flex items-start gap-2 rounded-md border border-red-200 bg-red-50 px-3 py-2 text-sm text-red-800">
      <TriangleAlert className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
      <span className="min-w-0 flex-1 [overflow-wrap:anywhere]">{error}</span>
      <button
        type="button"
        aria-label="Dismiss"
        title="Dismiss"
        onClick={() => useAppStore.getState().setLoadError(null)}
        className="shrink-0 rounded p-0.5 text-red-700 hover:bg-red-100"
      >
        <X className="h-4 w-4" aria-hidden="true" />
      </button>
    </div>
  );
}

export function EditorPane() {
  const editor = useManuscriptEditor();
  const unreadable = useUnreadableSection();
  const hasContent = useAppStore((s) => s.activeContent !== null);
  const loadError = useAppStore((s) => s.loadError);

  // The hint is centred in the whole column; the text only grows it. A box of
  // the column's height that the text overflows would be painted again whole,
  // down to the bottom of the window, at every key typed.
  return (
    <div className={hasContent ? 'min-h-full' : 'h-full'} data-section-state={unreadable ? 'unreadable' : 'editable'}>
      {!hasContent && (
        <div className="flex h-full flex-col items-center justify-center gap-4 px-8 text-korvi-700">
          {loadError !== null && <LoadFailure error={loadError} />}
          Select a chapter to start editing
        </div>
      )}
      <div className={hasContent ? 'mx-auto max-w-3xl px-8 py-12' : 'hidden'}>
        {hasContent && loadError !== null && <LoadFailure error={loadError} />}
        {unreadable && <ReadOnlyNotice className="mb-6">{UNREADABLE_SECTION_MESSAGE}</ReadOnlyNotice>}
        {editor && <EditorContent editor={editor} />}
      </div>
    </div>
  );
}
