// The five export themes the page offers, and how a manifest's theme value
// maps onto them. The export dialog shows the same names.
import type { OptionEntry } from '../types';

export interface ThemeOption {
  id: string;
  label: string;
  description: string;
}

export const EXPORT_THEME_OPTIONS: readonly ThemeOption[] = [
  { id: 'classic', label: 'Classic', description: 'EB Garamond — traditional serif, centred bold headings' },
  { id: 'literary', label: 'Literary', description: 'Cormorant Garamond — elegant serif, small caps, fleurons' },
  { id: 'modern', label: 'Modern', description: 'Inter — clean sans-serif, block paragraphs, ruled headings' },
  { id: 'manuscript', label: 'Manuscript', description: 'Source Code Pro — monospaced, double-spaced, submission format' },
  { id: 'book-club', label: 'Book Club', description: 'Literata — warm serif, italic headings, reader-friendly' },
];

// Theme names written by earlier versions of the app and by hand.
const THEME_ALIASES: Readonly<Record<string, string>> = {
  romance: 'classic',
  thriller: 'classic',
  'non-fiction': 'classic',
  nonfiction: 'classic',
  bookclub: 'book-club',
};

/** A manifest's theme value as one of the five page theme ids; anything
 *  unknown (or absent) is "classic". */
export function normalizeThemeId(theme: string | null | undefined): string {
  const id = (theme ?? '').trim().toLowerCase();
  if (Object.hasOwn(THEME_ALIASES, id)) return THEME_ALIASES[id];
  return EXPORT_THEME_OPTIONS.some((t) => t.id === id) ? id : 'classic';
}

/** The page's theme choices with the labels the native catalogue answered;
 *  descriptions stay the page's, unknown ids are ignored. */
export function mergeThemeLabels(options: readonly ThemeOption[], answered: readonly OptionEntry[]): ThemeOption[] {
  return options.map((option) => {
    const match = answered.find((a) => a.id === option.id);
    return match && typeof match.label === 'string' ? { ...option, label: match.label } : { ...option };
  });
}

/** "front-matter" as "Front Matter", "book-club" as "Book Club": the first
 *  hyphen becomes a space and every word starts upper-case. */
export function titleCaseWords(value: string): string {
  return value
    .replace('-', ' ')
    .split(' ')
    .map((word) => (word === '' ? word : word[0].toUpperCase() + word.slice(1)))
    .join(' ');
}
