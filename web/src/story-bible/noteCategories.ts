// The story bible's categories with their labels and icons, what its search
// looks in, the detail fields a new note starts with, and the colour choices.
import { Calendar, Film, Gem, Lightbulb, MapPin, Shield, StickyNote, User, type LucideIcon } from 'lucide-react';
import { categoryLabel, findCategory, type CategorySearch } from '../common/categoryFilter';
import type { NoteCategory, NoteSummary } from '../types';

export interface NoteCategoryInfo {
  value: NoteCategory;
  label: string;
  icon: LucideIcon;
}

export const NOTE_CATEGORIES: readonly NoteCategoryInfo[] = [
  { value: 'character', label: 'Characters', icon: User },
  { value: 'scene', label: 'Scenes', icon: Film },
  { value: 'location', label: 'Locations', icon: MapPin },
  { value: 'item', label: 'Items', icon: Gem },
  { value: 'faction', label: 'Factions', icon: Shield },
  { value: 'event', label: 'Events', icon: Calendar },
  { value: 'theme', label: 'Themes', icon: Lightbulb },
  { value: 'custom', label: 'Custom', icon: StickyNote },
];

/** The search looks in the title and the tags; a search of only blanks
 *  filters nothing. */
export const NOTE_SEARCH: CategorySearch<NoteSummary> = {
  searchedTexts: (note) => [note.title, ...(note.tags ?? [])],
  blanksSearch: false,
};

export const NOTE_FIELD_TEMPLATES: Readonly<Record<NoteCategory, readonly string[]>> = {
  character: ['Role', 'Age', 'Appearance', 'Motivation', 'Arc'],
  scene: ['POV Character', 'Location', 'Conflict', 'Outcome'],
  location: ['Region', 'Climate', 'Significance'],
  item: ['Type', 'Owner', 'Significance'],
  faction: ['Leader', 'Goal', 'Allies', 'Enemies'],
  event: ['Date', 'Location', 'Participants', 'Consequence'],
  theme: ['Motif', 'Symbolism'],
  custom: [],
};

/** The colour swatches; the empty text stands for "no colour". */
export const NOTE_COLORS: readonly string[] = [
  '',
  '#7c3aed',
  '#2563eb',
  '#059669',
  '#d97706',
  '#dc2626',
  '#db2777',
  '#7c2d12',
  '#475569',
  '#0891b2',
  '#4f46e5',
];

export function findNoteCategory(value: string): NoteCategoryInfo | undefined {
  return findCategory(NOTE_CATEGORIES, value);
}

/** The label of a category; a value the page does not know is shown raw. */
export function noteCategoryLabel(value: string): string {
  return categoryLabel(NOTE_CATEGORIES, value);
}

export function noteCategoryIcon(value: string): LucideIcon {
  return findNoteCategory(value)?.icon ?? StickyNote;
}

/** The detail field keys a new note of this category starts with (none for
 *  a category the page does not know). */
export function noteFieldTemplate(category: string): readonly string[] {
  return Object.hasOwn(NOTE_FIELD_TEMPLATES, category) ? NOTE_FIELD_TEMPLATES[category as NoteCategory] : [];
}

const HEX_COLOR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

/** A stored colour is only ever used when it is a plain hex colour (#rgb,
 *  #rgba, #rrggbb, #rrggbbaa). Notes can come from outside the page (the AI
 *  import writes its own colours, files can be edited by hand), and a colour
 *  is placed into a style: anything else is treated as no colour. */
export function safeNoteColor(color: unknown): string | null {
  return typeof color === 'string' && HEX_COLOR.test(color) ? color : null;
}
