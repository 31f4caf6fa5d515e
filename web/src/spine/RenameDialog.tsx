// Edits the title of one spine entry.
import { useState } from 'react';
import { Modal } from '../common/Modal';

interface RenameDialogProps {
  initialTitle: string;
  busy: boolean;
  /** Called with the text as typed; the caller trims it and decides. */
  onCommit: (title: string) => void;
  onCancel: () => void;
}

export function RenameDialog({ initialTitle, busy, onCommit, onCancel }: RenameDialogProps) {
  const [title, setTitle] = useState(initialTitle);
  const blank = title.trim() === '';
  return (
    <Modal label="Rename">
      <h2 className="mb-3 text-base font-semibold text-korvi-900">Rename</h2>
      <input
        autoFocus
        aria-label="Title"
        value={title}
        onChange={(e) => setTitle(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            if (!busy) onCommit(title);
          } else if (e.key === 'Escape') {
            e.preventDefault();
            onCancel();
          }
        }}
        className="w-full rounded-md border border-korvi-200 px-3 py-2 text-sm focus:border-korvi-500 focus:ring-1 focus:ring-korvi-500 focus:outline-none"
      />
      <div className="mt-4 flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-md px-3 py-1.5 text-sm text-korvi-700 hover:bg-korvi-100"
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={blank || busy}
          onClick={() => onCommit(title)}
          className="rounded-md bg-korvi-800 px-3 py-1.5 text-sm text-korvi-50 hover:bg-korvi-900 disabled:cursor-not-allowed disabled:opacity-50"
        >
          Rename
        </button>
      </div>
    </Modal>
  );
}
