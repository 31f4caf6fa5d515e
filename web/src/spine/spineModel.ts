// Pure rules of the spine sidebar: the three sections, the titles of new
// entries, reordering within a section and the running word total.
import type { MatterType, SpineEntry, SpineEntryType } from '../types';
import { entryKey } from '../store/wordCounts';

export interface SpineSections {
  'front-matter': SpineEntry[];
  chapter: SpineEntry[];
  'back-matter': SpineEntry[];
}

/** Splits the spine into its three sections, each in spine order. */
export function splitSpine(spine: readonly SpineEntry[]): SpineSections {
  return {
    'front-matter': spine.filter((e) => e.type === 'front-matter'),
    chapter: spine.filter((e) => e.type === 'chapter'),
    'back-matter': spine.filter((e) => e.type === 'back-matter'),
  };
}

export { entryKey } from '../store/wordCounts';

function countOfType(spine: readonly SpineEntry[], type: SpineEntryType): number {
  return spine.reduce((n, e) => (e.type === type ? n + 1 : n), 0);
}

/** "Chapter N" with N one more than the chapters there are, whatever their titles. */
export function nextChapterTitle(spine: readonly SpineEntry[]): string {
  return `Chapter ${countOfType(spine, 'chapter') + 1}`;
}

/** "Untitled Page N", numbered within the page's own section. */
export function nextPageTitle(spine: readonly SpineEntry[], type: MatterType): string {
  return `Untitled Page ${countOfType(spine, type) + 1}`;
}

/**
 * Moves the dragged row of one section onto the target row's place and
 * rebuilds the spine section by section (front matter, chapters, back
 * matter). Returns null when nothing is to change: no target, a drop on
 * itself, or a row that is not in that section.
 */
export function moveWithinSection(
  spine: readonly SpineEntry[],
  section: SpineEntryType,
  draggedKey: string,
  targetKey: string | null,
): SpineEntry[] | null {
  if (targetKey === null || targetKey === draggedKey) return null;
  const sections = splitSpine(spine);
  const list = sections[section];
  const from = list.findIndex((e) => entryKey(e) === draggedKey);
  const to = list.findIndex((e) => entryKey(e) === targetKey);
  if (from < 0 || to < 0) return null;
  const moved = list.slice();
  const [entry] = moved.splice(from, 1);
  moved.splice(to, 0, entry);
  const next: SpineSections = { ...sections, [section]: moved };
  return [...next['front-matter'], ...next.chapter, ...next['back-matter']];
}

export function formatCount(n: number): string {
  return n.toLocaleString();
}
