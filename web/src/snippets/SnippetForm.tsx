// The create and edit form of a snippet, with a small rich-text editor of
// its own (no smart quotes, counts or comments: those are the manuscript's).
import { EditorContent, useEditor } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import TextAlign from '@tiptap/extension-text-align';
import { Placeholder } from '@tiptap/extensions';
import { SpellingMarks } from '../editor/spellingMarks';
import { loadSection, showUnreadableSection } from '../editor/sectionLoad';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { DocumentNode, MatterType, SaveSnippetArgs, Snippet, SnippetCategory } from '../types';
import { SNIPPET_CATEGORIES } from './snippetCategories';
import { buildSaveSnippetArgs, canSaveSnippet, snippetFormStart, type SnippetFormValues } from './snippetSaveArgs';
import { DialogButton, DialogFooter } from '../common/Dialog';
import { FieldLabel, SelectField, TextField } from '../common/fields';
import { ReadOnlyNotice } from '../common/ReadOnlyNotice';

interface SnippetFormProps {
  /** The snippet being edited; null for a new one. */
  snippet: Snippet | null;
  defaultTarget: MatterType;
  /** Saves the record; resolves once the save is over, whatever its outcome. */
  onSave: (args: SaveSnippetArgs) => Promise<void>;
  onCancel: () => void;
  /** Told whenever the form comes to hold changes of the author's, or no
   *  longer does. */
  onChangedChange?: (changed: boolean) => void;
}

const SECTION_OPTIONS = [
  { value: 'front-matter', label: 'Front Matter' },
  { value: 'back-matter', label: 'Back Matter' },
] as const;

export const UNREADABLE_SNIPPET_MESSAGE =
  'This snippet contains content that this form cannot show. It is shown read-only as plain text, and saving keeps it as it is.';

function isDocument(content: unknown): content is DocumentNode {
  return content !== null && typeof content === 'object' && !Array.isArray(content) && (content as { type?: unknown }).type === 'doc';
}

export function SnippetForm({ snippet, defaultTarget, onSave, onCancel, onChangedChange }: SnippetFormProps) {
  const [start] = useState<SnippetFormValues>(() => snippetFormStart(snippet, defaultTarget));
  const [values, setValues] = useState<SnippetFormValues>(start);
  // Set by the first edit of the content (undoing it back counts as an edit).
  const [contentEdited, setContentEdited] = useState(false);
  // The stored content holds what the form's editor does not know: it is
  // shown read-only and saved back as stored.
  const [contentReadOnly, setContentReadOnly] = useState(false);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);

  const editor = useEditor({
    extensions: [
      StarterKit.configure({ heading: { levels: [1, 2, 3] } }),
      TextAlign.configure({ types: ['heading', 'paragraph'] }),
      Placeholder.configure({ placeholder: 'Write your snippet content here...' }),
      SpellingMarks,
    ],
    onUpdate: () => setContentEdited(true),
    editorProps: {
      attributes: { class: 'tiptap-editor text-sm min-h-[120px] focus:outline-none', 'aria-label': 'Content', spellcheck: 'true' },
    },
  });

  // The stored content goes in as a section does: checked against the
  // editor's schema, and shown read-only as plain text when it does not fit.
  useLayoutEffect(() => {
    const stored = snippet?.content;
    if (!editor || stored === null || stored === undefined) return;
    if (isDocument(stored) && loadSection(editor, stored).ok) return;
    console.error('Snippet content cannot be shown by the form:', stored);
    showUnreadableSection(editor, stored as DocumentNode);
    setContentReadOnly(true);
    // The snippet belongs to this form's opening only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editor]);

  const changed = contentEdited || (Object.keys(start) as (keyof SnippetFormValues)[]).some((k) => start[k] !== values[k]);
  useEffect(() => onChangedChange?.(changed), [changed, onChangedChange]);

  const update = (patch: Partial<SnippetFormValues>) => setValues((v) => ({ ...v, ...patch }));

  const save = async () => {
    if (!editor || !canSaveSnippet(values, savingRef.current)) return;
    savingRef.current = true;
    setSaving(true);
    try {
      // Content the author did not edit is saved back exactly as stored.
      const stored = snippet?.content;
      const content = contentEdited || stored === null || stored === undefined ? editor.getJSON() : stored;
      await onSave(buildSaveSnippetArgs(snippet?.id, values, content));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div className="min-h-0 flex-1 space-y-4 overflow-y-auto px-6 py-4">
        <TextField
          label="Title"
          autoFocus
          spellCheck
          value={values.title}
          onValueChange={(title) => update({ title })}
          placeholder="e.g. About the Author"
        />
        <div className="flex gap-4">
          <SelectField
            label="Category"
            className="block flex-1"
            value={values.category}
            onValueChange={(category) => update({ category: category as SnippetCategory })}
            options={SNIPPET_CATEGORIES}
          />
          <SelectField
            label="Section"
            className="block flex-1"
            value={values.target}
            onValueChange={(target) => update({ target: target as MatterType })}
            options={SECTION_OPTIONS}
          />
        </div>
        <TextField
          label={
            <>
              Description <span className="font-normal text-korvi-400">(optional)</span>
            </>
          }
          spellCheck
          value={values.description}
          onValueChange={(description) => update({ description })}
          placeholder="Brief description to help you find this snippet later"
        />
        <div>
          <FieldLabel>Content</FieldLabel>
          {contentReadOnly && <ReadOnlyNotice className="mb-2">{UNREADABLE_SNIPPET_MESSAGE}</ReadOnlyNotice>}
          <div className="min-h-[200px] rounded-md border border-korvi-200 bg-white px-3 py-2">
            <EditorContent editor={editor} />
          </div>
        </div>
      </div>
      <DialogFooter className="border-t border-korvi-200 px-6 py-3">
        <DialogButton onClick={onCancel}>Cancel</DialogButton>
        <DialogButton tone="primary" disabled={!canSaveSnippet(values, saving) || !editor} onClick={() => void save()}>
          {saving ? 'Saving...' : snippet ? 'Update Snippet' : 'Create Snippet'}
        </DialogButton>
      </DialogFooter>
    </div>
  );
}
