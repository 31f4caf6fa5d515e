// Escape in a dialog that holds what the author typed: one key must never
// throw that away, so Escape asks first. The question's focused button
// keeps the text, so a second Escape or Enter keeps it too.
import { useState, type ReactNode } from 'react';
import { ConfirmDialog } from './ConfirmDialog';

interface DiscardQuestion {
  /** The dialog's Escape: closes at once while nothing was changed. */
  onEscape: () => void;
  /** The question while it is asked; render it inside the dialog. */
  question: ReactNode;
}

/** `unsaved` is asked at Escape only, so a costly comparison does not run
 *  on every keystroke. */
export function useDiscardQuestion(unsaved: () => boolean, discard: () => void): DiscardQuestion {
  const [asking, setAsking] = useState(false);
  return {
    onEscape: () => (unsaved() ? setAsking(true) : discard()),
    question: asking ? (
      <ConfirmDialog
        heading="Discard changes?"
        text="What you typed in this dialog has not been saved and will be lost."
        confirmLabel="Discard"
        cancelLabel="Keep Editing"
        busy={false}
        error=""
        onConfirm={() => {
          setAsking(false);
          discard();
        }}
        onCancel={() => setAsking(false)}
      />
    ) : null,
  };
}
