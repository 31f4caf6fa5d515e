// Edits that are still open in fields which save when they are left (the
// inspector's book details). Leaving the project, the window closing or any
// other way out finishes them first, so that typed text is never dropped
// with the field that held it.
import { errorText } from './errorText';

type Finish = () => void;

const open = new Set<Finish>();
const saving = new Set<Promise<unknown>>();

/** Registers the way to finish one open edit; answers its removal. */
export function registerOpenEdit(finish: Finish): () => void {
  open.add(finish);
  return () => {
    open.delete(finish);
  };
}

/** Keeps a started save until it has settled, so that finishing can wait
 *  for it. */
export function trackEditSave(save: Promise<unknown>): void {
  saving.add(save);
  const forget = () => saving.delete(save);
  save.then(forget, forget);
}

/** Finishes every open edit (each saves its text) and waits for every
 *  save still running; answers the error texts of those that failed. */
export async function finishOpenEdits(): Promise<string[]> {
  for (const finish of [...open]) finish();
  const results = await Promise.allSettled([...saving]);
  return results.flatMap((r) => (r.status === 'rejected' ? [errorText(r.reason)] : []));
}
