// The manuscript editor instance, shared by `ManuscriptEditor` with the
// editing pane, the toolbar and the comment popover; absent until the library
// has created it.
import { createContext, useContext } from 'react';
import type { Editor } from '@tiptap/react';

export const ManuscriptEditorContext = createContext<Editor | null>(null);

export function useManuscriptEditor(): Editor | null {
  return useContext(ManuscriptEditorContext);
}

/** True while the editor shows a section it cannot read: read-only, never
 *  reported as a change, never saved. */
export const UnreadableSectionContext = createContext(false);

export function useUnreadableSection(): boolean {
  return useContext(UnreadableSectionContext);
}
