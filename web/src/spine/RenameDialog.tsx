// Edits the title of one spine entry.
import { useState } from 'react';
import { Dialog, DialogButton, DialogError, DialogFooter, DialogTitle } from '../common/Dialog';
import { TextInput } from '../common/fields';
import { useDiscardQuestion } from '../common/useDiscardQuestion';

interface RenameDialogProps {
  initialTitle: string;
  busy: boolean;
  /** Why the last rename failed; empty when it did not. */
  error: string;
  /** Called with the text as typed; the caller trims it and decides. */
  onCommit: (title: string) => void;
  onCancel: () => void;
}

export function RenameDialog({ initialTitle, busy, error, onCommit, onCancel }: RenameDialogProps) {
  const [title, setTitle] = useState(initialTitle);
  const blank = title.trim() === '';
  const discard = useDiscardQuestion(() => title !== initialTitle, onCancel);
  return (
    <Dialog label="Rename" onClose={onCancel} onEscape={discard.onEscape} className="w-80 p-5">
      <DialogTitle>Rename</DialogTitle>
      <TextInput
        autoFocus
        aria-label="Title"
        value={title}
        onValueChange={setTitle}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            if (!busy) onCommit(title);
          }
        }}
      />
      <DialogError>{error}</DialogError>
      <DialogFooter className="mt-4">
        <DialogButton onClick={onCancel}>Cancel</DialogButton>
        <DialogButton tone="primary" disabled={blank || busy} onClick={() => onCommit(title)}>
          Rename
        </DialogButton>
      </DialogFooter>
      {discard.question}
    </Dialog>
  );
}
