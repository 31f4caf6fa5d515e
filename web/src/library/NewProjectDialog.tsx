// The dialog that names a new book and its author.
import { useEffect, useRef, type KeyboardEvent } from 'react';
import { Dialog, DialogButton, DialogError, DialogFooter, DialogTitle } from '../common/Dialog';
import { TextField } from '../common/fields';
import { useDiscardQuestion } from '../common/useDiscardQuestion';

interface NewProjectDialogProps {
  title: string;
  authorName: string;
  onTitleChange: (value: string) => void;
  onAuthorNameChange: (value: string) => void;
  /** A create is running: "Create" stays disabled meanwhile. */
  busy: boolean;
  /** Why the last create failed; empty when it did not. */
  error: string;
  onCreate: () => void;
  onCancel: () => void;
}

export function NewProjectDialog({
  title,
  authorName,
  onTitleChange,
  onAuthorNameChange,
  busy,
  error,
  onCreate,
  onCancel,
}: NewProjectDialogProps) {
  // "Create" is disabled while it runs, which takes the keyboard from it:
  // after a failure the keyboard goes back to the title, to mend it (a field
  // that had it keeps it).
  const titleRef = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (error === '' || busy) return;
    const field = titleRef.current;
    const box = field?.closest('[role="dialog"]');
    const at = document.activeElement;
    if (field && !(at instanceof HTMLInputElement && box?.contains(at))) field.focus();
  }, [error, busy]);
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      onCreate();
    }
  };
  // "Cancel" keeps the texts for the next opening; discarding them after
  // Escape empties them, as the question says.
  const discard = useDiscardQuestion(
    () => title !== '' || authorName !== '',
    () => {
      onTitleChange('');
      onAuthorNameChange('');
      onCancel();
    },
  );
  return (
    <Dialog label="New Project" onClose={onCancel} onEscape={discard.onEscape} className="w-96 p-5">
      <DialogTitle className="mb-4 font-serif text-xl">New Project</DialogTitle>
      <TextField
        label="Book Title"
        className="mb-3 block"
        autoFocus
        ref={titleRef}
        value={title}
        placeholder="My Great Novel"
        onValueChange={onTitleChange}
        onKeyDown={onKeyDown}
      />
      <TextField
        label="Author Name"
        value={authorName}
        placeholder="Jane Author"
        onValueChange={onAuthorNameChange}
        onKeyDown={onKeyDown}
      />
      <DialogError>{error}</DialogError>
      <DialogFooter className="mt-5">
        <DialogButton onClick={onCancel}>Cancel</DialogButton>
        <DialogButton tone="primary" onClick={onCreate} disabled={title.trim() === '' || busy}>
          Create
        </DialogButton>
      </DialogFooter>
      {discard.question}
    </Dialog>
  );
}
