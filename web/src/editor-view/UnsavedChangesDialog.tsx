// Asked when the last changes could not be saved and the author wants to
// leave the project, export or open another section: stay (the save is tried
// again meanwhile) or go on without them.
import { Dialog, DialogButton, DialogFooter, DialogTitle } from '../common/Dialog';

interface UnsavedChangesDialogProps {
  /** Why the save failed, as the native side said it. */
  error: string;
  /** The label of the button that goes on anyway. */
  proceedLabel: string;
  onStay: () => void;
  onProceed: () => void;
}

export function UnsavedChangesDialog({ error, proceedLabel, onStay, onProceed }: UnsavedChangesDialogProps) {
  return (
    <Dialog label="Changes not saved" onClose={onStay} className="w-96 p-5">
      <DialogTitle className="mb-2">Changes not saved</DialogTitle>
      <p className="text-sm text-korvi-700">The last changes could not be saved:</p>
      <p
        className="mt-1 max-h-32 overflow-y-auto text-sm whitespace-pre-wrap [overflow-wrap:anywhere] text-red-700"
        data-testid="unsaved-error"
      >
        {error}
      </p>
      <DialogFooter className="mt-4">
        <DialogButton tone="primary" onClick={onStay} autoFocus data-autofocus="">
          Stay
        </DialogButton>
        <DialogButton tone="danger" onClick={onProceed}>
          {proceedLabel}
        </DialogButton>
      </DialogFooter>
    </Dialog>
  );
}
