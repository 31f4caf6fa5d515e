// The record the snippet form saves.
import type { MatterType, SaveSnippetArgs, Snippet, SnippetCategory } from '../types';

export interface SnippetFormValues {
  title: string;
  category: SnippetCategory;
  description: string;
  target: MatterType;
}

/** The form's start values: the edited snippet's, or a new custom snippet
 *  for the section whose menu opened the library. */
export function snippetFormStart(snippet: Snippet | null, defaultTarget: MatterType): SnippetFormValues {
  if (!snippet) return { title: '', category: 'custom', description: '', target: defaultTarget };
  return {
    title: snippet.title,
    category: snippet.category,
    description: snippet.description ?? '',
    target: snippet.target === 'back-matter' ? 'back-matter' : 'front-matter',
  };
}

/** The save record: title and description trimmed; no id for a new snippet. */
export function buildSaveSnippetArgs(id: string | undefined, values: SnippetFormValues, content: unknown): SaveSnippetArgs {
  const args: SaveSnippetArgs = {
    title: values.title.trim(),
    category: values.category,
    description: values.description.trim(),
    content,
    target: values.target,
  };
  if (id !== undefined) args.id = id;
  return args;
}

/** A snippet can be saved once its title holds more than blanks. */
export function canSaveSnippet(values: SnippetFormValues, saving: boolean): boolean {
  return !saving && values.title.trim() !== '';
}
