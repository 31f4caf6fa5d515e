// One note in the story bible's list.
import { ChevronRight, Tag, Trash2 } from 'lucide-react';
import type { NoteSummary } from '../types';
import { noteCategoryIcon, safeNoteColor } from './noteCategories';

interface NoteRowProps {
  note: NoteSummary;
  onOpen: () => void;
  onDelete: () => void;
  /** A delete of this note is running. */
  deleting: boolean;
}

export function NoteRow({ note, onOpen, onDelete, deleting }: NoteRowProps) {
  const color = safeNoteColor(note.color);
  const Icon = noteCategoryIcon(note.category);
  const tags = Array.isArray(note.tags) ? note.tags : [];
  return (
    <div
      role="button"
      tabIndex={0}
      data-testid="note-row"
      data-note-id={note.id}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.target === event.currentTarget && (event.key === 'Enter' || event.key === ' ')) {
          event.preventDefault();
          onOpen();
        }
      }}
      className="group flex w-full cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 text-left hover:bg-korvi-100 focus:bg-korvi-100 focus:outline-none"
    >
      {color ? (
        <span data-testid="note-color" className="h-2.5 w-2.5 shrink-0 rounded-full" style={{ backgroundColor: color }} />
      ) : (
        <Icon className="h-3.5 w-3.5 shrink-0 text-korvi-600" aria-hidden="true" />
      )}
      <div className="min-w-0 flex-1">
        <div className="truncate text-sm text-korvi-900">{note.title}</div>
        {tags.length > 0 && (
          <div className="flex items-center gap-1 truncate text-xs text-korvi-500">
            <Tag className="h-3 w-3 shrink-0" aria-hidden="true" />
            <span className="truncate">{tags.join(', ')}</span>
          </div>
        )}
      </div>
      {/* Clicks here never open the note, even on the disabled button. */}
      <span className="flex" onClick={(event) => event.stopPropagation()}>
        <button
          type="button"
          title="Delete note"
          aria-label="Delete note"
          disabled={deleting}
          onClick={onDelete}
          className="rounded p-1 text-korvi-400 opacity-0 hover:bg-red-50 hover:text-red-600 focus:opacity-100 disabled:opacity-40 group-hover:opacity-100"
        >
          <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
        </button>
      </span>
      <ChevronRight className="h-3.5 w-3.5 shrink-0 text-korvi-400" aria-hidden="true" />
    </div>
  );
}
