// The page's own types beside the generated record types of types.ts (which
// re-exports these): the editor's document form, and argument shapes that no
// native record describes.
import type { SnippetCategory, SpineEntryType } from './types';

/** A rich-text document (or one of its nodes) in the editor's JSON form. */
export interface DocumentNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: DocumentNode[];
  marks?: { type: string; attrs?: Record<string, unknown> }[];
  text?: string;
}

export type MatterType = Exclude<SpineEntryType, 'chapter'>;

/** The fields of save_snippet, which travel at the top level of its arguments. */
export interface SaveSnippetArgs {
  /** Absent for a new snippet. */
  id?: string;
  title: string;
  category: SnippetCategory;
  description: string;
  content: unknown;
  target: SpineEntryType;
}
