// The AI panel's and the AI settings' commands. The client, the store and
// the event channel are passed in (tests give fakes); the components keep
// only what is on screen. A failure rejects with the command's error text,
// which the card or dialog that started it shows.
import { commands as pageCommands, type CommandClient } from '../commands/client';
import { errorText } from '../common/errorText';
import { listen } from '../shell/event';
import { useAppStore } from '../store/appStore';
import type {
  AiProgress,
  AiResults,
  BibleDraftResult,
  CostEstimate,
  LlmConfig,
  LlmConfigForPage,
  ManuscriptDigest,
  TimelineEvent,
} from '../types';
import { AI_TOOLS, toolOf, type Need, type ToolAnswer, type ToolId, type ToolInputs } from './aiTools';

export interface ToolCardState {
  loading: boolean;
  result: string | null;
  error: string | null;
  generatedAt: string | null;
  model: string | null;
}

export const idleCard: ToolCardState = { loading: false, result: null, error: null, generatedAt: null, model: null };

export type Listen = (event: string, handler: (payload: unknown) => void) => Promise<() => void>;

export interface AiDeps {
  commands: CommandClient;
  store: Pick<typeof useAppStore, 'getState'>;
  listen: Listen;
}

/** The answer of a run as the panel keeps it. */
export interface ToolOutcome extends ToolAnswer {
  /** Absent for a tool whose result is never saved. */
  generatedAt?: string;
}

const filled = (text: string) => text.trim() !== '';

const HAS: Record<Need, (inputs: ToolInputs) => boolean> = {
  project: (i) => i.projectPath !== null,
  blurb: (i) => i.blurb !== null,
  // Any genre the author gave counts, blanks too: the commands take it as typed.
  genre: (i) => i.genre !== '',
  themes: (i) => filled(i.themes),
  passage: (i) => filled(i.passage),
  question: (i) => filled(i.question),
};

/** Whether the run button of a tool may be pressed (loading aside). */
export function canRun(id: ToolId, configured: boolean, inputs: ToolInputs): boolean {
  return configured && toolOf(id).needs.every((need) => HAS[need](inputs));
}

/** Runs one tool and turns its answer into what its card shows. */
export async function runTool(id: ToolId, inputs: ToolInputs, { commands }: Pick<AiDeps, 'commands'>): Promise<ToolOutcome> {
  const tool = toolOf(id);
  try {
    const answer = await tool.send(commands, inputs);
    return tool.savedAs ? { ...answer, generatedAt: new Date().toISOString() } : answer;
  } catch (error) {
    throw errorText(error);
  }
}

/** The one-time cost estimate of a whole-book tool. */
export async function estimateTool(id: ToolId, projectPath: string, { commands }: Pick<AiDeps, 'commands'>): Promise<CostEstimate> {
  const { estimate, label } = toolOf(id);
  try {
    if (!estimate) throw `${label} has no cost estimate.`;
    return await estimate(commands, projectPath);
  } catch (error) {
    throw errorText(error);
  }
}

/** Whether AI is set up; a failure counts as not. */
export async function isConfigured({ commands }: Pick<AiDeps, 'commands'>): Promise<boolean> {
  try {
    return (await commands.isLlmConfigured()) === true;
  } catch {
    return false;
  }
}

/** The book's size for the stats line; none when it cannot be read. */
export async function loadStats(projectPath: string, { commands }: Pick<AiDeps, 'commands'>): Promise<ManuscriptDigest | null> {
  try {
    return await commands.aiManuscriptStats(projectPath);
  } catch {
    return null;
  }
}

export interface RestoredResults {
  cards: Partial<Record<ToolId, ToolCardState>>;
  blurb: string | null;
  genre: string | null;
  themes: string | null;
  events: TimelineEvent[];
  chapterTitles: string[];
}

const savedText = (v: unknown) => (typeof v === 'string' ? v : '');

