// The editable text in a centred column, or a hint while no section is open.
// Hiding the text does not clear the editor.
import { EditorContent } from '@tiptap/react';
import { ReadOnlyNotice } from '../common/ReadOnlyNotice';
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
        {unreadable && <ReadOnlyNotice className="mb-6">{UNREADABLE_SECTION_MESSAGE}</ReadOnlyNotice>}
        {editor && <EditorContent editor={editor} />}
      </div>
    </div>
  );
}
