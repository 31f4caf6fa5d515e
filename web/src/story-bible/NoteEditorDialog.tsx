// Creates or edits one note: title, category, colour, tags, detail fields
// and a plain-text body.
import { LoaderCircle, Palette, Plus, Save, Tag, Trash2, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { commands } from '../commands/client';
import { DialogBackdrop, DialogHeader } from '../common/DialogFrame';
import { useAppStore } from '../store/appStore';
import type { NoteCategory } from '../types';
import { NOTE_CATEGORIES, NOTE_COLORS, safeNoteColor } from './noteCategories';
import { addTag, buildSaveNoteArgs, draftFromNote, newNoteDraft, templateFields, type NoteDraft } from './noteDraft';
import { fieldInputBase, fieldInputClass, fieldLabelClass } from '../common/formFields';

interface NoteEditorDialogProps {
  /** Absent for a new note. */
  noteId?: string;
  defaultCategory: NoteCategory;
  onClose: () => void;
}

const NO_COLOR_SWATCH = '#f1f0ee';

export function NoteEditorDialog({ noteId, defaultCategory, onClose }: NoteEditorDialogProps) {
  const editing = noteId !== undefined;
  const [draft, setDraft] = useState<NoteDraft>(() =>
    editing ? { ...newNoteDraft(defaultCategory), fields: [] } : newNoteDraft(defaultCategory),
  );
  const [tagInput, setTagInput] = useState('');
  const [saving, setSaving] = useState(false);
  // Guards against a second click that arrives before the button is disabled.
  const savingRef = useRef(false);
  const [loading, setLoading] = useState(editing);
  const [gridOpen, setGridOpen] = useState(false);

  useEffect(() => {
    if (noteId === undefined) return;
    const projectPath = useAppStore.getState().projectPath;
    if (!projectPath) {
      setLoading(false);
      return;
    }
    let live = true;
    setLoading(true);
    commands
      .getNote(projectPath, noteId)
      .then((note) => {
        if (live) setDraft(draftFromNote(note));
      })
      .catch((error: unknown) => {
        console.error('Failed to load note:', error);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [noteId]);

  const update = (patch: Partial<NoteDraft>) => setDraft((d) => ({ ...d, ...patch }));

  const changeCategory = (category: NoteCategory) =>
    setDraft((d) => ({ ...d, category, fields: editing ? d.fields : templateFields(d.fields, category) }));

  const commitTag = () => {
    setDraft((d) => ({ ...d, tags: addTag(d.tags, tagInput) }));
    setTagInput('');
  };

  const setField = (index: number, patch: { key?: string; value?: string }) =>
    setDraft((d) => ({ ...d, fields: d.fields.map((f, i) => (i === index ? { ...f, ...patch } : f)) }));

  const canSave = !saving && draft.title.trim() !== '';

  const save = async () => {
    const projectPath = useAppStore.getState().projectPath;
    if (!projectPath || !canSave || savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    try {
      await commands.saveNote(buildSaveNoteArgs(projectPath, noteId, draft));
    } catch (error) {
      console.error('Failed to save note:', error);
      return;
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
    onClose();
  };

  if (loading) {
    return (
      <DialogBackdrop>
        <div className="rounded-lg bg-white p-6 shadow-xl" role="status" aria-label="Loading note">
          <LoaderCircle className="h-6 w-6 animate-spin text-korvi-600" aria-hidden="true" />
        </div>
      </DialogBackdrop>
    );
  }

  const shownColor = safeNoteColor(draft.color);

  return (
    <DialogBackdrop>
      <div
        role="dialog"
        aria-modal="true"
        aria-label={editing ? 'Edit Note' : 'New Note'}
        className="flex max-h-[90vh] w-full max-w-[42rem] flex-col rounded-lg bg-white shadow-xl"
      >
        <DialogHeader title={editing ? 'Edit Note' : 'New Note'} onClose={onClose} />

        <div className="min-h-0 flex-1 space-y-4 overflow-y-auto px-5 py-4">
          <label className="block">
            <span className={labelClass}>Title</span>
            <input
              type="text"
              autoFocus
              value={draft.title}
              onChange={(event) => update({ title: event.target.value })}
              placeholder="e.g. Captain Elara Voss"
              className={inputClass}
            />
          </label>

          <div className="flex gap-4">
            <label className="block flex-1">
              <span className={labelClass}>Category</span>
              <select
                value={draft.category}
                onChange={(event) => changeCategory(event.target.value as NoteCategory)}
                className={inputClass}
              >
                {NOTE_CATEGORIES.map((c) => (
                  <option key={c.value} value={c.value}>
                    {c.label}
                  </option>
                ))}
              </select>
            </label>

            <div className="relative">
              <span className={labelClass}>Color</span>
              <button
                type="button"
                aria-label="Color"
                aria-expanded={gridOpen}
                onClick={() => setGridOpen((open) => !open)}
                className="flex h-[2.125rem] items-center gap-2 rounded-md border border-korvi-200 px-3 text-sm text-korvi-700 hover:bg-korvi-50"
              >
                {shownColor ? (
                  <span data-testid="color-dot" className="h-4 w-4 rounded-full" style={{ backgroundColor: shownColor }} />
                ) : (
                  <>
                    <Palette className="h-4 w-4 text-korvi-500" aria-hidden="true" />
                    None
                  </>
                )}
              </button>
              {gridOpen && (
                <div className="absolute right-0 z-10 mt-1 grid grid-cols-4 gap-2 rounded-md border border-korvi-200 bg-white p-2 shadow-lg" role="listbox" aria-label="Colors">
                  {NOTE_COLORS.map((color) => {
                    const chosen = draft.color === color;
                    return (
                      <button
                        key={color || 'none'}
                        type="button"
                        role="option"
                        aria-selected={chosen}
                        title={color === '' ? 'No color' : color}
                        onClick={() => {
                          update({ color });
                          setGridOpen(false);
                        }}
                        className={`flex h-7 w-7 items-center justify-center rounded-full border-2 ${
                          chosen ? 'scale-110 border-korvi-900' : 'border-transparent'
                        }`}
                        style={{ backgroundColor: color === '' ? NO_COLOR_SWATCH : color }}
                      >
                        {color === '' && <X className="h-3.5 w-3.5 text-korvi-500" aria-hidden="true" />}
                      </button>
                    );
                  })}
                </div>
              )}
            </div>
          </div>

          <div>
            <span className={labelClass}>Tags</span>
            {draft.tags.length > 0 && (
              <div className="mb-2 flex flex-wrap gap-1.5">
                {draft.tags.map((tag, index) => (
                  <span key={index} data-testid="tag-chip" className="flex items-center gap-1 rounded-full bg-korvi-100 px-2 py-0.5 text-xs text-korvi-800">
                    {tag}
                    <button
                      type="button"
                      aria-label={`Remove tag ${tag}`}
                      onClick={() => update({ tags: draft.tags.filter((_, i) => i !== index) })}
                      className="text-korvi-500 hover:text-korvi-800"
                    >
                      <X className="h-3 w-3" aria-hidden="true" />
                    </button>
                  </span>
                ))}
              </div>
            )}
            <div className="flex gap-2">
              <input
                type="text"
                value={tagInput}
                onChange={(event) => setTagInput(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === 'Enter') {
                    event.preventDefault();
                    commitTag();
                  }
                }}
                placeholder="Add tag and press Enter"
                className={`${inputBase} min-w-0 flex-1`}
              />
              <button
                type="button"
                aria-label="Add tag"
                onClick={commitTag}
                className="rounded-md border border-korvi-200 px-2.5 text-korvi-600 hover:bg-korvi-50"
              >
                <Tag className="h-4 w-4" aria-hidden="true" />
              </button>
            </div>
          </div>

          <div>
            <div className="mb-1 flex items-center justify-between">
              <span className={labelClass}>Details</span>
              <button
                type="button"
                onClick={() => update({ fields: [...draft.fields, { key: '', value: '' }] })}
                className="flex items-center gap-1 rounded px-1.5 py-0.5 text-xs text-korvi-700 hover:bg-korvi-100"
              >
                <Plus className="h-3 w-3" aria-hidden="true" />
                Add field
              </button>
            </div>
            {draft.fields.length === 0 ? (
              <p className="text-xs italic text-korvi-500">
                No detail fields. Click &quot;Add field&quot; to add structured data.
              </p>
            ) : (
              <div className="space-y-1.5">
                {draft.fields.map((field, index) => (
                  <div key={index} className="flex gap-2" data-testid="field-row">
                    <input
                      type="text"
                      value={field.key}
                      onChange={(event) => setField(index, { key: event.target.value })}
                      placeholder="Field name"
                      aria-label="Field name"
                      className={`${inputBase} w-36 shrink-0 font-semibold`}
                    />
                    <input
                      type="text"
                      value={field.value}
                      onChange={(event) => setField(index, { value: event.target.value })}
                      placeholder="Value"
                      aria-label={field.key.trim() === '' ? 'Value' : field.key}
                      className={`${inputBase} min-w-0 flex-1`}
                    />
                    <button
                      type="button"
                      aria-label="Remove field"
                      onClick={() => update({ fields: draft.fields.filter((_, i) => i !== index) })}
                      className="rounded p-1.5 text-korvi-400 hover:bg-red-50 hover:text-red-600"
                    >
                      <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
                    </button>
                  </div>
                ))}
              </div>
            )}
          </div>

          <label className="block">
            <span className={labelClass}>Notes</span>
            <textarea
              rows={10}
              spellCheck
              value={draft.body}
              onChange={(event) => update({ body: event.target.value })}
              placeholder="Write your notes here... backstory, personality traits, descriptions, relationships, plot connections..."
              className={`${inputClass} resize-y font-serif`}
            />
            <span className="mt-1 block text-xs text-korvi-400">Rich text editing will be available in a future update.</span>
          </label>
        </div>

        <footer className="flex justify-end gap-2 border-t border-korvi-200 px-5 py-3">
          <button
            type="button"
            onClick={onClose}
            className="rounded-md px-3 py-1.5 text-sm text-korvi-700 hover:bg-korvi-100"
          >
            Cancel
          </button>
          <button
            type="button"
            disabled={!canSave}
            onClick={() => void save()}
            className="flex items-center gap-1.5 rounded-md bg-korvi-800 px-3 py-1.5 text-sm font-medium text-korvi-50 hover:bg-korvi-900 disabled:cursor-not-allowed disabled:opacity-50"
          >
            {saving ? (
              <>
                <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden="true" />
                Saving...
              </>
            ) : (
              <>
                <Save className="h-4 w-4" aria-hidden="true" />
                {editing ? 'Save Changes' : 'Create Note'}
              </>
            )}
          </button>
        </footer>
      </div>
    </DialogBackdrop>
  );
}

const labelClass = fieldLabelClass;
const inputBase = fieldInputBase;
const inputClass = fieldInputClass;
