// The snippet categories in the order the library lists them, and what the
// library's search looks in.
import { categoryLabel, type CategorySearch } from '../common/categoryFilter';
import type { SnippetCategory, SnippetSummary } from '../types';

export const SNIPPET_CATEGORIES: readonly { value: SnippetCategory; label: string }[] = [
  { value: 'about-author', label: 'About the Author' },
  { value: 'also-by', label: 'Also By' },
  { value: 'publisher', label: 'Publisher' },
  { value: 'dedication', label: 'Dedication' },
  { value: 'acknowledgements', label: 'Acknowledgements' },
  { value: 'copyright', label: 'Copyright' },
  { value: 'epigraph', label: 'Epigraph' },
  { value: 'foreword', label: 'Foreword' },
  { value: 'custom', label: 'Custom' },
];

/** The search looks in the title and the description; a search of only
 *  spaces is not empty, it finds that run of spaces. */
export const SNIPPET_SEARCH: CategorySearch<SnippetSummary> = {
  searchedTexts: (s) => [s.title, s.description ?? ''],
  blanksSearch: true,
};

/** A category's label; a value the page does not know is shown raw. */
export function snippetCategoryLabel(value: string): string {
  return categoryLabel(SNIPPET_CATEGORIES, value);
}

/** A section type as words: "front-matter" reads "front matter". */
export function targetLabel(target: string): string {
  return target.replace('-', ' ');
}

/** The text of an empty list: the library itself may be empty, or only the
 *  filter and search leave nothing. */
export function emptySnippetListText(librarySize: number): string {
  return librarySize === 0 ? 'No snippets available.' : 'No snippets match your search.';
}
