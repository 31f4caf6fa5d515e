// Creates or edits one note: title, category, colour, tags, detail fields
// and a plain-text body.
import { LoaderCircle, Palette, Plus, Save, Tag, Trash2, X } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { commands } from '../commands/client';
import { Dialog, DialogBody, DialogButton, DialogError, DialogFooter, DialogHeader } from '../common/Dialog';
import { errorText } from '../common/errorText';
import { FieldHint, FieldLabel, SelectField, TextArea, TextField, TextInput } from '../common/fields';
import { ReadOnlyNotice } from '../common/ReadOnlyNotice';
import { useDiscardQuestion } from '../common/useDiscardQuestion';
import { useAppStore } from '../store/appStore';
import type { NoteCategory } from '../types';
import { NOTE_CATEGORIES, NOTE_COLORS, safeNoteColor } from './noteCategories';
import { addTag, buildSaveNoteArgs, draftChanged, draftFromNote, newNoteDraft, templateFields, type NoteDraft } from './noteDraft';
import { loadNote, saveNote, type NoteDeps } from './noteActions';
import { NoteBodyEditor } from './NoteBodyEditor';

interface NoteEditorDialogProps {
  /** Absent for a new note. */
  noteId?: string;
  defaultCategory: NoteCategory;
  onClose: () => void;
}

const NO_COLOR_SWATCH = '#f1f0ee';

// A border in place of the dialogs' shadow: without a graphics card the
// window paints the shadow of a box this large again with every frame that
// redraws the box (opening, the spinner giving way to the form), two to
// three times the cost of the frame without it.
const EDGE = 'border border-korvi-300 shadow-none!';

export const UNREADABLE_NOTE_MESSAGE =
  'This note contains formatting or content that the Notes box cannot show. It is shown read-only as plain text, and saving keeps it as it is.';
const deps: NoteDeps = { commands, store: useAppStore };

/** A note that takes longer than this to load shows a spinner meanwhile; one
 *  that comes sooner opens as a section does, with no frame of the spinner
 *  (and its dimmed window) drawn before it. */
const NOTE_SPINNER_AFTER_MS = 200;

