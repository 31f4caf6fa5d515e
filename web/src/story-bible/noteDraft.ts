// What the note editor holds while open, and the save record built from it.
import type { Note, NoteCategory, NoteField, SaveNoteArgs } from '../types';
import { noteFieldTemplate } from './noteCategories';
import { plainTextDocument } from '../editor/sectionLoad';
import { docFromNoteText, noteBodyFits, noteTextFromDoc } from './noteText';

export interface NoteDraft {
  title: string;
  category: NoteCategory;
  /** The empty text stands for no colour. */
  color: string;
  tags: string[];
  fields: NoteField[];
  body: string;
  /** The body as it was loaded, when an existing note was loaded: saved back
   *  unchanged unless the body text was edited. `readOnly`: the stored body
   *  holds what the plain-text body cannot show (lists, quotes, marks); it is
   *  shown read-only and always saved back as stored. */
  loaded?: { content: unknown; body: string; readOnly: boolean };
}

/** A new note of a category: empty, with the category's detail fields. */
export function newNoteDraft(category: NoteCategory): NoteDraft {
  return {
    title: '',
    category,
    color: '',
    tags: [],
    fields: templateFields([], category),
    body: '',
  };
}

/** The form of a stored note. */
export function draftFromNote(note: Note): NoteDraft {
  const readOnly = !noteBodyFits(note.content);
  const body = noteTextFromDoc(readOnly ? plainTextDocument(note.content) : note.content);
  return {
    title: note.title,
    category: note.category,
    color: typeof note.color === 'string' ? note.color : '',
    tags: Array.isArray(note.tags) ? [...note.tags] : [],
    fields: Array.isArray(note.fields) ? note.fields.map((f) => ({ key: f.key, value: f.value })) : [],
    body,
    loaded: { content: note.content, body, readOnly },
  };
}

/** Whether the author changed anything of the draft since `start`. */
export function draftChanged(start: NoteDraft, now: NoteDraft): boolean {
  const typed = ({ loaded: _loaded, ...rest }: NoteDraft) => rest;
  return JSON.stringify(typed(start)) !== JSON.stringify(typed(now));
}

/** A new note's detail rows: while there are none, the template of the
 *  category; rows already there are kept. */
export function templateFields(fields: NoteField[], category: string): NoteField[] {
  if (fields.length > 0) return fields;
  return noteFieldTemplate(category).map((key) => ({ key, value: '' }));
}

/** The tags after the author typed one: trimmed, added once. */
export function addTag(tags: readonly string[], typed: string): string[] {
  const tag = typed.trim();
  if (tag === '' || tags.includes(tag)) return [...tags];
  return [...tags, tag];
}

/** The save record of the draft. Empty colour and tag lists are left out
 *  (the store then keeps none); rows whose key is blank are dropped, the
 *  others saved as typed. */
export function buildSaveNoteArgs(projectPath: string, id: string | undefined, draft: NoteDraft): SaveNoteArgs {
  const keepStored = draft.loaded !== undefined && (draft.loaded.readOnly || draft.body === draft.loaded.body);
  const args: SaveNoteArgs = {
    projectPath,
    title: draft.title.trim(),
    category: draft.category,
    fields: draft.fields.filter((f) => f.key.trim() !== '').map((f) => ({ key: f.key, value: f.value })),
    content: keepStored ? draft.loaded!.content : docFromNoteText(draft.body),
  };
  if (id !== undefined) args.id = id;
  if (draft.color !== '') args.color = draft.color;
  if (draft.tags.length > 0) args.tags = [...draft.tags];
  return args;
}
