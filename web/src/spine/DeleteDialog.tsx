// Asks before a spine entry and its file are removed.
import { Modal } from '../common/Modal';

interface DeleteDialogProps {
  title: string;
  busy: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

export function DeleteDialog({ title, busy, onConfirm, onCancel }: DeleteDialogProps) {
  const heading = `Delete "${title}"?`;
  return (
    <Modal label={heading}>
      <h2 className="mb-2 text-base font-semibold break-words text-korvi-900">{heading}</h2>
      <p className="text-sm text-korvi-700">
        This will permanently remove the file and its contents. This cannot be undone.
      </p>
      <div className="mt-4 flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          disabled={busy}
          className="rounded-md px-3 py-1.5 text-sm text-korvi-700 hover:bg-korvi-100 disabled:opacity-50"
        >
          Cancel
        </button>
        <button
          type="button"
          onClick={onConfirm}
          disabled={busy}
          className="rounded-md bg-red-600 px-3 py-1.5 text-sm text-white hover:bg-red-700 disabled:cursor-not-allowed disabled:opacity-50"
        >
          Delete
        </button>
      </div>
    </Modal>
  );
}
