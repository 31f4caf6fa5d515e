// The snippet library: browse the built-in and the author's own snippets,
// preview one, insert it into the book as a new page, and create, edit and
// delete the author's own.
import { ChevronLeft, Library, Plus, Search } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { commands } from '../commands/client';
import { countByCategory, filterByCategory, type CategoryFilter } from '../common/categoryFilter';
import { Dialog, DialogError, DialogHeader } from '../common/Dialog';
import { errorText } from '../common/errorText';
import { TextInput } from '../common/fields';
import { useDiscardQuestion } from '../common/useDiscardQuestion';
import { useAppStore } from '../store/appStore';
import type { MatterType, SaveSnippetArgs, Snippet, SnippetSummary, SpineEntry } from '../types';
import { deleteSnippet, insertSnippet, loadSnippet, loadSnippets, saveSnippet } from './snippetActions';
import { SnippetForm } from './SnippetForm';
import { SnippetPreview } from './SnippetPreview';
import { emptySnippetListText, SNIPPET_CATEGORIES, SNIPPET_SEARCH, snippetCategoryLabel } from './snippetCategories';

export interface SnippetLibraryDialogProps {
  /** The section whose menu opened the library: the default of a new snippet. */
  target: MatterType;
  onClose: () => void;
  /** Called with the spine entry of a page inserted into the book. */
  onInserted: (entry: SpineEntry) => void;
}

type Mode = 'browse' | 'create' | 'edit';

