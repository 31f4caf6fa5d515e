// Records shared by the page and the native side, in the JSON forms that the
// commands answer and read.

/** A rich-text document (or one of its nodes) in the editor's JSON form. */
export interface DocumentNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: DocumentNode[];
  marks?: { type: string; attrs?: Record<string, unknown> }[];
  text?: string;
}

export type SpineEntryType = 'front-matter' | 'chapter' | 'back-matter';
export type MatterType = Exclude<SpineEntryType, 'chapter'>;

export interface SpineEntry {
  type: SpineEntryType;
  /** The section file's name without ".json"; identifies the entry. */
  file: string;
  title: string;
}

export interface Author {
  name: string;
  bio: string;
}

export interface Series {
  name: string;
  number: number;
}

export interface ProjectManifest {
  version: string;
  title: string;
  subtitle: string;
  author: Author;
  language: string;
  isbn: string;
  publisher: string;
  series: Series | null;
  spine: SpineEntry[];
  theme: string;
  trimSize: string;
  created: string;
  modified: string;
}

export interface ProjectListEntry {
  path: string;
  title: string;
  author: string;
  wordCount: number;
  chapterCount: number;
  modified: string;
  hasCover: boolean;
}

export interface WordStats {
  words: number;
  characters: number;
  paragraphs: number;
}

export interface CoverImage {
  dataUrl: string;
}

export interface UpdateProjectMetadataArgs {
  projectPath: string;
  title?: string;
  subtitle?: string;
  authorName?: string;
  authorBio?: string;
  language?: string;
  isbn?: string;
  publisher?: string;
  theme?: string;
  trimSize?: string;
}

export type NoteCategory =
  | 'character'
  | 'scene'
  | 'location'
  | 'item'
  | 'faction'
  | 'event'
  | 'theme'
  | 'custom';

export interface NoteField {
  key: string;
  value: string;
}

export interface Note {
  id: string;
  title: string;
  category: NoteCategory;
  color: string;
  tags: string[];
  sortOrder: number;
  fields: NoteField[];
  content: unknown;
  created: string;
  modified: string;
}

export interface NoteSummary {
  id: string;
  title: string;
  category: NoteCategory;
  color: string;
  tags: string[];
  sortOrder: number;
  modified: string;
}

export interface SaveNoteArgs {
  projectPath: string;
  id?: string;
  title: string;
  category: NoteCategory;
  color?: string;
  tags?: string[];
  sortOrder?: number;
  fields?: NoteField[];
  content: unknown;
}

export type SnippetCategory =
  | 'about-author'
  | 'also-by'
  | 'publisher'
  | 'dedication'
  | 'acknowledgements'
  | 'copyright'
  | 'epigraph'
  | 'foreword'
  | 'custom';

export interface Snippet {
  id: string;
  title: string;
  category: SnippetCategory;
  description: string;
  content: unknown;
  target: SpineEntryType;
  created: string;
  modified: string;
  builtIn: boolean;
}

export interface SnippetSummary {
  id: string;
  title: string;
  category: SnippetCategory;
  description: string;
  target: SpineEntryType;
  modified: string;
  builtIn: boolean;
}

export interface SaveSnippetArgs {
  /** Absent for a new snippet. */
  id?: string;
  title: string;
  category: SnippetCategory;
  description: string;
  content: unknown;
  target: SpineEntryType;
}

export interface ExportResult {
  path: string;
  format: 'epub' | 'pdf';
  sizeBytes: number;
  chapterCount: number;
}

export interface ExportFormat {
  id: string;
  name: string;
  description: string;
  extension: string;
  available: boolean;
}

/** A trim size or export theme choice. */
export interface OptionEntry {
  id: string;
  label: string;
}

export type LlmProvider = 'openai' | 'anthropic' | 'custom';

export interface LlmConfig {
  provider: LlmProvider;
  apiKey: string;
  model: string;
  baseUrl: string;
  maxTokens: number;
}

export interface SavedResult {
  content: string;
  generatedAt: string;
  model: string;
}

export interface AiResults {
  blurb?: SavedResult;
  keywords?: SavedResult;
  categories?: SavedResult;
  comps?: SavedResult;
  sensitivity?: SavedResult;
  consistency?: SavedResult;
  bibleDraft?: SavedResult;
  timeline?: SavedResult;
  genre?: string;
  themes?: string;
}

export interface AiTextResponse {
  content: string;
}

export interface CostEstimate {
  inputTokens: number;
  outputTokensEstimate: number;
  totalTokens: number;
  llmCalls: number;
  estimatedCostUsd: number;
  costDisplay: string;
  explanation: string;
  needsDigest: boolean;
}

export interface ChapterDigest {
  file: string;
  title: string;
  entryType: string;
  text: string;
  wordCount: number;
  tokenEstimate: number;
}

export interface ManuscriptDigest {
  chapters: ChapterDigest[];
  totalWords: number;
  totalTokens: number;
  needsDigest: boolean;
  fullText: string;
}

export interface BibleDraftResult {
  entitiesJson: string;
  summary: string;
  entityCount: number;
}

export interface TimelineEvent {
  event: string;
  storyTime: string;
  narrativeOrder: number;
  isFlashback: boolean;
  characters: string[];
  location: string;
  significance: string;
  quote: string;
  chapterIndex: number;
  chapterTitle: string;
}

export interface TimelineResult {
  events: TimelineEvent[];
  chapterTitles: string[];
}

/** The payload of the "ai-progress" event. */
export interface AiProgress {
  step: number;
  total: number;
  message: string;
}