/** The saved results of a project as card states and panel texts. */
export function restoreResults(saved: AiResults): RestoredResults {
  const out: RestoredResults = { cards: {}, blurb: null, genre: null, themes: null, events: [], chapterTitles: [] };
  if (typeof saved !== 'object' || saved === null) return out;
  if (savedText(saved.genre) !== '') out.genre = saved.genre!;
  if (savedText(saved.themes) !== '') out.themes = saved.themes!;
  for (const tool of AI_TOOLS) {
    const entry = tool.savedAs && saved[tool.savedAs];
    if (typeof entry !== 'object' || entry === null) continue;
    const content = savedText(entry.content);
    out.cards[tool.id] = {
      loading: false,
      error: null,
      result: content,
      generatedAt: savedText(entry.generatedAt) || null,
      model: savedText(entry.model) || null,
    };
    const extra = tool.restore?.(content) ?? {};
    if (extra.blurb !== undefined) out.blurb = extra.blurb;
    if (extra.timeline) {
      out.events = extra.timeline.events;
      out.chapterTitles = extra.timeline.chapterTitles;
    }
  }
  return out;
}

/** The project's saved results; none when they cannot be read. */
export async function loadSavedResults(projectPath: string, { commands }: Pick<AiDeps, 'commands'>): Promise<RestoredResults | null> {
  try {
    return restoreResults(await commands.loadAiResults(projectPath));
  } catch {
    return null;
  }
}

/** Imports the extracted entities as notes; answers how many were new. */
export async function importBibleEntries(
  projectPath: string,
  extraction: BibleDraftResult,
  { commands }: Pick<AiDeps, 'commands'>,
): Promise<number> {
  try {
    return await commands.aiImportBibleEntries(projectPath, extraction.entitiesJson);
  } catch (error) {
    throw errorText(error);
  }
}

/** The story bible takes the AI panel's place. */
export function showStoryBible({ store }: Pick<AiDeps, 'store'>): void {
  store.getState().showStoryBible();
}

/** A progress payload as the box shows it; anything else is dropped. */
export function readProgress(payload: unknown): AiProgress | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const { step, total, message } = payload as Record<string, unknown>;
  const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  return { step: num(step), total: num(total), message: typeof message === 'string' ? message : '' };
}

/** Follows "ai-progress" until the returned function is called. */
export function followProgress(onProgress: (p: AiProgress) => void, { listen }: Pick<AiDeps, 'listen'>): () => void {
  let stop: (() => void) | null = null;
  let stopped = false;
  listen('ai-progress', (payload) => {
    const progress = readProgress(payload);
    if (!stopped && progress) onProgress(progress);
  }).then(
    (unlisten) => {
      if (stopped) unlisten();
      else stop = unlisten;
    },
    (error) => console.error('Failed to follow AI progress:', error),
  );
  return () => {
    stopped = true;
    stop?.();
  };
}

// ---- Settings ----

export const DEFAULT_LLM_CONFIG: LlmConfig = {
  provider: 'openai',
  apiKey: '',
  model: 'gpt-4o-mini',
  baseUrl: '',
  maxTokens: 2048,
};

export async function loadLlmConfig({ commands }: Pick<AiDeps, 'commands'>): Promise<LlmConfigForPage> {
  try {
    return await commands.getLlmConfig();
  } catch (error) {
    console.error('Failed to load AI settings:', error);
    throw errorText(error);
  }
}

export async function saveLlmConfig(config: LlmConfig, { commands }: Pick<AiDeps, 'commands'>): Promise<void> {
  try {
    await commands.saveLlmConfig(config);
  } catch (error) {
    throw errorText(error);
  }
}

/** The page's own client, store and event channel. */
export function pageAiDeps(): AiDeps {
  return {
    commands: pageCommands,
    store: useAppStore,
    listen: (event, handler) => listen(event, (message) => handler(message.payload)),
  };
}