export function SnippetLibraryDialog({ target, onClose, onInserted }: SnippetLibraryDialogProps) {
  const [list, setList] = useState<SnippetSummary[]>([]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [selected, setSelected] = useState<Snippet | null>(null);
  const [filter, setFilter] = useState<CategoryFilter>('all');
  const [search, setSearch] = useState('');
  const [mode, setMode] = useState<Mode>('browse');
  const [editing, setEditing] = useState<Snippet | null>(null);
  const [inserting, setInserting] = useState(false);
  // The open form holds the author's changes: Escape asks before dropping them.
  const [formChanged, setFormChanged] = useState(false);
  const discard = useDiscardQuestion(() => mode !== 'browse' && formChanged, onClose);
  const [deleting, setDeleting] = useState(false);
  // Why the last command the author started here failed.
  const [error, setError] = useState('');
  const fail = (failure: unknown) => setError(errorText(failure));
  // A second click can arrive before the disabled button is drawn.
  const busy = useRef({ inserting: false, deleting: false });

  const loadList = useCallback(async () => {
    try {
      setList(await loadSnippets(commands));
    } catch (failure) {
      setError(errorText(failure));
    }
  }, []);

  useEffect(() => {
    void loadList();
  }, [loadList]);

  // The full snippet follows the selection; a saved snippet is already whole.
  const selectedRef = useRef<Snippet | null>(null);
  selectedRef.current = selected;
  useEffect(() => {
    if (selectedId === null || selectedRef.current?.id === selectedId) return;
    let live = true;
    loadSnippet(commands, selectedId).then(
      (snippet) => {
        if (live) setSelected(snippet);
      },
      (failure: unknown) => {
        if (live) setError(errorText(failure));
      },
    );
    return () => {
      live = false;
    };
  }, [selectedId]);

  const listed = useMemo(() => filterByCategory(list, filter, search, SNIPPET_SEARCH), [list, filter, search]);
  const counts = useMemo(() => countByCategory(list), [list]);

  const insert = async () => {
    // The snippet inserted is the one the preview shows (a failed load of a
    // newly clicked one leaves the previous preview in place).
    const snippetId = selected?.id;
    const projectPath = useAppStore.getState().projectPath;
    if (!snippetId || !projectPath || busy.current.inserting) return;
    busy.current.inserting = true;
    setInserting(true);
    setError('');
    try {
      const entry = await insertSnippet(commands, snippetId, projectPath);
      onInserted(entry);
      onClose();
    } catch (failure) {
      fail(failure);
    } finally {
      busy.current.inserting = false;
      setInserting(false);
    }
  };

  const save = async (args: SaveSnippetArgs) => {
    let saved: Snippet;
    setError('');
    try {
      saved = await saveSnippet(commands, args);
    } catch (failure) {
      fail(failure);
      return;
    }
    await loadList();
    setSelected(saved);
    setSelectedId(saved.id);
    setEditing(null);
    setMode('browse');
  };

  const remove = async () => {
    const snippet = selected;
    if (!snippet || snippet.builtIn || busy.current.deleting) return;
    if (!window.confirm('Delete this snippet? This cannot be undone.')) return;
    busy.current.deleting = true;
    setDeleting(true);
    setError('');
    try {
      await deleteSnippet(commands, snippet.id);
      setSelectedId((id) => (id === snippet.id ? null : id));
      setSelected((s) => (s?.id === snippet.id ? null : s));
      await loadList();
    } catch (failure) {
      fail(failure);
    } finally {
      busy.current.deleting = false;
      setDeleting(false);
    }
  };

  const shownSelection = selected;
  const toBrowse = () => {
    setEditing(null);
    setMode('browse');
    setError('');
  };

  return (
    <Dialog
      label="Snippet Library"
      onClose={onClose}
      onEscape={discard.onEscape}
      data-testid="snippet-backdrop"
      // Only browsing is given up by a click beside the dialog: a snippet
      // being written is never thrown away by a stray click.
      closeOnBackdrop={mode === 'browse'}
      className="h-[70vh] w-full max-w-[56rem] overflow-hidden"
    >
      {mode === 'browse' ? (
        <>
          <DialogHeader
            title="Snippet Library"
            icon={Library}
            onClose={onClose}
            actions={
              <button
                type="button"
                onClick={() => {
                  setEditing(null);
                  setMode('create');
                  setError('');
                }}
                className="ml-auto flex items-center gap-1.5 rounded-md bg-korvi-800 px-3 py-1.5 text-xs font-medium text-korvi-50 hover:bg-korvi-900"
              >
                <Plus className="h-3.5 w-3.5" aria-hidden="true" />
                New Snippet
              </button>
            }
          />
          <div className="flex min-h-0 flex-1">
            <nav className="w-40 shrink-0 overflow-y-auto border-r border-korvi-200 bg-korvi-50 p-2" aria-label="Snippet categories">
              <FilterRow label="All Snippets" count={list.length} active={filter === 'all'} onClick={() => setFilter('all')} />
              {SNIPPET_CATEGORIES.map((c) => (
                <FilterRow
                  key={c.value}
                  label={c.label}
                  count={counts.get(c.value) ?? 0}
                  active={filter === c.value}
                  onClick={() => setFilter(c.value)}
                />
              ))}
            </nav>
            <div className="flex min-w-0 flex-1 flex-col border-r border-korvi-200">
              <div className="p-3">
                <div className="relative">
                  <Search
                    className="pointer-events-none absolute left-2.5 top-1/2 h-3.5 w-3.5 -translate-y-1/2 text-korvi-400"
                    aria-hidden="true"
                  />
                  <TextInput
                    value={search}
                    onValueChange={setSearch}
                    placeholder="Search snippets..."
                    aria-label="Search snippets"
                    className="w-full pl-8"
                  />
                </div>
              </div>
              <ul className="min-h-0 flex-1 space-y-1 overflow-y-auto px-3 pb-3" aria-label="Snippets">
                {listed.length === 0 ? (
                  <li className="py-8 text-center text-sm text-korvi-400">{emptySnippetListText(list.length)}</li>
                ) : (
                  listed.map((s) => (
                    <li key={s.id}>
                      <button
                        type="button"
                        aria-pressed={s.id === selectedId}
                        data-testid="snippet-item"
                        onClick={() => setSelectedId(s.id)}
                        className={`w-full rounded-md border px-3 py-2 text-left ${
                          s.id === selectedId ? 'border-korvi-500 bg-korvi-100' : 'border-transparent hover:bg-korvi-50'
                        }`}
                      >
                        <div className="truncate text-sm font-medium text-korvi-900">{s.title}</div>
                        {s.description && <div className="line-clamp-2 text-xs text-korvi-500">{s.description}</div>}
                        <div className="mt-1 flex gap-1">
                          {s.builtIn && (
                            <span className="rounded bg-amber-100 px-1.5 py-0.5 text-[10px] font-medium text-amber-800">Template</span>
                          )}
                          <span className="rounded bg-korvi-100 px-1.5 py-0.5 text-[10px] text-korvi-700">
                            {snippetCategoryLabel(s.category)}
                          </span>
                        </div>
                      </button>
                    </li>
                  ))
                )}
              </ul>
            </div>
            <div className="flex w-64 shrink-0 flex-col">
              {error && (
                <div className="px-3 pt-1">
                  <DialogError>{error}</DialogError>
                </div>
              )}
              <SnippetPreview
                snippet={shownSelection}
                inserting={inserting}
                deleting={deleting}
                onInsert={() => void insert()}
                onEdit={() => {
                  if (!shownSelection || shownSelection.builtIn) return;
                  setEditing(shownSelection);
                  setMode('edit');
                  setError('');
                }}
                onDelete={() => void remove()}
              />
            </div>
          </div>
        </>
      ) : (
        <>
          <header className="flex shrink-0 items-center gap-2 border-b border-korvi-200 px-5 py-3">
            <button
              type="button"
              aria-label="Back"
              onClick={toBrowse}
              className="rounded p-1 text-korvi-500 hover:bg-korvi-100 hover:text-korvi-800"
            >
              <ChevronLeft className="h-4 w-4" aria-hidden="true" />
            </button>
            <h2 className="text-base font-semibold text-korvi-900">{mode === 'edit' ? 'Edit Snippet' : 'New Snippet'}</h2>
          </header>
          {error && (
            <div className="shrink-0 px-6">
              <DialogError>{error}</DialogError>
            </div>
          )}
          <SnippetForm
            key={mode === 'edit' ? `edit-${editing?.id}` : 'create'}
            snippet={mode === 'edit' ? editing : null}
            defaultTarget={target}
            onSave={save}
            onCancel={toBrowse}
            onChangedChange={setFormChanged}
          />
        </>
      )}
      {discard.question}
    </Dialog>
  );
}

function FilterRow({ label, count, active, onClick }: { label: string; count: number; active: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={`flex w-full items-center justify-between rounded-md px-2 py-1.5 text-left text-xs ${
        active ? 'bg-korvi-200 font-medium text-korvi-900' : 'text-korvi-700 hover:bg-korvi-100'
      }`}
    >
      <span className="truncate">{label}</span>
      {count > 0 && <span className="text-korvi-500">{count}</span>}
    </button>
  );
}
