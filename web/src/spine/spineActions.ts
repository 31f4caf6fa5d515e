// The spine edits of the sidebar: each goes to the native side through a
// command and comes back into the store. A failure is logged with its
// step's prefix and passed on with that prefix in front, so that the
// sidebar (or the dialog that started it) shows it.
import { commands } from '../commands/client';
import { errorText } from '../common/errorText';
import type { HoldSaves } from './saveHold';
import { useAppStore } from '../store/appStore';
import type { MatterType, SpineEntry, SpineEntryType } from '../types';
import { moveWithinSection, nextChapterTitle, nextPageTitle } from './spineModel';

/** Logs a failed step and passes it on, named by its prefix. */
function fail(prefix: string, error: unknown): never {
  console.error(prefix, error);
  throw new Error(`${prefix} ${errorText(error)}`);
}

const currentSpine = (): SpineEntry[] => useAppStore.getState().manifest?.spine ?? [];

/** Appends "Chapter N" to the spine. The new chapter is not selected. */
export async function addChapter(): Promise<void> {
  const { projectPath } = useAppStore.getState();
  if (!projectPath) return;
  try {
    const entry = await commands.createChapter(projectPath, nextChapterTitle(currentSpine()));
    // Appended to the spine as it is now, not as it was at the click.
    useAppStore.getState().updateSpine([...currentSpine(), entry]);
  } catch (error) {
    fail('Failed to create chapter:', error);
  }
}

/** Creates "Untitled Page N" in a matter section, reloads the spine (the
 *  native side decides the page's place) and selects the new page. */
export async function addBlankPage(type: MatterType, select: (entry: SpineEntry) => Promise<void> | void): Promise<void> {
  const { projectPath } = useAppStore.getState();
  if (!projectPath) return;
  let entry: SpineEntry;
  try {
    entry = await commands.createMatterPage(projectPath, nextPageTitle(currentSpine(), type), type);
    const manifest = await commands.openProject(projectPath);
    useAppStore.getState().updateSpine(manifest.spine);
  } catch (error) {
    fail(`Failed to create ${type} page:`, error);
  }
  await select(entry);
}

/** A drag ended within one section: show the new order at once and store
 *  it; when storing fails, the previous order comes back on screen. */
export async function reorderSection(section: SpineEntryType, draggedKey: string, targetKey: string | null): Promise<void> {
  const previous = currentSpine();
  const next = moveWithinSection(previous, section, draggedKey, targetKey);
  if (!next) return;
  const { updateSpine, projectPath } = useAppStore.getState();
  updateSpine(next);
  if (!projectPath) return;
  try {
    await commands.reorderSpine(projectPath, next);
  } catch (error) {
    // Unless the spine has changed again since (a newer edit owns the screen).
    const state = useAppStore.getState();
    if (state.manifest?.spine === next) state.updateSpine(previous);
    fail('Failed to save spine order:', error);
  }
}

/** Renames an entry; a blank title sends nothing. Rejects with the error. */
export async function renameEntry(entry: SpineEntry, text: string): Promise<void> {
  const { projectPath } = useAppStore.getState();
  const title = text.trim();
  if (!projectPath || title === '') return;
  try {
    await commands.renameSpineEntry(projectPath, entry.file, title);
    useAppStore.getState().setManifest(await commands.openProject(projectPath));
  } catch (error) {
    fail('Failed to rename:', error);
  }
}

/**
 * Deletes an entry and its file. Saves of that file are held back from the
 * start, so that a pending autosave never writes the deleted section back.
 * When the open entry was deleted, the first entry of the new spine is
 * selected, or, with an empty spine, nothing is shown. Rejects with the error.
 */
export async function deleteEntry(
  entry: SpineEntry,
  holdSaves: HoldSaves | undefined,
  select: (entry: SpineEntry) => Promise<void> | void,
): Promise<void> {
  const { projectPath } = useAppStore.getState();
  if (!projectPath) return;
  const hold = holdSaves?.(entry.file);
  try {
    try {
      await commands.deleteChapter(projectPath, entry.file, entry.type);
    } catch (error) {
      hold?.release();
      throw error;
    }
    hold?.drop();
    const manifest = await commands.openProject(projectPath);
    const state = useAppStore.getState();
    state.setManifest(manifest);
    if (state.activeEntry?.file === entry.file) {
      if (manifest.spine.length > 0) void select(manifest.spine[0]);
      else state.setActiveEntry(null, null);
    }
  } catch (error) {
    fail('Failed to delete:', error);
  }
}
