// The snippet categories in the order the library lists them.
import type { SnippetCategory } from '../types';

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

/** A category's label; a value the page does not know is shown raw. */
export function snippetCategoryLabel(value: string): string {
  return SNIPPET_CATEGORIES.find((c) => c.value === value)?.label ?? value;
}

/** A section type as words: "front-matter" reads "front matter". */
export function targetLabel(target: string): string {
  return target.replace('-', ' ');
}
