// The nine AI tools, each described once: what its card shows, what it needs
// before it may run, which command runs it and what its answer becomes, its
// cost estimate and where its result is saved. The panel, its state and the
// run, estimate and restore logic read this list instead of naming tools.
import {
  BookMarked,
  BookOpen,
  CalendarClock,
  FolderTree,
  GitCompare,
  Key,
  Library,
  Microscope,
  Shield,
  type LucideIcon,
} from 'lucide-react';
import type { CommandClient } from '../commands/client';
import type { AiResults, BibleDraftResult, CostEstimate, TimelineEvent } from '../types';
import { chapterTitlesOf, parseSavedTimeline, readTimelineEvents } from './resultFormat';

export type ToolId = 'blurb' | 'keywords' | 'categories' | 'comps' | 'sensitivity' | 'consistency' | 'bible' | 'timeline' | 'realism';

/** The texts the author types in the panel; several cards share the genre. */
export interface PanelTexts {
  genre: string;
  themes: string;
  passage: string;
  question: string;
}

/** What a tool is run with: the panel's texts and the open project. */
export interface ToolInputs extends PanelTexts {
  projectPath: string | null;
  blurb: string | null;
}

/** What must be there before a tool's run button may be pressed. */
/** The keys of the saved results that hold one tool's card (not the panel texts genre and themes). */
export type SavedResultKey = Exclude<keyof AiResults, 'genre' | 'themes'>;

export type Need = 'project' | 'blurb' | keyof PanelTexts;

/** One text field of a card: a line, or an area when it has rows. */
export interface ToolField {
  key: keyof PanelTexts;
  label: string;
  placeholder: string;
  rows?: number;
}

/** A tool's answer as the panel keeps it. */
export interface ToolAnswer {
  result: string;
  blurb?: string;
  extraction?: BibleDraftResult;
  timeline?: { events: TimelineEvent[]; chapterTitles: string[] };
}

export interface AiTool {
  id: ToolId;
  label: string;
  /** The collapsed header's line (blurb-derived cards show their readiness instead). */
  description: string;
  icon: LucideIcon;
  runLabel: string;
  /** Derived from the blurb: the warning's second half while there is none. */
  blurbNote?: string;
  fields: readonly ToolField[];
  needs: readonly Need[];
  /** The whole-book runs: asked their cost when expanded; they also report progress. */
  estimate?: (commands: CommandClient, projectPath: string) => Promise<CostEstimate>;
  /** The estimate's line when the book is too long for one request. */
  digestNote?: string;
  /** Its key in the project's saved results; a tool never saved carries no time. */
  savedAs?: SavedResultKey;
  /** The result has its own view (import, timeline) instead of the result box. */
  ownView?: boolean;
  send: (commands: CommandClient, inputs: ToolInputs) => Promise<ToolAnswer>;
  /** What a saved result gives besides the card (the blurb, the events). */
  restore?: (content: string) => Omit<ToolAnswer, 'result'>;
}

const project = (inputs: ToolInputs): string => {
  if (inputs.projectPath === null) throw 'No project is open.';
  return inputs.projectPath;
};
const blurbOf = (inputs: ToolInputs) => inputs.blurb ?? '';

const GENRE: ToolField = { key: 'genre', label: 'Genre', placeholder: 'Genre' };
const SECTION_BY_SECTION = 'Long manuscript — read section by section';

