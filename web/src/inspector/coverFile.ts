// Asks the author for a cover image file through the native file dialog.
import { open } from '../shell/dialog';

export const COVER_DIALOG_OPTIONS = {
  title: 'Choose Cover Image',
  filters: [{ name: 'Images', extensions: ['jpg', 'jpeg', 'png', 'webp'] }],
  multiple: false,
} as const;

/** The chosen file's path, or null when the dialog was cancelled. */
export async function chooseCoverFile(): Promise<string | null> {
  const chosen: unknown = await open({
    ...COVER_DIALOG_OPTIONS,
    filters: COVER_DIALOG_OPTIONS.filters.map((f) => ({ name: f.name, extensions: [...f.extensions] })),
  });
  if (typeof chosen === 'string' && chosen !== '') return chosen;
  if (Array.isArray(chosen) && typeof chosen[0] === 'string') return chosen[0];
  return null;
}
