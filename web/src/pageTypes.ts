// The page's own types beside the generated record types of
// commands/contract.ts (types.ts re-exports both): the editor's document
// form, and argument shapes that no native record describes.
import type { CommandArgs, SpineEntryType } from './commands/contract';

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
export type SaveSnippetArgs = CommandArgs<'save_snippet'>;
