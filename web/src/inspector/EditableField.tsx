// A details value that turns into a one-line input on a click. Enter, Tab or
// any other way out of the input saves a changed text, also a click on a
// button that keeps the focus where it is (the editor's bars), the field
// going away (the panel closed, focus mode) and leaving the project or the
// window (see common/openEdits.ts). Escape alone throws the edit away.
import { useEffect, useRef, useState } from 'react';
import { registerOpenEdit, trackEditSave } from '../common/openEdits';

interface EditableFieldProps {
  label: string;
  value: string;
  placeholder?: string;
  /** Saves the new text; a returned promise is waited for before the
   *  project or the window is left. */
  onSave: (value: string) => Promise<unknown> | void;
}

export function EditableField({ label, value, placeholder, onSave }: EditableFieldProps) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(value);
  // Set once an edit has ended (by Enter, Escape or leaving), so that the
  // blur which follows Enter or Escape does not end it a second time.
  const ended = useRef(false);
  const inputRef = useRef<HTMLInputElement>(null);
  // The latest text, value and save, for the ways out that come from outside.
  const latest = useRef({ text, value, onSave });
  latest.current = { text, value, onSave };

  useEffect(() => {
    if (!editing) setText(value);
  }, [value, editing]);

  const start = () => {
    ended.current = false;
    setText(value);
    setEditing(true);
  };

  const commit = (edited: string) => {
    if (ended.current) return;
    ended.current = true;
    setEditing(false);
    const trimmed = edited.trim();
    if (trimmed === latest.current.value) return;
    const saved = latest.current.onSave(trimmed);
    if (saved) trackEditSave(saved);
  };

  const cancel = () => {
    if (ended.current) return;
    ended.current = true;
    setText(value);
    setEditing(false);
  };

  // While editing: a press anywhere outside the input ends the edit before
  // the pressed thing acts, and the edit is finished when the field goes
  // away or the project or window is left.
  useEffect(() => {
    if (!editing) return;
    const finish = () => commit(latest.current.text);
    const onPress = (event: Event) => {
      if (event.target instanceof Node && inputRef.current?.contains(event.target)) return;
      finish();
    };
    document.addEventListener('pointerdown', onPress, true);
    document.addEventListener('mousedown', onPress, true);
    const unregister = registerOpenEdit(finish);
    return () => {
      document.removeEventListener('pointerdown', onPress, true);
      document.removeEventListener('mousedown', onPress, true);
      unregister();
      finish();
    };
    // commit reads everything it needs through refs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editing]);

  if (editing) {
    return (
      <div className="py-1">
        <span className="block text-[11px] font-medium text-korvi-500">{label}</span>
        <input
          ref={inputRef}
          type="text"
          autoFocus
          aria-label={label}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onBlur={(event) => commit(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              commit(event.currentTarget.value);
            } else if (event.key === 'Escape') {
              event.preventDefault();
              // This Escape belongs to the field alone.
              event.stopPropagation();
              cancel();
            }
          }}
          className="mt-0.5 w-full rounded border border-korvi-500 bg-white px-1.5 py-0.5 text-sm text-korvi-900 focus:outline-none focus:ring-1 focus:ring-korvi-500"
        />
      </div>
    );
  }

  return (
    <div
      role="button"
      tabIndex={0}
      title="Click to edit"
      onClick={start}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          start();
        }
      }}
      className="-mx-1.5 cursor-text rounded px-1.5 py-1 hover:bg-korvi-100 focus:bg-korvi-100 focus:outline-none"
    >
      <span className="block text-[11px] font-medium text-korvi-500">{label}</span>
      {value !== '' ? (
        <span className="block truncate text-sm text-korvi-900">{value}</span>
      ) : placeholder !== undefined ? (
        <span className="block text-sm italic text-korvi-300">{placeholder}</span>
      ) : (
        <span className="block text-sm text-korvi-400">—</span>
      )}
    </div>
  );
}
