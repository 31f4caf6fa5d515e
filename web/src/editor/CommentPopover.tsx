// The small box that adds, shows, changes or removes an inline comment.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { MessageSquarePlus, Trash2, X } from 'lucide-react';
import { useAppStore } from '../store/appStore';
import { useManuscriptEditor } from './editorContext';

export type CommentPopoverMode = 'add' | 'view';

export interface CommentPopoverProps {
  mode: CommentPopoverMode;
  onClose: () => void;
}

export function CommentPopover({ mode, onClose: close }: CommentPopoverProps) {
  const editor = useManuscriptEditor();
  // The comment belongs to the text under the popover: when another section
  // is shown there, the popover closes without attaching anything.
  const entry = useAppStore((s) => s.activeEntry);
  const openedOn = useRef(entry);
  const closeRef = useRef(close);
  closeRef.current = close;
  useEffect(() => {
    if (entry !== openedOn.current) closeRef.current();
  }, [entry]);
  // Closing gives the keyboard back to the text at once: the editor's own
  // focus command waits a frame, which on a busy machine can come after the
  // popover has been opened again, and would take the keys from its field.
  const onClose = () => {
    close();
    if (editor && !editor.isDestroyed) editor.view.focus();
  };
  const [text, setText] = useState<string>(() => {
    if (mode !== 'view' || !editor) return '';
    const existing: unknown = editor.getAttributes('inlineComment').commentText;
    return typeof existing === 'string' ? existing : '';
  });
  const trimmed = text.trim();

  // The keyboard goes to the note, in both modes: an existing note's text is
  // selected, so typing replaces it and Ctrl+A stays inside the field instead
  // of selecting (and then replacing) the manuscript.
  const field = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    field.current?.focus();
    field.current?.select();
  }, []);

  // "Add" sets a comment on the selection; "Update" and "Remove" act on the
  // whole comment around the cursor, not only on what happens to be selected.
  const save = () => {
    if (!editor || trimmed === '') return;
    if (mode === 'add') editor.commands.setComment(trimmed);
    else editor.commands.updateComment(trimmed);
    onClose();
  };
  const remove = () => {
    if (!editor) return;
    editor.commands.removeComment();
    onClose();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      save();
    }
  };
  // Escape closes wherever the focus is inside the popover.
  const onPopoverKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Escape' || event.defaultPrevented) return;
    event.preventDefault();
    event.stopPropagation();
    onClose();
  };

  return (
    <div
      role="dialog"
      aria-label={mode === 'add' ? 'Add Comment' : 'Comment'}
      onKeyDown={onPopoverKeyDown}
      className="absolute left-1/2 top-full z-50 mt-2 w-72 -translate-x-1/2 rounded-lg border border-korvi-200 bg-white p-3 shadow-lg"
    >
      <div className="mb-2 flex items-center justify-between">
        <div className="flex items-center gap-1.5 text-sm font-medium text-korvi-900">
          <MessageSquarePlus className="h-4 w-4 text-korvi-600" />
          {mode === 'add' ? 'Add Comment' : 'Comment'}
        </div>
        <button
          type="button"
          title="Close"
          aria-label="Close"
          onClick={onClose}
          className="rounded p-0.5 text-korvi-600 hover:bg-korvi-100"
        >
          <X className="h-4 w-4" />
        </button>
      </div>
      <textarea
        rows={3}
        value={text}
        placeholder="Write your note here..."
        ref={field}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        className="w-full resize-none rounded-md border border-korvi-200 px-2 py-1.5 text-sm text-korvi-900 focus:border-korvi-500 focus:outline-none focus:ring-1 focus:ring-korvi-500"
      />
      <div className="mt-2 flex items-center justify-between">
        <div>
          {mode === 'view' && (
            <button
              type="button"
              onClick={remove}
              className="flex items-center gap-1 rounded px-2 py-1 text-xs text-red-600 hover:bg-red-50"
            >
              <Trash2 className="h-3.5 w-3.5" />
              Remove
            </button>
          )}
        </div>
        <div className="flex gap-2">
          <button type="button" onClick={onClose} className="rounded px-2.5 py-1 text-xs text-korvi-700 hover:bg-korvi-100">
            Cancel
          </button>
          <button
            type="button"
            disabled={trimmed === ''}
            onClick={save}
            className="rounded bg-korvi-800 px-2.5 py-1 text-xs text-korvi-50 hover:bg-korvi-900 disabled:cursor-not-allowed disabled:opacity-40"
          >
            {mode === 'add' ? 'Add' : 'Update'}
          </button>
        </div>
      </div>
    </div>
  );
}
