// Which notes the story bible lists, and how it groups them.
import type { NoteSummary } from '../types';

export type NoteFilter = 'all' | string;

/** A note is listed when the filter is "all" or its category, and, when the
 *  search holds more than blanks, the search (lower-cased, spaces kept)
 *  occurs in its title or in one of its tags. */
export function filterNotes(notes: readonly NoteSummary[], filter: NoteFilter, search: string): NoteSummary[] {
  const needle = search.trim() === '' ? null : search.toLowerCase();
  return notes.filter((note) => {
    if (filter !== 'all' && note.category !== filter) return false;
    if (needle === null) return true;
    return note.title.toLowerCase().includes(needle) || (note.tags ?? []).some((tag) => tag.toLowerCase().includes(needle));
  });
}

export interface NoteGroup {
  category: string;
  notes: NoteSummary[];
}

/** The notes by category, the groups in the order in which their first
 *  notes stand; the order within a group is kept. */
export function groupNotesByCategory(notes: readonly NoteSummary[]): NoteGroup[] {
  const groups = new Map<string, NoteSummary[]>();
  for (const note of notes) {
    const group = groups.get(note.category);
    if (group) group.push(note);
    else groups.set(note.category, [note]);
  }
  return [...groups].map(([category, list]) => ({ category, notes: list }));
}

/** How many notes there are of each category. */
export function countNotesByCategory(notes: readonly NoteSummary[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const note of notes) counts.set(note.category, (counts.get(note.category) ?? 0) + 1);
  return counts;
}
