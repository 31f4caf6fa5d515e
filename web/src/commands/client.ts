// The page's only way to the native side: one async function per command.
// Each passes its arguments as one object of camelCase keys and returns the
// bridge's promise unchanged (no retry, no caching, no conversion): it
// resolves with the answer and rejects with the command's error text.
//
// Every line is typed by the generated command map (contract.ts): a key the
// command does not read, a missing one, a value of the wrong type or a wrong
// use of the answer does not compile.
//
// The page's start (main.tsx) connects the client to the shell's invoke;
// tests connect it to a fake native side.
import type {
  AiResults,
  DocumentNode,
  LlmConfig,
  SaveNoteArgs,
  SaveSnippetArgs,
  SpineEntry,
  SpineEntryType,
  UpdateProjectMetadataArgs,
} from '../types';
import { nullWhenUnset, recordArguments, type CommandAnswer, type CommandArgs, type CommandName } from './contract';

export type Invoke = <T>(cmd: CommandName, args?: Record<string, unknown>) => Promise<T>;

type Args = Record<string, unknown>;

function isPlainObject(value: unknown): value is Args {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const proto: unknown = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

/** Drops keys whose value is undefined, so that an absent optional argument
 *  travels as an absent key, unless the command wants null for it
 *  (`nullWhenUnset`). Record arguments are one level deeper and are cleaned
 *  the same way; documents are passed on as given. */
export function withoutUndefined(args: Args, records: readonly string[] = [], nulls: readonly string[] = []): Args {
  const out: Args = {};
  for (const key of nulls) if (args[key] === undefined) out[key] = null;
  for (const [key, value] of Object.entries(args)) {
    if (value === undefined) continue;
    out[key] = records.includes(key) && isPlainObject(value) ? withoutUndefined(value) : value;
  }
  return out;
}

/** The typed call of one command; a command without arguments sends none. */
export function commandCaller(invoke: Invoke) {
  return <N extends CommandName>(cmd: N, ...args: keyof CommandArgs<N> extends never ? [] : [CommandArgs<N>]): Promise<CommandAnswer<N>> =>
    args.length === 0
      ? invoke<CommandAnswer<N>>(cmd)
      : invoke<CommandAnswer<N>>(cmd, withoutUndefined(args[0], recordArguments[cmd], nullWhenUnset[cmd]));
}

export function createCommandClient(invoke: Invoke) {
  const call = commandCaller(invoke);

  return {
    // Library and projects
    createProject: (title: string, authorName: string, path?: string) => call('create_project', { title, authorName, path }),
    openProject: (path: string) => call('open_project', { path }),
    listProjects: () => call('list_projects'),

    // Sections and spine
    saveChapter: (projectPath: string, entryType: SpineEntryType, fileName: string, content: unknown) =>
      call('save_chapter', { projectPath, entryType, fileName, content }),
    // The native side answers the stored document as it stands.
    loadChapter: (projectPath: string, entryType: SpineEntryType, fileName: string) =>
      call('load_chapter', { projectPath, entryType, fileName }) as Promise<DocumentNode>,
    createChapter: (projectPath: string, title: string, afterIndex?: number) => call('create_chapter', { projectPath, title, afterIndex }),
    createMatterPage: (projectPath: string, title: string, entryType: SpineEntryType) =>
      call('create_matter_page', { projectPath, title, entryType }),
    deleteChapter: (projectPath: string, fileName: string, entryType: SpineEntryType) =>
      call('delete_chapter', { projectPath, fileName, entryType }),
    renameSpineEntry: (projectPath: string, fileName: string, newTitle: string) =>
      call('rename_spine_entry', { projectPath, fileName, newTitle }),
    reorderSpine: (projectPath: string, spine: SpineEntry[]) => call('reorder_spine', { projectPath, spine }),
    updateProjectMetadata: (args: UpdateProjectMetadataArgs) => call('update_project_metadata', { args }),
    getWordCount: (content: unknown) => call('get_word_count', { content }),

    // Cover
    setCoverImage: (projectPath: string, sourcePath: string) => call('set_cover_image', { projectPath, sourcePath }),
    getCoverImage: (projectPath: string) => call('get_cover_image', { projectPath }),
    removeCoverImage: (projectPath: string) => call('remove_cover_image', { projectPath }),

    // Notes
    listNotes: (projectPath: string) => call('list_notes', { projectPath }),
    getNote: (projectPath: string, id: string) => call('get_note', { projectPath, id }),
    saveNote: (args: SaveNoteArgs) => call('save_note', { args }),
    deleteNote: (projectPath: string, id: string) => call('delete_note', { projectPath, id }),
    reorderNotes: (projectPath: string, noteIds: string[]) => call('reorder_notes', { projectPath, noteIds }),

    // Snippets (save_snippet is the one command whose fields travel at the top
    // level; only its own fields are sent, whatever else the object holds)
    listSnippets: () => call('list_snippets'),
    getSnippet: (id: string) => call('get_snippet', { id }),
    saveSnippet: ({ id, title, category, description, content, target }: SaveSnippetArgs) =>
      call('save_snippet', { id, title, category, description, content, target }),
    deleteSnippet: (id: string) => call('delete_snippet', { id }),
    insertSnippetIntoProject: (snippetId: string, projectPath: string, insertAt?: number) =>
      call('insert_snippet_into_project', { snippetId, projectPath, insertAt }),

    // Files and export
    showInFolder: (path: string) => call('show_in_folder', { path }),
    exportEpub: (projectPath: string, outputPath?: string) => call('export_epub', { projectPath, outputPath }),
    exportPdf: (projectPath: string, outputPath?: string) => call('export_pdf', { projectPath, outputPath }),
    getExportFormats: () => call('get_export_formats'),
    listExportThemes: () => call('list_export_themes'),
    listTrimSizes: () => call('list_trim_sizes'),

    // LLM settings and saved results
    getLlmConfig: () => call('get_llm_config'),
    saveLlmConfig: (config: LlmConfig) => call('save_llm_config', { config }),
    isLlmConfigured: () => call('is_llm_configured'),
    loadAiResults: (projectPath: string) => call('load_ai_results', { projectPath }),
    saveAiResultsData: (projectPath: string, data: AiResults) => call('save_ai_results_data', { projectPath, data }),

    // AI estimates and digest
    aiManuscriptStats: (projectPath: string) => call('ai_manuscript_stats', { projectPath }),
    aiEstimateBlurb: (projectPath: string) => call('ai_estimate_blurb', { projectPath }),
    aiEstimateSensitivity: (projectPath: string) => call('ai_estimate_sensitivity', { projectPath }),
    aiEstimateConsistency: (projectPath: string) => call('ai_estimate_consistency', { projectPath }),
    aiEstimateBible: (projectPath: string) => call('ai_estimate_bible', { projectPath }),
    aiEstimateTimeline: (projectPath: string) => call('ai_estimate_timeline', { projectPath }),
    aiEstimateDerived: (operation: string) => call('ai_estimate_derived', { operation }),
    aiImportBibleEntries: (projectPath: string, entitiesJson: string) => call('ai_import_bible_entries', { projectPath, entitiesJson }),

    // AI tasks
    aiRealismCheck: (passage: string, question: string) => call('ai_realism_check', { passage, question }),
    aiGenerateBlurb: (synopsis: string, genre: string, projectPath?: string | null) =>
      call('ai_generate_blurb', { projectPath, synopsis, genre }),
    aiGenerateKeywords: (blurb: string, genre: string, projectPath?: string | null) =>
      call('ai_generate_keywords', { projectPath, blurb, genre }),
    aiGenerateCategories: (blurb: string, genre: string, projectPath?: string | null) =>
      call('ai_generate_categories', { projectPath, blurb, genre }),
    aiCompTitles: (blurb: string, genre: string, themes: string, projectPath?: string | null) =>
      call('ai_comp_titles', { projectPath, blurb, genre, themes }),
    aiGenerateBlurbFromManuscript: (projectPath: string, genre: string) =>
      call('ai_generate_blurb_from_manuscript', { projectPath, genre }),
    aiSensitivityRead: (projectPath: string) => call('ai_sensitivity_read', { projectPath }),
    aiConsistencyCheck: (projectPath: string) => call('ai_consistency_check', { projectPath }),
    aiGenerateBible: (projectPath: string) => call('ai_generate_bible', { projectPath }),
    aiGenerateTimeline: (projectPath: string) => call('ai_generate_timeline', { projectPath }),
  };
}

export type CommandClient = ReturnType<typeof createCommandClient>;

let transport: Invoke = (cmd) => Promise.reject(`Command ${cmd} cannot be sent: no bridge`);

/** Routes every command of the page's client through `invoke`. */
export function connectCommandClient(invoke: Invoke): void {
  transport = invoke;
}

/** The page's one client. */
export const commands: CommandClient = createCommandClient((cmd, args) => transport(cmd, args));
