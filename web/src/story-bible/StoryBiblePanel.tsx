// The story bible: the project's notes grouped by category, with search,
// category chips, creation and deletion. The list itself lives in the store.
import { BookOpen, Plus, Search, X } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { commands } from '../commands/client';
import { countByCategory, filterByCategory, groupByCategory, type CategoryFilter } from '../common/categoryFilter';
import { ConfirmDialog } from '../common/ConfirmDialog';
import { DialogBoundary } from '../common/ErrorBoundary';
import { errorText } from '../common/errorText';
import { TextInput } from '../common/fields';
import { useAppStore } from '../store/appStore';
import type { NoteCategory, NoteSummary } from '../types';
import { deleteNote, loadNotes as loadNotesWith, type NoteDeps } from './noteActions';
import { NoteEditorDialog } from './NoteEditorDialog';
import { NoteRow } from './NoteRow';
import { findNoteCategory, NOTE_CATEGORIES, NOTE_SEARCH, noteCategoryIcon, noteCategoryLabel } from './noteCategories';

interface OpenDialog {
  /** Absent for a new note. */
  noteId?: string;
  category: NoteCategory;
  /** Makes every opening a fresh dialog. */
  opening: number;
}

const deps: NoteDeps = { commands, store: useAppStore };

/** The note asked about before it is deleted, and how that went. */
interface PendingDelete {
  note: NoteSummary;
  busy: boolean;
  error: string;
}