export const AI_TOOLS: readonly AiTool[] = [
  {
    id: 'blurb',
    label: 'Blurb Generator',
    description: 'Generate from your full manuscript',
    icon: BookOpen,
    runLabel: 'Generate Blurb from Manuscript',
    fields: [{ ...GENRE, placeholder: 'Genre (e.g. sci-fi thriller, cozy mystery)' }],
    needs: ['genre', 'project'],
    estimate: (c, path) => c.aiEstimateBlurb(path),
    digestNote: 'Manuscript exceeds context window — will summarise chapters first',
    savedAs: 'blurb',
    restore: (content) => ({ blurb: content }),
    send: async (c, inputs) => {
      const { content } = await c.aiGenerateBlurbFromManuscript(project(inputs), inputs.genre);
      return { result: content, blurb: content };
    },
  },
  {
    id: 'keywords',
    label: 'KDP Keywords',
    description: '',
    icon: Key,
    runLabel: 'Generate Keywords',
    blurbNote: 'keywords are derived from it.',
    fields: [GENRE],
    needs: ['blurb', 'genre'],
    savedAs: 'keywords',
    send: async (c, inputs) => ({ result: (await c.aiGenerateKeywords(blurbOf(inputs), inputs.genre, inputs.projectPath)).content }),
  },
  {
    id: 'categories',
    label: 'Amazon Categories',
    description: '',
    icon: FolderTree,
    runLabel: 'Generate Categories',
    blurbNote: 'categories are derived from it.',
    fields: [GENRE],
    needs: ['blurb', 'genre'],
    savedAs: 'categories',
    send: async (c, inputs) => ({ result: (await c.aiGenerateCategories(blurbOf(inputs), inputs.genre, inputs.projectPath)).content }),
  },
  {
    id: 'comps',
    label: 'Comp Titles',
    description: '',
    icon: Library,
    runLabel: 'Generate Comp Titles',
    blurbNote: 'comp titles are derived from it.',
    fields: [GENRE, { key: 'themes', label: 'Themes', placeholder: 'Themes (e.g. found family, redemption, time travel)' }],
    needs: ['blurb', 'genre', 'themes'],
    savedAs: 'comps',
    send: async (c, inputs) => ({
      result: (await c.aiCompTitles(blurbOf(inputs), inputs.genre, inputs.themes, inputs.projectPath)).content,
    }),
  },
  {
    id: 'sensitivity',
    label: 'Sensitivity Reader',
    description: 'Full manuscript analysis for representation issues',
    icon: Shield,
    runLabel: 'Run Sensitivity Analysis',
    fields: [],
    needs: ['project'],
    estimate: (c, path) => c.aiEstimateSensitivity(path),
    digestNote: SECTION_BY_SECTION,
    savedAs: 'sensitivity',
    send: async (c, inputs) => ({ result: (await c.aiSensitivityRead(project(inputs))).content }),
  },
  {
    id: 'consistency',
    label: 'Consistency Checker',
    description: 'Detect contradictions across your manuscript',
    icon: GitCompare,
    runLabel: 'Run Consistency Check',
    fields: [],
    needs: ['project'],
    estimate: (c, path) => c.aiEstimateConsistency(path),
    digestNote: SECTION_BY_SECTION,
    savedAs: 'consistency',
    send: async (c, inputs) => ({ result: (await c.aiConsistencyCheck(project(inputs))).content }),
  },
  {
    id: 'bible',
    label: 'Story Bible Generator',
    description: 'Extract characters, locations, items from your manuscript',
    icon: BookMarked,
    runLabel: 'Generate Story Bible',
    fields: [],
    needs: ['project'],
    estimate: (c, path) => c.aiEstimateBible(path),
    digestNote: SECTION_BY_SECTION,
    savedAs: 'bibleDraft',
    ownView: true,
    send: async (c, inputs) => {
      const extraction = await c.aiGenerateBible(project(inputs));
      return { result: String(extraction.summary ?? ''), extraction };
    },
  },
  {
    id: 'timeline',
    label: 'Timeline Tracker',
    description: 'Build a chronological timeline of story events',
    icon: CalendarClock,
    runLabel: 'Generate Timeline',
    fields: [],
    needs: ['project'],
    estimate: (c, path) => c.aiEstimateTimeline(path),
    digestNote: SECTION_BY_SECTION,
    savedAs: 'timeline',
    ownView: true,
    // A saved text that holds no events still is the card's saved result:
    // the card keeps it (and its dot), only the visual timeline has nothing.
    restore: (content) => {
      const events = parseSavedTimeline(content) ?? [];
      return { timeline: { events, chapterTitles: chapterTitlesOf(events) } };
    },
    send: async (c, inputs) => {
      const answer = await c.aiGenerateTimeline(project(inputs));
      const events = readTimelineEvents(answer.events);
      if (events === null) throw 'The timeline answer holds no list of events.';
      const chapterTitles = Array.isArray(answer.chapterTitles) ? answer.chapterTitles.map(String) : [];
      return {
        result: `${events.length} events extracted across ${chapterTitles.length} chapters`,
        timeline: { events, chapterTitles },
      };
    },
  },
  {
    id: 'realism',
    label: 'Realism Check',
    description: 'Get accurate terminology and details for any scene',
    icon: Microscope,
    runLabel: 'Generate',
    fields: [
      { key: 'passage', label: 'Passage', placeholder: 'Paste the passage you want to check...', rows: 3 },
      { key: 'question', label: 'Question', placeholder: "Your question, e.g. 'What's the correct medical term for...'", rows: 2 },
    ],
    needs: ['passage', 'question'],
    send: async (c, inputs) => ({ result: (await c.aiRealismCheck(inputs.passage, inputs.question)).content }),
  },
];

const BY_ID = new Map(AI_TOOLS.map((tool) => [tool.id, tool]));

export function toolOf(id: ToolId): AiTool {
  return BY_ID.get(id)!;
}

/** The runs that go over the whole book: they have an estimate and report progress. */
export const isWholeBook = (id: ToolId): boolean => toolOf(id).estimate !== undefined;
