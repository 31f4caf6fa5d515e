// What the editor screen shows when a part of it has failed: where the
// author's text stands, and the ways on (try again, back to the library).
import { useState } from 'react';
import { useAppStore } from '../store/appStore';
import { saveBeforeLeaving } from './saveBeforeLeaving';
import { UnsavedChangesDialog } from './UnsavedChangesDialog';

/** Whether the open section's text has reached the disk. */
export function SaveNote() {
  const isDirty = useAppStore((s) => s.isDirty);
  const saveError = useAppStore((s) => s.saveError);
  const text = !isDirty
    ? 'Your text is saved.'
    : saveError !== null
      ? `Your latest changes are not saved yet (${saveError}); saving is tried again.`
      : 'Saving your latest changes...';
  return (
    <p className="text-korvi-700" aria-live="polite" data-testid="save-note">
      {text}
    </p>
  );
}

const BUTTON = 'rounded-md border border-korvi-300 bg-white px-3 py-1.5 text-sm font-medium text-korvi-800 hover:bg-korvi-100';

export function ScreenFailure({ onRetry, saveFirst }: { onRetry: () => void; saveFirst: () => Promise<void> }) {
  // Why the text could not be saved when the author wanted to leave.
  const [unsaved, setUnsaved] = useState<string | null>(null);
  const leave = async () => {
    const error = await saveBeforeLeaving(saveFirst);
    if (error === null) useAppStore.getState().closeProject();
    else setUnsaved(error);
  };
  return (
    <div role="alert" className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center text-sm">
      <p className="text-base font-medium text-red-700">The editor screen could not be shown.</p>
      <SaveNote />
      <div className="flex gap-2">
        <button type="button" className={BUTTON} onClick={onRetry}>
          Try again
        </button>
        <button type="button" className={BUTTON} onClick={() => void leave()}>
          Back to Library
        </button>
      </div>
      {unsaved !== null && (
        <UnsavedChangesDialog
          error={unsaved}
          proceedLabel="Leave anyway"
          onStay={() => setUnsaved(null)}
          onProceed={() => useAppStore.getState().closeProject()}
        />
      )}
    </div>
  );
}
