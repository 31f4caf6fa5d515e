// The create and edit form of a snippet, with a small rich-text editor of
// its own (no smart quotes, counts or comments: those are the manuscript's).
import { EditorContent, useEditor } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import TextAlign from '@tiptap/extension-text-align';
import { Placeholder } from '@tiptap/extensions';
import { useRef, useState } from 'react';
import type { MatterType, SaveSnippetArgs, Snippet, SnippetCategory } from '../types';
import { SNIPPET_CATEGORIES } from './snippetCategories';
import { buildSaveSnippetArgs, canSaveSnippet, snippetFormStart, type SnippetFormValues } from './snippetSaveArgs';
import { fieldInputClass, fieldLabelClass } from '../common/formFields';

interface SnippetFormProps {
  /** The snippet being edited; null for a new one. */
  snippet: Snippet | null;
  defaultTarget: MatterType;
  /** Saves the record; resolves once the save is over, whatever its outcome. */
  onSave: (args: SaveSnippetArgs) => Promise<void>;
  onCancel: () => void;
}

const EMPTY_DOC = { type: 'doc', content: [{ type: 'paragraph' }] };

/** Only a document can be loaded into the editor; anything else starts empty. */
function startContent(snippet: Snippet | null): object {
  const content = snippet?.content;
  if (content !== null && typeof content === 'object' && !Array.isArray(content) && (content as { type?: unknown }).type === 'doc') {
    return content;
  }
  return EMPTY_DOC;
}

export function SnippetForm({ snippet, defaultTarget, onSave, onCancel }: SnippetFormProps) {
  const [values, setValues] = useState<SnippetFormValues>(() => snippetFormStart(snippet, defaultTarget));
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);

  const editor = useEditor({
    extensions: [
      StarterKit.configure({ heading: { levels: [1, 2, 3] } }),
      TextAlign.configure({ types: ['heading', 'paragraph'] }),
      Placeholder.configure({ placeholder: 'Write your snippet content here...' }),
    ],
    content: startContent(snippet),
    editorProps: {
      attributes: { class: 'tiptap-editor text-sm min-h-[120px] focus:outline-none', 'aria-label': 'Content', spellcheck: 'true' },
    },
  });

  const update = (patch: Partial<SnippetFormValues>) => setValues((v) => ({ ...v, ...patch }));

  const save = async () => {
    if (!editor || !canSaveSnippet(values, savingRef.current)) return;
    savingRef.current = true;
    setSaving(true);
    try {
      await onSave(buildSaveSnippetArgs(snippet?.id, values, editor.getJSON()));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="min-h-0 flex-1 space-y-4 overflow-y-auto px-6 py-4">
        <label className="block">
          <span className={labelClass}>Title</span>
          <input
            type="text"
            autoFocus
            value={values.title}
            onChange={(event) => update({ title: event.target.value })}
            placeholder="e.g. About the Author"
            className={inputClass}
          />
        </label>
        <div className="flex gap-4">
          <label className="block flex-1">
            <span className={labelClass}>Category</span>
            <select
              value={values.category}
              onChange={(event) => update({ category: event.target.value as SnippetCategory })}
              className={inputClass}
            >
              {SNIPPET_CATEGORIES.map((c) => (
                <option key={c.value} value={c.value}>
                  {c.label}
                </option>
              ))}
            </select>
          </label>
          <label className="block flex-1">
            <span className={labelClass}>Section</span>
            <select
              value={values.target}
              onChange={(event) => update({ target: event.target.value as MatterType })}
              className={inputClass}
            >
              <option value="front-matter">Front Matter</option>
              <option value="back-matter">Back Matter</option>
            </select>
          </label>
        </div>
        <label className="block">
          <span className={labelClass}>
            Description <span className="font-normal text-korvi-400">(optional)</span>
          </span>
          <input
            type="text"
            value={values.description}
            onChange={(event) => update({ description: event.target.value })}
            placeholder="Brief description to help you find this snippet later"
            className={inputClass}
          />
        </label>
        <div>
          <span className={labelClass}>Content</span>
          <div className="min-h-[200px] rounded-md border border-korvi-200 bg-white px-3 py-2">
            <EditorContent editor={editor} />
          </div>
        </div>
      </div>
      <footer className="flex justify-end gap-2 border-t border-korvi-200 px-6 py-3">
        <button type="button" onClick={onCancel} className="rounded-md px-3 py-1.5 text-sm text-korvi-700 hover:bg-korvi-100">
          Cancel
        </button>
        <button
          type="button"
          disabled={!canSaveSnippet(values, saving) || !editor}
          onClick={() => void save()}
          className="rounded-md bg-korvi-800 px-3 py-1.5 text-sm font-medium text-korvi-50 hover:bg-korvi-900 disabled:cursor-not-allowed disabled:opacity-50"
        >
          {saving ? 'Saving...' : snippet ? 'Update Snippet' : 'Create Snippet'}
        </button>
      </footer>
    </div>
  );
}

const labelClass = fieldLabelClass;
const inputClass = fieldInputClass;
