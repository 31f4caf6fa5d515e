// The story bible's commands. The client and the store are passed in (tests
// give fakes); each failure is logged with its step's prefix and passed on,
// so that the panel or the note dialog shows it to the author.
import type { CommandClient } from '../commands/client';
import { logged } from '../common/logged';
import type { useAppStore } from '../store/appStore';
import type { Note, SaveNoteArgs } from '../types';

export interface NoteDeps {
  commands: Pick<CommandClient, 'listNotes' | 'getNote' | 'saveNote' | 'deleteNote'>;
  store: Pick<typeof useAppStore, 'getState'>;
}

/** Reads the open project's notes into the store. An answer that comes back
 *  after the author switched projects is dropped. */
export async function loadNotes({ commands, store }: NoteDeps): Promise<void> {
  const projectPath = store.getState().projectPath;
  if (!projectPath) return;
  const notes = await logged('Failed to load notes:', () => commands.listNotes(projectPath));
  if (store.getState().projectPath === projectPath) store.getState().setNotes(notes);
}

/** Deletes a note for good, then reloads the list. */
export async function deleteNote(id: string, deps: NoteDeps): Promise<void> {
  const projectPath = deps.store.getState().projectPath;
  if (!projectPath) return;
  await logged('Failed to delete note:', () => deps.commands.deleteNote(projectPath, id));
  await loadNotes(deps).catch(() => {
    // The note is gone; the list catches up with the next load.
  });
}

export function loadNote(projectPath: string, id: string, { commands }: NoteDeps): Promise<Note> {
  return logged('Failed to load note:', () => commands.getNote(projectPath, id));
}

export function saveNote(args: SaveNoteArgs, { commands }: NoteDeps): Promise<Note> {
  return logged('Failed to save note:', () => commands.saveNote(args));
}
