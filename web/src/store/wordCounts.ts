// The word counts of a project's sections, kept in the store under the
// section's type and file: a front-matter and a back-matter page may share a
// file name, and each has its own count.
import type { SpineEntry, WordStats } from '../types';

/** The identity of a section: the same file name may stand in two sections. */
export function entryKey(entry: Pick<SpineEntry, 'type' | 'file'>): string {
  return `${entry.type}/${entry.file}`;
}

export function sectionWords(
  wordCounts: Readonly<Record<string, WordStats>>,
  entry: Pick<SpineEntry, 'type' | 'file'>,
): WordStats | undefined {
  const key = entryKey(entry);
  return Object.hasOwn(wordCounts, key) ? wordCounts[key] : undefined;
}

/** The book's total: the sections of the spine that have been counted
 *  (a deleted section no longer adds to it). */
export function bookWords(spine: readonly Pick<SpineEntry, 'type' | 'file'>[], wordCounts: Readonly<Record<string, WordStats>>): number {
  return spine.reduce((n, entry) => n + (sectionWords(wordCounts, entry)?.words ?? 0), 0);
}
