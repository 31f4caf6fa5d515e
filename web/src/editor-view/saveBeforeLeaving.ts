// Everything unsaved is written before the author leaves the project or
// exports: the open detail edits of the inspector and the open section.
// Answers why that failed, or null when all is saved.
import { errorText } from '../common/errorText';
import { finishOpenEdits } from '../common/openEdits';

export async function saveBeforeLeaving(saveSection: () => Promise<void>): Promise<string | null> {
  const [edits, section] = await Promise.allSettled([finishOpenEdits(), saveSection()]);
  if (section.status === 'rejected') return errorText(section.reason);
  if (edits.status === 'fulfilled' && edits.value.length > 0) return edits.value[0];
  return null;
}
