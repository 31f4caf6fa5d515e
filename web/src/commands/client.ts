// The page's only way to the native side: one async function per command.
// Each passes its arguments as one object of camelCase keys and returns the
// bridge's promise unchanged (no retry, no caching, no conversion): it
// resolves with the answer and rejects with the command's error text.
//
// The page's start (main.tsx) connects the client to the shell's invoke;
// tests connect it to a fake native side.
import type {
  AiResults,
  AiTextResponse,
  BibleDraftResult,
  CostEstimate,
  CoverImage,
  DocumentNode,
  ExportFormat,
  ExportResult,
  LlmConfig,
  LlmConfigForPage,
  ManuscriptDigest,
  Note,
  NoteSummary,
  OptionEntry,
  ProjectListEntry,
  ProjectManifest,
  SaveNoteArgs,
  SaveSnippetArgs,
  Snippet,
  SnippetSummary,
  SpineEntry,
  TimelineResult,
  UpdateProjectMetadataArgs,
  WordStats,
} from '../types';

export type Invoke = <T>(cmd: string, args?: Record<string, unknown>) => Promise<T>;

type Args = Record<string, unknown>;

function isPlainObject(value: unknown): value is Args {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const proto: unknown = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

/** Drops keys whose value is undefined, so that an absent optional argument
 *  travels as an absent key (never as null). Record arguments (`args`,
 *  `config`, `data`) are one level deeper and are cleaned the same way;
 *  documents are passed on as given. */
export function withoutUndefined(args: Args, records: readonly string[] = []): Args {
  const out: Args = {};
  for (const [key, value] of Object.entries(args)) {
    if (value === undefined) continue;
    out[key] = records.includes(key) && isPlainObject(value) ? withoutUndefined(value) : value;
  }
  return out;
}

export function createCommandClient(invoke: Invoke) {
  const call = <T>(cmd: string, args?: Args, records: readonly string[] = []): Promise<T> =>
    args === undefined ? invoke<T>(cmd) : invoke<T>(cmd, withoutUndefined(args, records));

  return {
    // Library and projects
    createProject: (title: string, authorName: string, path?: string) => call<string>('create_project', { title, authorName, path }),
    openProject: (path: string) => call<ProjectManifest>('open_project', { path }),
    listProjects: () => call<ProjectListEntry[]>('list_projects'),

    // Sections and spine
    saveChapter: (projectPath: string, entryType: string, fileName: string, content: unknown) =>
      call<null>('save_chapter', { projectPath, entryType, fileName, content }),
    loadChapter: (projectPath: string, entryType: string, fileName: string) =>
      call<DocumentNode>('load_chapter', { projectPath, entryType, fileName }),
    createChapter: (projectPath: string, title: string, afterIndex?: number) =>
      call<SpineEntry>('create_chapter', { projectPath, title, afterIndex }),
    createMatterPage: (projectPath: string, title: string, entryType: string) =>
      call<SpineEntry>('create_matter_page', { projectPath, title, entryType }),
    deleteChapter: (projectPath: string, fileName: string, entryType: string) =>
      call<null>('delete_chapter', { projectPath, fileName, entryType }),
    renameSpineEntry: (projectPath: string, fileName: string, newTitle: string) =>
      call<null>('rename_spine_entry', { projectPath, fileName, newTitle }),
    reorderSpine: (projectPath: string, spine: SpineEntry[]) => call<null>('reorder_spine', { projectPath, spine }),
    updateProjectMetadata: (args: UpdateProjectMetadataArgs) => call<ProjectManifest>('update_project_metadata', { args }, ['args']),
    getWordCount: (content: unknown) => call<WordStats>('get_word_count', { content }),

    // Cover
    setCoverImage: (projectPath: string, sourcePath: string) => call<CoverImage>('set_cover_image', { projectPath, sourcePath }),
    getCoverImage: (projectPath: string) => call<CoverImage | null>('get_cover_image', { projectPath }),
    removeCoverImage: (projectPath: string) => call<null>('remove_cover_image', { projectPath }),

    // Notes
    listNotes: (projectPath: string) => call<NoteSummary[]>('list_notes', { projectPath }),
    getNote: (projectPath: string, id: string) => call<Note>('get_note', { projectPath, id }),
    saveNote: (args: SaveNoteArgs) => call<Note>('save_note', { args }, ['args']),
    deleteNote: (projectPath: string, id: string) => call<null>('delete_note', { projectPath, id }),
    reorderNotes: (projectPath: string, noteIds: string[]) => call<null>('reorder_notes', { projectPath, noteIds }),

    // Snippets (save_snippet is the one command whose fields travel at the top level)
    listSnippets: () => call<SnippetSummary[]>('list_snippets'),
    getSnippet: (id: string) => call<Snippet>('get_snippet', { id }),
    saveSnippet: (snippet: SaveSnippetArgs) =>
      call<Snippet>('save_snippet', {
        id: snippet.id,
        title: snippet.title,
        category: snippet.category,
        description: snippet.description,
        content: snippet.content,
        target: snippet.target,
      }),
    deleteSnippet: (id: string) => call<null>('delete_snippet', { id }),
    insertSnippetIntoProject: (snippetId: string, projectPath: string, insertAt?: number) =>
      call<SpineEntry>('insert_snippet_into_project', { snippetId, projectPath, insertAt }),

    // Files and export
    showInFolder: (path: string) => call<null>('show_in_folder', { path }),
    exportEpub: (projectPath: string, outputPath?: string) => call<ExportResult>('export_epub', { projectPath, outputPath }),
    exportPdf: (projectPath: string, outputPath?: string) => call<ExportResult>('export_pdf', { projectPath, outputPath }),
    getExportFormats: () => call<ExportFormat[]>('get_export_formats'),
    listExportThemes: () => call<OptionEntry[]>('list_export_themes'),
    listTrimSizes: () => call<OptionEntry[]>('list_trim_sizes'),

    // LLM settings and saved results
    getLlmConfig: () => call<LlmConfigForPage>('get_llm_config'),
    saveLlmConfig: (config: LlmConfig) => call<null>('save_llm_config', { config }, ['config']),
    isLlmConfigured: () => call<boolean>('is_llm_configured'),
    loadAiResults: (projectPath: string) => call<AiResults>('load_ai_results', { projectPath }),
    saveAiResultsData: (projectPath: string, data: AiResults) => call<null>('save_ai_results_data', { projectPath, data }, ['data']),

    // AI estimates and digest
    aiManuscriptStats: (projectPath: string) => call<ManuscriptDigest>('ai_manuscript_stats', { projectPath }),
    aiEstimateBlurb: (projectPath: string) => call<CostEstimate>('ai_estimate_blurb', { projectPath }),
    aiEstimateSensitivity: (projectPath: string) => call<CostEstimate>('ai_estimate_sensitivity', { projectPath }),
    aiEstimateConsistency: (projectPath: string) => call<CostEstimate>('ai_estimate_consistency', { projectPath }),
    aiEstimateBible: (projectPath: string) => call<CostEstimate>('ai_estimate_bible', { projectPath }),
    aiEstimateTimeline: (projectPath: string) => call<CostEstimate>('ai_estimate_timeline', { projectPath }),
    aiEstimateDerived: (operation: string) => call<CostEstimate>('ai_estimate_derived', { operation }),
    aiImportBibleEntries: (projectPath: string, entitiesJson: string) =>
      call<number>('ai_import_bible_entries', { projectPath, entitiesJson }),

    // AI tasks. The optional project of the single-call tools travels as
    // null when no project is given, never as an absent key.
    aiRealismCheck: (passage: string, question: string) => call<AiTextResponse>('ai_realism_check', { passage, question }),
    aiGenerateBlurb: (synopsis: string, genre: string, projectPath?: string | null) =>
      call<AiTextResponse>('ai_generate_blurb', {
        projectPath: projectPath ?? null,
        synopsis,
        genre,
      }),
    aiGenerateKeywords: (blurb: string, genre: string, projectPath?: string | null) =>
      call<AiTextResponse>('ai_generate_keywords', {
        projectPath: projectPath ?? null,
        blurb,
        genre,
      }),
    aiGenerateCategories: (blurb: string, genre: string, projectPath?: string | null) =>
      call<AiTextResponse>('ai_generate_categories', {
        projectPath: projectPath ?? null,
        blurb,
        genre,
      }),
    aiCompTitles: (blurb: string, genre: string, themes: string, projectPath?: string | null) =>
      call<AiTextResponse>('ai_comp_titles', {
        projectPath: projectPath ?? null,
        blurb,
        genre,
        themes,
      }),
    aiGenerateBlurbFromManuscript: (projectPath: string, genre: string) =>
      call<AiTextResponse>('ai_generate_blurb_from_manuscript', { projectPath, genre }),
    aiSensitivityRead: (projectPath: string) => call<AiTextResponse>('ai_sensitivity_read', { projectPath }),
    aiConsistencyCheck: (projectPath: string) => call<AiTextResponse>('ai_consistency_check', { projectPath }),
    aiGenerateBible: (projectPath: string) => call<BibleDraftResult>('ai_generate_bible', { projectPath }),
    aiGenerateTimeline: (projectPath: string) => call<TimelineResult>('ai_generate_timeline', { projectPath }),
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