export function StoryBiblePanel() {
  const projectPath = useAppStore((s) => s.projectPath);
  const notes = useAppStore((s) => s.notes);
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<CategoryFilter>('all');
  const [dialog, setDialog] = useState<OpenDialog | null>(null);
  const [pendingDelete, setPendingDelete] = useState<PendingDelete | null>(null);
  const [loadError, setLoadError] = useState('');

  const loadNotes = useCallback(async () => {
    try {
      await loadNotesWith(deps);
      setLoadError('');
    } catch (error) {
      setLoadError(`Failed to load notes: ${errorText(error)}`);
    }
  }, []);

  useEffect(() => {
    void loadNotes();
  }, [projectPath, loadNotes]);

  const listed = useMemo(() => filterByCategory(notes, filter, search, NOTE_SEARCH), [notes, filter, search]);
  const counts = useMemo(() => countByCategory(notes), [notes]);

  const startNote = useCallback((category: NoteCategory) => {
    setDialog((d) => ({ category, opening: (d?.opening ?? 0) + 1 }));
  }, []);
  const newNoteCategory: NoteCategory = filter === 'all' ? 'character' : (findNoteCategory(filter)?.value ?? 'character');

  const closeDialog = useCallback(() => {
    setDialog(null);
    void loadNotes();
  }, [loadNotes]);

  // A note is deleted for good only after the author confirms it; a failure
  // is shown in the question, which stays open.
  const confirmDelete = useCallback(async (note: NoteSummary) => {
    setPendingDelete({ note, busy: true, error: '' });
    try {
      await deleteNote(note.id, deps);
      setPendingDelete(null);
    } catch (error) {
      setPendingDelete({ note, busy: false, error: errorText(error) });
    }
  }, []);

  // After the question about a delete, the keyboard goes back to the note's
  // row (its delete button is disabled while the question is open).
  const listRef = useRef<HTMLDivElement>(null);
  const rowOf = (id: string) =>
    [...(listRef.current?.querySelectorAll<HTMLElement>('[data-note-id]') ?? [])].find((row) => row.dataset.noteId === id);
  const keptRow = (id: string) => (useAppStore.getState().notes.some((n) => n.id === id) ? rowOf(id) : undefined);

  const rows = (list: typeof listed) =>
    list.map((note) => (
      <NoteRow
        key={note.id}
        note={note}
        deleting={pendingDelete?.note.id === note.id}
        onOpen={() => setDialog((d) => ({ noteId: note.id, category: note.category, opening: (d?.opening ?? 0) + 1 }))}
        onDelete={() => setPendingDelete({ note, busy: false, error: '' })}
      />
    ));

  return (
    <aside className="flex h-full min-h-0 flex-1 flex-col bg-korvi-50" aria-label="Story Bible">
      <header className="flex items-center gap-2 border-b border-korvi-200 px-4 py-3">
        <BookOpen className="h-4 w-4 text-korvi-600" aria-hidden="true" />
        <h2 className="text-sm font-semibold text-korvi-900">Story Bible</h2>
        <span className="ml-auto text-xs text-korvi-500">{`${notes.length} notes`}</span>
      </header>

      <div className="px-3 pt-3">
        <div className="relative">
          <Search
            className="pointer-events-none absolute left-2.5 top-1/2 h-3.5 w-3.5 -translate-y-1/2 text-korvi-400"
            aria-hidden="true"
          />
          <TextInput
            value={search}
            onValueChange={setSearch}
            placeholder="Search notes..."
            aria-label="Search notes"
            className="w-full pr-7 pl-8"
          />
          {search !== '' && (
            <button
              type="button"
              aria-label="Clear search"
              onClick={() => setSearch('')}
              className="absolute right-1.5 top-1/2 -translate-y-1/2 rounded p-0.5 text-korvi-400 hover:text-korvi-700"
            >
              <X className="h-3.5 w-3.5" aria-hidden="true" />
            </button>
          )}
        </div>
      </div>

      <div className="flex gap-1 overflow-x-auto px-3 py-2 [&::-webkit-scrollbar]:h-1" role="group" aria-label="Categories">
        <CategoryChip label="All" count={notes.length} active={filter === 'all'} onClick={() => setFilter('all')} />
        {NOTE_CATEGORIES.map((c) => (
          <CategoryChip
            key={c.value}
            label={c.label}
            count={counts.get(c.value) ?? 0}
            active={filter === c.value}
            onClick={() => setFilter(c.value)}
          />
        ))}
      </div>

      {loadError && (
        <p role="alert" className="mx-3 mb-1 rounded-md bg-red-50 px-2 py-1.5 text-xs [overflow-wrap:anywhere] text-red-700">
          {loadError}
        </p>
      )}
      <div ref={listRef} className="min-h-0 flex-1 overflow-y-auto px-2 pb-2" data-testid="note-list">
        {listed.length === 0 ? (
          <div className="flex flex-col items-center px-4 py-10 text-center">
            <BookOpen className="mb-3 h-8 w-8 text-korvi-300" aria-hidden="true" />
            <p className="text-sm font-medium text-korvi-800">{search !== '' ? 'No notes match your search' : 'No notes yet'}</p>
            <p className="mt-1 text-xs text-korvi-500">
              {search !== '' ? 'Try a different search term' : 'Create character sheets, scene notes, and world-building details'}
            </p>
            {search === '' && (
              <button
                type="button"
                onClick={() => startNote(newNoteCategory)}
                className="mt-4 flex items-center gap-1.5 rounded-md bg-korvi-800 px-3 py-1.5 text-xs font-medium text-korvi-50 hover:bg-korvi-900"
              >
                <Plus className="h-3.5 w-3.5" aria-hidden="true" />
                Create First Note
              </button>
            )}
          </div>
        ) : filter === 'all' ? (
          groupByCategory(listed).map((group) => {
            const Icon = noteCategoryIcon(group.category);
            const known = findNoteCategory(group.category);
            const label = noteCategoryLabel(group.category);
            return (
              <section key={group.category} className="mt-2" data-testid="note-group">
                <div className="flex items-center gap-1.5 px-2 py-1 text-[11px] font-semibold uppercase tracking-wide text-korvi-500">
                  <Icon className="h-3 w-3" aria-hidden="true" />
                  <span className="flex-1">{label}</span>
                  <button
                    type="button"
                    title={known ? `Add ${label}` : `Add ${label} note`}
                    aria-label={known ? `Add ${label}` : `Add ${label} note`}
                    onClick={() => startNote(known?.value ?? 'custom')}
                    className="rounded p-0.5 text-korvi-400 hover:bg-korvi-100 hover:text-korvi-700"
                  >
                    <Plus className="h-3 w-3" aria-hidden="true" />
                  </button>
                </div>
                {rows(group.items)}
              </section>
            );
          })
        ) : (
          <>
            <div className="flex items-center justify-between px-2 py-1.5 text-xs text-korvi-500">
              <span>{`${listed.length} notes`}</span>
              <button
                type="button"
                onClick={() => startNote(newNoteCategory)}
                className="flex items-center gap-1 rounded px-1.5 py-0.5 text-korvi-700 hover:bg-korvi-100"
              >
                <Plus className="h-3 w-3" aria-hidden="true" />
                Add
              </button>
            </div>
            {rows(listed)}
          </>
        )}
      </div>

      <footer className="border-t border-korvi-200 p-3">
        <button
          type="button"
          onClick={() => startNote(newNoteCategory)}
          className="flex w-full items-center justify-center gap-1.5 rounded-md bg-korvi-800 py-2 text-sm font-medium text-korvi-50 hover:bg-korvi-900"
        >
          <Plus className="h-4 w-4" aria-hidden="true" />
          New Note
        </button>
      </footer>

      {dialog && projectPath && (
        <DialogBoundary key={dialog.opening} name="Note" onClose={closeDialog}>
          <NoteEditorDialog noteId={dialog.noteId} defaultCategory={dialog.category} onClose={closeDialog} />
        </DialogBoundary>
      )}
      {pendingDelete && (
        <DialogBoundary name="Delete note" onClose={() => setPendingDelete(null)}>
          <ConfirmDialog
            heading={`Delete "${pendingDelete.note.title}"?`}
            text="This will permanently remove the note and its details. This cannot be undone."
            confirmLabel="Delete"
            busy={pendingDelete.busy}
            error={pendingDelete.error}
            onConfirm={() => void confirmDelete(pendingDelete.note)}
            onCancel={() => {
              if (!pendingDelete.busy) setPendingDelete(null);
            }}
            returnFocus={() => keptRow(pendingDelete.note.id)}
          />
        </DialogBoundary>
      )}
    </aside>
  );
}

function CategoryChip({ label, count, active, onClick }: { label: string; count: number; active: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={`flex shrink-0 items-center gap-1 whitespace-nowrap rounded-full px-2.5 py-1 text-xs ${
        active ? 'bg-korvi-800 text-korvi-50' : 'bg-korvi-100 text-korvi-700 hover:bg-korvi-200'
      }`}
    >
      {label}
      {count > 0 && <span className={active ? 'text-korvi-200' : 'text-korvi-500'}>{count}</span>}
    </button>
  );
}
