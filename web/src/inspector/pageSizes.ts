// Which page size the PDF export prints a book in, as the inspector shows it.
import type { OptionEntry } from '../types';

/** The id among `sizes` that the manifest's `trimSize` selects, read as the
 *  export reads it (trimmed, lower-cased, "_" as "-"), so "US_Trade" shows
 *  the US Trade size it prints; '' (the theme's own size) when it names none. */
export function shownTrimSize(trimSize: string | null | undefined, sizes: readonly OptionEntry[]): string {
  const id = (trimSize ?? '').trim().toLowerCase().replaceAll('_', '-');
  return sizes.some((size) => size.id === id) ? id : '';
}
