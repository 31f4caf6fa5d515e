// Asks before something is removed for good: a question, what it means,
// and the buttons "Cancel" and the red confirming one.
import { Dialog, DialogButton, DialogError, DialogFooter, DialogTitle } from './Dialog';

interface ConfirmDialogProps {
  heading: string;
  text: string;
  confirmLabel: string;
  /** The button that keeps things as they are (and has the focus). */
  cancelLabel?: string;
  /** The confirmed step is running: both buttons wait. */
  busy: boolean;
  /** Why the confirmed step failed; empty when it did not. */
  error: string;
  onConfirm: () => void;
  onCancel: () => void;
  /** Where the focus goes when the question closes (see `Dialog`). */
  returnFocus?: () => HTMLElement | null | undefined;
}

export function ConfirmDialog({
  heading,
  text,
  confirmLabel,
  cancelLabel = 'Cancel',
  busy,
  error,
  onConfirm,
  onCancel,
  returnFocus,
}: ConfirmDialogProps) {
  return (
    <Dialog label={heading} onClose={onCancel} returnFocus={returnFocus} className="w-80 p-5">
      <DialogTitle className="mb-2">{heading}</DialogTitle>
      <p className="text-sm text-korvi-700">{text}</p>
      <DialogError>{error}</DialogError>
      <DialogFooter className="mt-4">
        <DialogButton onClick={onCancel} disabled={busy} autoFocus data-autofocus="">
          {cancelLabel}
        </DialogButton>
        <DialogButton tone="danger" onClick={onConfirm} disabled={busy}>
          {confirmLabel}
        </DialogButton>
      </DialogFooter>
    </Dialog>
  );
}
