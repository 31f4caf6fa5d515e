// The editable text in a centred column, or a hint while no section is open.
// Hiding the text does not clear the editor.
import { EditorContent } from '@tiptap/react';
import { TriangleAlert } from 'lucide-react';
import { useAppStore } from '../store/appStore';
import { useManuscriptEditor, useUnreadableSection } from './editorContext';

export const UNREADABLE_SECTION_MESSAGE =
  'This section contains content that this editor cannot show. It is shown read-only as plain text ' +
  'and is not saved, so its file stays as it is.';

export function EditorPane() {
  const editor = useManuscriptEditor();
  const unreadable = useUnreadableSection();
  const hasContent = useAppStore((s) => s.activeContent !== null);

  return (
    <div className="h-full" data-section-state={unreadable ? 'unreadable' : 'editable'}>
      {!hasContent && <div className="flex h-full items-center justify-center text-korvi-700">Select a chapter to start editing</div>}
      <div className={hasContent ? 'mx-auto max-w-3xl px-8 py-12' : 'hidden'}>
        {unreadable && (
          <p
            role="status"
            className="mb-6 flex items-start gap-2 rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900"
          >
            <TriangleAlert className="mt-0.5 h-4 w-4 shrink-0" />
            {UNREADABLE_SECTION_MESSAGE}
          </p>
        )}
        {editor && <EditorContent editor={editor} />}
      </div>
    </div>
  );
}
