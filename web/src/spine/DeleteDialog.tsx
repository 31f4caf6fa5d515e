// Asks before a spine entry and its file are removed.
import { ConfirmDialog } from '../common/ConfirmDialog';

interface DeleteDialogProps {
  title: string;
  busy: boolean;
  error: string;
  onConfirm: () => void;
  onCancel: () => void;
}

export function DeleteDialog({ title, ...rest }: DeleteDialogProps) {
  return (
    <ConfirmDialog
      heading={`Delete "${title}"?`}
      text="This will permanently remove the file and its contents. This cannot be undone."
      confirmLabel="Delete"
      {...rest}
    />
  );
}
