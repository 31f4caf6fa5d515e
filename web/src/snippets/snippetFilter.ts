// Which snippets the library lists, and the counts of its filter column.
import type { SnippetSummary } from '../types';

/** Listed when the filter is "all" or the snippet's category, and, when the
 *  search is not empty, when the search (lower-cased, spaces included)
 *  occurs in the title or the description. */
export function filterSnippets(snippets: readonly SnippetSummary[], filter: string, search: string): SnippetSummary[] {
  const needle = search.toLowerCase();
  return snippets.filter((s) => {
    if (filter !== 'all' && s.category !== filter) return false;
    if (needle === '') return true;
    return s.title.toLowerCase().includes(needle) || (s.description ?? '').toLowerCase().includes(needle);
  });
}

export function countSnippetsByCategory(snippets: readonly SnippetSummary[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const s of snippets) counts.set(s.category, (counts.get(s.category) ?? 0) + 1);
  return counts;
}

/** The text of an empty list: the library itself may be empty, or only the
 *  filter and search leave nothing. */
export function emptySnippetListText(librarySize: number): string {
  return librarySize === 0 ? 'No snippets available.' : 'No snippets match your search.';
}
