// The dialog that names a new book and its author.
import type { KeyboardEvent, KeyboardEventHandler } from 'react';
import { Modal } from '../common/Modal';

interface NewProjectDialogProps {
  title: string;
  authorName: string;
  onTitleChange: (value: string) => void;
  onAuthorNameChange: (value: string) => void;
  /** A create is running: "Create" stays disabled meanwhile. */
  busy: boolean;
  onCreate: () => void;
  onCancel: () => void;
}

const fieldClass =
  'w-full rounded-md border border-korvi-200 bg-white px-3 py-2 text-sm text-korvi-950 placeholder:text-korvi-400 focus:border-korvi-500 focus:ring-1 focus:ring-korvi-500 focus:outline-none';

export function NewProjectDialog({
  title,
  authorName,
  onTitleChange,
  onAuthorNameChange,
  busy,
  onCreate,
  onCancel,
}: NewProjectDialogProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      onCreate();
    }
  };
  return (
    <Modal label="New Project" widthClass="w-96">
      <h2 className="mb-4 font-serif text-xl font-semibold text-korvi-900">New Project</h2>
      <TextField
        label="Book Title"
        className="mb-3 block"
        autoFocus
        value={title}
        placeholder="My Great Novel"
        onChange={onTitleChange}
        onKeyDown={onKeyDown}
      />
      <TextField
        label="Author Name"
        className="block"
        value={authorName}
        placeholder="Jane Author"
        onChange={onAuthorNameChange}
        onKeyDown={onKeyDown}
      />
      <div className="mt-5 flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-md px-4 py-2 text-sm text-korvi-700 hover:bg-korvi-100"
        >
          Cancel
        </button>
        <button
          type="button"
          onClick={onCreate}
          disabled={title.trim() === '' || busy}
          className="rounded-md bg-korvi-800 px-4 py-2 text-sm font-medium text-korvi-50 hover:bg-korvi-900 disabled:cursor-not-allowed disabled:opacity-50"
        >
          Create
        </button>
      </div>
    </Modal>
  );
}

interface TextFieldProps {
  label: string;
  /** Classes of the label that wraps caption and input. */
  className: string;
  autoFocus?: boolean;
  value: string;
  placeholder: string;
  onChange: (value: string) => void;
  onKeyDown: KeyboardEventHandler<HTMLInputElement>;
}

function TextField({ label, className, autoFocus, value, placeholder, onChange, onKeyDown }: TextFieldProps) {
  return (
    <label className={className}>
      <span className="mb-1 block text-sm font-medium text-korvi-800">{label}</span>
      <input
        autoFocus={autoFocus}
        value={value}
        placeholder={placeholder}
        onChange={(e) => onChange(e.target.value)}
        onKeyDown={onKeyDown}
        className={fieldClass}
      />
    </label>
  );
}
