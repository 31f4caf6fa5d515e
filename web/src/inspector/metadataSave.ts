// Saving the book's details, export theme and page size from the inspector.
// The store's manifest shows a change at once; the native side's answer is
// laid over it when it comes.
import { commands as defaultCommands, type CommandClient } from '../commands/client';
import { errorText } from '../common/errorText';
import { useAppStore } from '../store/appStore';
import type { ProjectManifest, UpdateProjectMetadataArgs } from '../types';

export type DetailKey = 'title' | 'subtitle' | 'authorName' | 'publisher' | 'isbn' | 'language';

export interface MetadataDeps {
  commands: Pick<CommandClient, 'updateProjectMetadata'>;
  store: Pick<typeof useAppStore, 'getState'>;
}

const defaultDeps: MetadataDeps = { commands: defaultCommands, store: useAppStore };

/** The manifest with one detail changed ("authorName" is the author's name). */
export function withDetail(manifest: ProjectManifest, key: DetailKey, value: string): ProjectManifest {
  if (key === 'authorName') return { ...manifest, author: { ...manifest.author, name: value } };
  return { ...manifest, [key]: value };
}

type ManifestKey = keyof ProjectManifest;

/** The manifest field a details key is stored in. */
function manifestKey(key: DetailKey): ManifestKey {
  return key === 'authorName' ? 'author' : key;
}

/** The answer to a save over the current manifest: the saved field and the
 *  change stamp come from the answer; every other field stays as it now is,
 *  because the answer was made before changes the author may have made
 *  since (another detail, theme or page size still on its way). */
export function layOver(current: ProjectManifest | null, answered: ProjectManifest, saved: ManifestKey): ProjectManifest {
  if (!current) return answered;
  const next: ProjectManifest = { ...current };
  const take = <K extends ManifestKey>(key: K) => {
    if (Object.hasOwn(answered, key)) next[key] = answered[key];
  };
  take(saved);
  take('modified');
  return next;
}

/** A details field was committed with a changed text. Rejects with the
 *  error when the native side could not store it. */
export async function saveDetail(key: DetailKey, value: string, deps: MetadataDeps = defaultDeps): Promise<void> {
  const { store, commands } = deps;
  const { manifest, projectPath, setManifest } = store.getState();
  if (manifest) setManifest(withDetail(manifest, key, value));
  if (!projectPath || !manifest) return;
  const args: UpdateProjectMetadataArgs = { projectPath, [key]: value };
  try {
    const answered = await commands.updateProjectMetadata(args);
    store.getState().setManifest(layOver(store.getState().manifest, answered, manifestKey(key)));
  } catch (error) {
    // The new text stays shown; it is not on disk until the next save. The
    // caller tells the author.
    console.error('Failed to save metadata', error);
    throw error;
  }
}

type ChoiceKey = 'theme' | 'trimSize';

async function saveChoice(
  key: ChoiceKey,
  chosen: string,
  settle: (answered: ProjectManifest) => string,
  failureText: string,
  deps: MetadataDeps,
): Promise<string | null> {
  const { store, commands } = deps;
  const { manifest, projectPath, setManifest } = store.getState();
  if (!projectPath || !manifest) return null;
  const previous = manifest[key];
  setManifest({ ...manifest, [key]: chosen });
  try {
    const answered = await commands.updateProjectMetadata({ projectPath, [key]: chosen });
    const merged = layOver(store.getState().manifest, answered, key);
    store.getState().setManifest({ ...merged, [key]: settle(answered) });
    return null;
  } catch (error) {
    console.error(failureText, error);
    // Only this choice goes back; whatever else changed meanwhile (a spine
    // edit, another detail) stays as it now is.
    const current = store.getState().manifest;
    if (current) store.getState().setManifest({ ...current, [key]: previous });
    return errorText(error);
  }
}

/** A theme was picked in the select. Answers why it could not be stored,
 *  or null. */
export function saveTheme(id: string, deps: MetadataDeps = defaultDeps): Promise<string | null> {
  return saveChoice(
    'theme',
    id,
    (answered) => (typeof answered.theme === 'string' && answered.theme.trim() !== '' ? answered.theme : id),
    'Failed to save export theme',
    deps,
  );
}

/** A page size was picked ("" is the theme's default). Answers why it
 *  could not be stored, or null. */
export function saveTrimSize(id: string, deps: MetadataDeps = defaultDeps): Promise<string | null> {
  return saveChoice(
    'trimSize',
    id,
    (answered) => (Object.hasOwn(answered, 'trimSize') ? answered.trimSize : id),
    'Failed to save trim size',
    deps,
  );
}
