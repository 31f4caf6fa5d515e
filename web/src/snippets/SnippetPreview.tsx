// The right-hand column of the snippet library: the chosen snippet, its
// text, and what can be done with it.
import { ArrowDownToLine, Pencil, Trash2 } from 'lucide-react';
import type { Snippet } from '../types';
import { snippetCategoryLabel, targetLabel } from './snippetCategories';
import { snippetPreviewText } from './snippetText';

interface SnippetPreviewProps {
  snippet: Snippet | null;
  inserting: boolean;
  deleting: boolean;
  onInsert: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

export function SnippetPreview({ snippet, inserting, deleting, onInsert, onEdit, onDelete }: SnippetPreviewProps) {
  if (!snippet) {
    return (
      <div className="flex h-full items-center justify-center p-6 text-center text-sm text-korvi-400">Select a snippet to preview</div>
    );
  }
  const preview = snippetPreviewText(snippet.content);
  return (
    <div className="flex h-full min-h-0 flex-col p-4" data-testid="snippet-preview">
      <h3 className="text-sm font-semibold text-korvi-900">{snippet.title}</h3>
      <p className="mt-0.5 text-xs text-korvi-500">{`${snippetCategoryLabel(snippet.category)} · ${targetLabel(snippet.target)}`}</p>
      {snippet.description && <p className="mt-2 text-xs text-korvi-600">{snippet.description}</p>}
      <div className="mt-3 min-h-0 flex-1 overflow-y-auto whitespace-pre-wrap rounded-md border border-korvi-200 bg-korvi-50 p-3 font-serif text-sm text-korvi-800">
        {preview === null ? <span className="italic text-korvi-400">Empty snippet</span> : preview}
      </div>
      <button
        type="button"
        disabled={inserting}
        onClick={onInsert}
        className="mt-3 flex items-center justify-center gap-1.5 rounded-md bg-korvi-800 py-2 text-sm font-medium text-korvi-50 hover:bg-korvi-900 disabled:cursor-not-allowed disabled:opacity-50"
      >
        <ArrowDownToLine className="h-4 w-4" aria-hidden="true" />
        {inserting ? 'Inserting...' : 'Insert into Book'}
      </button>
      {snippet.builtIn ? (
        <p className="mt-2 text-center text-xs text-korvi-500">Built-in template — edit after inserting into your book</p>
      ) : (
        <div className="mt-2 flex gap-2">
          <button
            type="button"
            onClick={onEdit}
            className="flex flex-1 items-center justify-center gap-1 rounded-md border border-korvi-200 py-1.5 text-xs text-korvi-700 hover:bg-korvi-100"
          >
            <Pencil className="h-3.5 w-3.5" aria-hidden="true" />
            Edit
          </button>
          <button
            type="button"
            disabled={deleting}
            onClick={onDelete}
            className="flex flex-1 items-center justify-center gap-1 rounded-md border border-red-200 py-1.5 text-xs text-red-600 hover:bg-red-50 disabled:cursor-not-allowed disabled:opacity-50"
          >
            <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
            Delete
          </button>
        </div>
      )}
    </div>
  );
}
