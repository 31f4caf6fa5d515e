// The snippet library's commands. The client is passed in (tests give a
// fake); each failure is logged with its step's prefix and passed on, so
// that the dialog shows it to the author.
import type { CommandClient } from '../commands/client';
import { logged } from '../common/logged';
import type { SaveSnippetArgs, Snippet, SnippetSummary, SpineEntry } from '../types';

export type SnippetCommands = Pick<
  CommandClient,
  'listSnippets' | 'getSnippet' | 'saveSnippet' | 'deleteSnippet' | 'insertSnippetIntoProject'
>;

export const loadSnippets = (commands: SnippetCommands): Promise<SnippetSummary[]> =>
  logged('Failed to load snippets:', () => commands.listSnippets());

export const loadSnippet = (commands: SnippetCommands, id: string): Promise<Snippet> =>
  logged('Failed to load snippet:', () => commands.getSnippet(id));

export const saveSnippet = (commands: SnippetCommands, args: SaveSnippetArgs): Promise<Snippet> =>
  logged('Failed to save snippet:', () => commands.saveSnippet(args));

export const deleteSnippet = (commands: SnippetCommands, id: string): Promise<null> =>
  logged('Failed to delete snippet:', () => commands.deleteSnippet(id));

/** Inserts a snippet as a new page; the native side places it by the
 *  snippet's own section. */
export const insertSnippet = (commands: SnippetCommands, id: string, projectPath: string): Promise<SpineEntry> =>
  logged('Failed to insert snippet:', () => commands.insertSnippetIntoProject(id, projectPath));