export function NoteEditorDialog({ noteId, defaultCategory, onClose }: NoteEditorDialogProps) {
  const editing = noteId !== undefined;
  const [draft, setDraft] = useState<NoteDraft>(() =>
    editing ? { ...newNoteDraft(defaultCategory), fields: [] } : newNoteDraft(defaultCategory),
  );
  // The draft as opened (or as loaded): Escape asks before dropping changes to it.
  const [start, setStart] = useState(draft);
  const [tagInput, setTagInput] = useState('');
  const [saving, setSaving] = useState(false);
  // Guards against a second click that arrives before the button is disabled.
  const savingRef = useRef(false);
  const [loading, setLoading] = useState(editing);
  const [slow, setSlow] = useState(false);
  const [gridOpen, setGridOpen] = useState(false);
  const [error, setError] = useState('');
  // A note that could not be read is never saved over with an empty form.
  const [loadFailed, setLoadFailed] = useState(false);

  // The note is asked for as the dialog mounts, before its first frame is
  // painted: the answer is on its way while the spinner is drawn, as a
  // section's load goes out with the click that opens it.
  useLayoutEffect(() => {
    if (noteId === undefined) return;
    const projectPath = useAppStore.getState().projectPath;
    if (!projectPath) {
      setLoading(false);
      return;
    }
    let live = true;
    setLoading(true);
    loadNote(projectPath, noteId, deps)
      .then((note) => {
        if (!live) return;
        const loaded = draftFromNote(note);
        setDraft(loaded);
        setStart(loaded);
      })
      .catch((failure: unknown) => {
        if (!live) return;
        setError(errorText(failure));
        setLoadFailed(true);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [noteId]);

  useEffect(() => {
    if (!loading) return;
    const timer = window.setTimeout(() => setSlow(true), NOTE_SPINNER_AFTER_MS);
    return () => window.clearTimeout(timer);
  }, [loading]);

  const update = (patch: Partial<NoteDraft>) => setDraft((d) => ({ ...d, ...patch }));

  const changeCategory = (category: NoteCategory) =>
    setDraft((d) => ({ ...d, category, fields: editing ? d.fields : templateFields(d.fields, category) }));

  const commitTag = () => {
    setDraft((d) => ({ ...d, tags: addTag(d.tags, tagInput) }));
    setTagInput('');
  };

  const setField = (index: number, patch: { key?: string; value?: string }) =>
    setDraft((d) => ({ ...d, fields: d.fields.map((f, i) => (i === index ? { ...f, ...patch } : f)) }));

  const discard = useDiscardQuestion(() => tagInput.trim() !== '' || draftChanged(start, draft), onClose);

  const canSave = !saving && !loadFailed && draft.title.trim() !== '';

  const save = async () => {
    const projectPath = useAppStore.getState().projectPath;
    if (!projectPath || !canSave || savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    setError('');
    try {
      await saveNote(buildSaveNoteArgs(projectPath, noteId, draft), deps);
    } catch (failure) {
      setError(errorText(failure));
      return;
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
    onClose();
  };

  if (loading) {
    if (!slow) return null;
    return (
      <Dialog label="Loading note" onClose={onClose} className={`p-6 ${EDGE}`}>
        <div role="status" aria-label="Loading note">
          <LoaderCircle className="h-6 w-6 animate-spin text-korvi-600" aria-hidden="true" />
        </div>
      </Dialog>
    );
  }

  const shownColor = safeNoteColor(draft.color);

  return (
    <Dialog
      label={editing ? 'Edit Note' : 'New Note'}
      onClose={onClose}
      onEscape={discard.onEscape}
      className={`max-h-[90vh] w-full max-w-[42rem] ${EDGE}`}
    >
      <DialogHeader title={editing ? 'Edit Note' : 'New Note'} onClose={onClose} />

      <DialogBody className="space-y-4 px-5 py-4">
        <DialogError>{error}</DialogError>
        <TextField
          label="Title"
          autoFocus
          spellCheck
          value={draft.title}
          onValueChange={(title) => update({ title })}
          placeholder="e.g. Captain Elara Voss"
        />

        <div className="flex gap-4">
          <SelectField
            label="Category"
            className="block flex-1"
            value={draft.category}
            onValueChange={(category) => changeCategory(category as NoteCategory)}
            options={NOTE_CATEGORIES}
          />

          <div
            className="relative"
            onKeyDown={(event) => {
              // Escape shuts the open colour grid first, not the dialog.
              if (event.key === 'Escape' && gridOpen) {
                event.preventDefault();
                setGridOpen(false);
              }
            }}
          >
            <FieldLabel>Color</FieldLabel>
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
              <div
                className="absolute right-0 z-10 mt-1 grid grid-cols-4 gap-2 rounded-md border border-korvi-200 bg-white p-2 shadow-lg"
                role="listbox"
                aria-label="Colors"
              >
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
          <FieldLabel>Tags</FieldLabel>
          {draft.tags.length > 0 && (
            <div className="mb-2 flex flex-wrap gap-1.5">
              {draft.tags.map((tag, index) => (
                <span
                  key={index}
                  data-testid="tag-chip"
                  className="flex items-center gap-1 rounded-full bg-korvi-100 px-2 py-0.5 text-xs text-korvi-800"
                >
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
            <TextInput
              value={tagInput}
              onValueChange={setTagInput}
              aria-label="Tag"
              onKeyDown={(event) => {
                if (event.key === 'Enter') {
                  event.preventDefault();
                  commitTag();
                }
              }}
              placeholder="Add tag and press Enter"
              className="min-w-0 flex-1"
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
            <FieldLabel>Details</FieldLabel>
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
            <p className="text-xs italic text-korvi-500">No detail fields. Click &quot;Add field&quot; to add structured data.</p>
          ) : (
            <div className="space-y-1.5">
              {draft.fields.map((field, index) => (
                <div key={index} className="flex gap-2" data-testid="field-row">
                  <TextInput
                    value={field.key}
                    spellCheck
                    onValueChange={(key) => setField(index, { key })}
                    placeholder="Field name"
                    aria-label="Field name"
                    className="w-36 shrink-0 font-semibold"
                  />
                  {/* A text area of one line: a value may be long or hold
                      line breaks, which a one-line input would cut or drop. */}
                  <TextArea
                    rows={1}
                    value={field.value}
                    spellCheck
                    onValueChange={(value) => setField(index, { value })}
                    placeholder="Value"
                    aria-label={field.key.trim() === '' ? 'Value' : field.key}
                    className="block min-w-0 flex-1"
                    areaClassName="resize-y"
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

        {draft.loaded?.readOnly && <ReadOnlyNotice>{UNREADABLE_NOTE_MESSAGE}</ReadOnlyNotice>}
        <div>
          <FieldLabel>Notes</FieldLabel>
          <NoteBodyEditor
            label="Notes"
            readOnly={draft.loaded?.readOnly}
            value={draft.body}
            onValueChange={(body) => update({ body })}
            placeholder="Write your notes here... backstory, personality traits, descriptions, relationships, plot connections..."
          />
          <FieldHint>Rich text editing will be available in a future update.</FieldHint>
        </div>
      </DialogBody>

      <DialogFooter>
        <DialogButton onClick={onClose}>Cancel</DialogButton>
        <DialogButton tone="primary" disabled={!canSave} onClick={() => void save()}>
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
        </DialogButton>
      </DialogFooter>
      {discard.question}
    </Dialog>
  );
}
