// Placeholder: the rich-text editor of the editor screen. Replaced by the
// real Tiptap editor; the props and exports below are the contract.
import { createContext, useContext, type ReactNode } from 'react';
import type { Editor } from '@tiptap/react';
import type { DocumentNode } from '../types';

export interface ManuscriptEditorProps {
  /** The document to show (the store's activeContent), or null. */
  content: DocumentNode | null;
  /** Called with the editor's JSON document after every change. */
  onChange: (doc: DocumentNode) => void;
  /** The editor screen's layout. */
  children?: ReactNode;
}

/** The editor instance, absent until the library has created it. */
export const ManuscriptEditorContext = createContext<Editor | null>(null);

export function useManuscriptEditor(): Editor | null {
  return useContext(ManuscriptEditorContext);
}

export function ManuscriptEditor({ children }: ManuscriptEditorProps) {
  return (
    <ManuscriptEditorContext.Provider value={null}>{children}</ManuscriptEditorContext.Provider>
  );
}

export function EditorPane() {
  return (
    <div className="flex h-full items-center justify-center text-neutral-400">
      Select a chapter to start editing
    </div>
  );
}
