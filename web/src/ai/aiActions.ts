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
  SavedResult,
  TimelineEvent,
} from '../types';
import { chapterTitlesOf, parseSavedTimeline, readTimelineEvents } from './resultFormat';

export type ToolId = 'blurb' | 'keywords' | 'categories' | 'comps' | 'sensitivity' | 'consistency' | 'bible' | 'timeline' | 'realism';

export type EstimatedTool = 'blurb' | 'sensitivity' | 'consistency' | 'bible' | 'timeline';

export const ESTIMATED_TOOLS: readonly ToolId[] = ['blurb', 'sensitivity', 'consistency', 'bible', 'timeline'];
/** The runs that go over the whole book and report their progress. */
export const MULTI_STEP_TOOLS: readonly ToolId[] = ESTIMATED_TOOLS;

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

/** What a tool is run with: the panel's texts and the open project. */
export interface ToolInputs {
  projectPath: string | null;
  genre: string;
  themes: string;
  blurb: string | null;
  passage: string;
  question: string;
}

/** The answer of a run as the panel keeps it. */
export interface ToolOutcome {
  result: string;
  /** Absent for the realism check, which is never saved. */
  generatedAt?: string;
  blurb?: string;
  extraction?: BibleDraftResult;
  timeline?: { events: TimelineEvent[]; chapterTitles: string[] };
}

/** Whether the run button of a tool may be pressed (loading aside). */
export function canRun(id: ToolId, configured: boolean, inputs: ToolInputs): boolean {
  if (!configured) return false;
  const has = (text: string) => text.trim() !== '';
  // Any genre the author gave counts, blanks too: the commands take it as typed.
  const genre = inputs.genre !== '';
  switch (id) {
    case 'blurb':
      return genre && inputs.projectPath !== null;
    case 'keywords':
    case 'categories':
      return inputs.blurb !== null && genre;
    case 'comps':
      return inputs.blurb !== null && genre && has(inputs.themes);
    case 'realism':
      return has(inputs.passage) && has(inputs.question);
    default:
      return inputs.projectPath !== null;
  }
}

const needProject = (path: string | null): string => {
  if (path === null) throw 'No project is open.';
  return path;
};

/** Runs one tool and turns its answer into what its card shows. */
export async function runTool(id: ToolId, inputs: ToolInputs, { commands }: Pick<AiDeps, 'commands'>): Promise<ToolOutcome> {
  const now = () => new Date().toISOString();
  const blurb = inputs.blurb ?? '';
  try {
    switch (id) {
      case 'blurb': {
        const { content } = await commands.aiGenerateBlurbFromManuscript(needProject(inputs.projectPath), inputs.genre);
        return { result: content, generatedAt: now(), blurb: content };
      }
      case 'keywords':
        return { result: (await commands.aiGenerateKeywords(blurb, inputs.genre, inputs.projectPath)).content, generatedAt: now() };
      case 'categories':
        return { result: (await commands.aiGenerateCategories(blurb, inputs.genre, inputs.projectPath)).content, generatedAt: now() };
      case 'comps':
        return {
          result: (await commands.aiCompTitles(blurb, inputs.genre, inputs.themes, inputs.projectPath)).content,
          generatedAt: now(),
        };
      case 'sensitivity':
        return { result: (await commands.aiSensitivityRead(needProject(inputs.projectPath))).content, generatedAt: now() };
      case 'consistency':
        return { result: (await commands.aiConsistencyCheck(needProject(inputs.projectPath))).content, generatedAt: now() };
      case 'bible': {
        const extraction = await commands.aiGenerateBible(needProject(inputs.projectPath));
        return { result: String(extraction.summary ?? ''), generatedAt: now(), extraction };
      }
      case 'timeline': {
        const answer = await commands.aiGenerateTimeline(needProject(inputs.projectPath));
        const events = readTimelineEvents(answer.events);
        if (events === null) throw 'The timeline answer holds no list of events.';
        const chapterTitles = Array.isArray(answer.chapterTitles) ? answer.chapterTitles.map(String) : [];
        return {
          result: `${events.length} events extracted across ${chapterTitles.length} chapters`,
          generatedAt: now(),
          timeline: { events, chapterTitles },
        };
      }
      case 'realism':
        return { result: (await commands.aiRealismCheck(inputs.passage, inputs.question)).content };
    }
  } catch (error) {
    throw errorText(error);
  }
}

/** The one-time cost estimate of a whole-book tool. */
export async function estimateTool(id: EstimatedTool, projectPath: string, { commands }: Pick<AiDeps, 'commands'>): Promise<CostEstimate> {
  const ask = {
    blurb: commands.aiEstimateBlurb,
    sensitivity: commands.aiEstimateSensitivity,
    consistency: commands.aiEstimateConsistency,
    bible: commands.aiEstimateBible,
    timeline: commands.aiEstimateTimeline,
  }[id];
  try {
    return await ask(projectPath);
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

const SAVED_CARDS: readonly [keyof AiResults, ToolId][] = [
  ['blurb', 'blurb'],
  ['keywords', 'keywords'],
  ['categories', 'categories'],
  ['comps', 'comps'],
  ['sensitivity', 'sensitivity'],
  ['consistency', 'consistency'],
  ['bibleDraft', 'bible'],
  ['timeline', 'timeline'],
];

const savedText = (v: unknown) => (typeof v === 'string' ? v : '');

/** The saved results of a project as card states and panel texts. */
export function restoreResults(saved: AiResults): RestoredResults {
  const out: RestoredResults = { cards: {}, blurb: null, genre: null, themes: null, events: [], chapterTitles: [] };
  if (typeof saved !== 'object' || saved === null) return out;
  if (savedText(saved.genre) !== '') out.genre = saved.genre!;
  if (savedText(saved.themes) !== '') out.themes = saved.themes!;
  for (const [key, id] of SAVED_CARDS) {
    const entry = saved[key] as SavedResult | undefined;
    if (typeof entry !== 'object' || entry === null) continue;
    const content = savedText(entry.content);
    out.cards[id] = {
      loading: false,
      error: null,
      result: content,
      generatedAt: savedText(entry.generatedAt) || null,
      model: savedText(entry.model) || null,
    };
    if (id === 'blurb') out.blurb = content;
    if (id === 'timeline') {
      // A saved text that holds no events still is the card's saved result:
      // the card keeps it (and its dot), only the visual timeline has nothing.
      const events = parseSavedTimeline(content) ?? [];
      out.events = events;
      out.chapterTitles = chapterTitlesOf(events);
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
