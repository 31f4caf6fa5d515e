// Everything the AI panel shows, changed only by the events below: the
// author's clicks and typing, and the answers of the commands. Kept in one
// reducer so that an answer arriving late changes its own card as it is
// then, never a copy taken when the run started.
import type { AiProgress, BibleDraftResult, CostEstimate, ManuscriptDigest, TimelineEvent } from '../types';
import { idleCard, type RestoredResults, type ToolCardState, type ToolOutcome } from './aiActions';
import { AI_TOOLS, isWholeBook, type PanelTexts, type ToolId } from './aiTools';

export interface PanelState {
  configured: boolean;
  settingsOpen: boolean;
  timelineOpen: boolean;
  /** One card is expanded at a time. */
  expanded: ToolId | null;
  stats: ManuscriptDigest | null;
  /** The last progress of any whole-book run. */
  progress: AiProgress | null;
  texts: PanelTexts;
  /** The blurb the derived cards are made from. */
  blurb: string | null;
  cards: Record<ToolId, ToolCardState>;
  estimates: Partial<Record<ToolId, CostEstimate>>;
  /** The story bible extraction of this panel's run, until imported. */
  extraction: BibleDraftResult | null;
  imported: number | null;
  importing: boolean;
  events: TimelineEvent[];
  chapterTitles: string[];
}

export type PanelEvent =
  | { type: 'configured'; configured: boolean }
  | { type: 'settingsShown'; open: boolean }
  | { type: 'timelineShown'; open: boolean }
  | { type: 'toggled'; id: ToolId }
  | { type: 'typed'; key: keyof PanelTexts; value: string }
  | { type: 'statsLoaded'; stats: ManuscriptDigest | null }
  | { type: 'restored'; restored: RestoredResults }
  | { type: 'estimated'; id: ToolId; estimate: CostEstimate }
  | { type: 'estimateFailed'; id: ToolId; error: string }
  | { type: 'runStarted'; id: ToolId }
  | { type: 'runSucceeded'; id: ToolId; outcome: ToolOutcome }
  | { type: 'runFailed'; id: ToolId; error: string }
  /** A run ended whose answer belongs to another project. */
  | { type: 'runDropped'; id: ToolId }
  | { type: 'progressed'; progress: AiProgress }
  | { type: 'importStarted' }
  | { type: 'importDone'; count: number }
  | { type: 'importFailed'; error: string };

export function initialPanelState(): PanelState {
  return {
    configured: false,
    settingsOpen: false,
    timelineOpen: false,
    expanded: null,
    stats: null,
    progress: null,
    texts: { genre: '', themes: '', passage: '', question: '' },
    blurb: null,
    cards: Object.fromEntries(AI_TOOLS.map((t) => [t.id, idleCard])) as Record<ToolId, ToolCardState>,
    estimates: {},
    extraction: null,
    imported: null,
    importing: false,
    events: [],
    chapterTitles: [],
  };
}

const withCard = (state: PanelState, id: ToolId, card: ToolCardState): PanelState => ({
  ...state,
  cards: { ...state.cards, [id]: card },
});

/** A whole-book run clears the one progress box when it starts and ends. */
const progressAfterRun = (state: PanelState, id: ToolId) => (isWholeBook(id) ? null : state.progress);

export function panelReducer(state: PanelState, event: PanelEvent): PanelState {
  switch (event.type) {
    case 'configured':
      return { ...state, configured: event.configured };
    case 'settingsShown':
      return { ...state, settingsOpen: event.open };
    case 'timelineShown':
      return { ...state, timelineOpen: event.open };
    case 'toggled':
      return { ...state, expanded: state.expanded === event.id ? null : event.id };
    case 'typed':
      return { ...state, texts: { ...state.texts, [event.key]: event.value } };
    case 'statsLoaded':
      return { ...state, stats: event.stats };
    case 'restored': {
      const { restored } = event;
      return {
        ...state,
        texts: { ...state.texts, genre: restored.genre ?? state.texts.genre, themes: restored.themes ?? state.texts.themes },
        blurb: restored.blurb ?? state.blurb,
        cards: { ...state.cards, ...restored.cards },
        events: restored.events,
        chapterTitles: restored.chapterTitles,
      };
    }
    case 'estimated':
      return { ...state, estimates: { ...state.estimates, [event.id]: event.estimate } };
    case 'estimateFailed':
      return withCard(state, event.id, { ...state.cards[event.id], error: event.error });
    case 'runStarted': {
      const next = { ...withCard(state, event.id, { ...idleCard, loading: true }), progress: progressAfterRun(state, event.id) };
      return event.id === 'bible' ? { ...next, extraction: null, imported: null } : next;
    }
    case 'runSucceeded': {
      const { outcome } = event;
      const next = withCard(state, event.id, { ...idleCard, result: outcome.result, generatedAt: outcome.generatedAt ?? null });
      return {
        ...next,
        progress: progressAfterRun(state, event.id),
        blurb: outcome.blurb ?? state.blurb,
        extraction: outcome.extraction ?? state.extraction,
        events: outcome.timeline?.events ?? state.events,
        chapterTitles: outcome.timeline?.chapterTitles ?? state.chapterTitles,
      };
    }
    case 'runFailed':
      return { ...withCard(state, event.id, { ...idleCard, error: event.error }), progress: progressAfterRun(state, event.id) };
    case 'runDropped':
      return { ...state, progress: progressAfterRun(state, event.id) };
    case 'progressed':
      return { ...state, progress: event.progress };
    case 'importStarted':
      return { ...state, importing: true };
    case 'importDone':
      return { ...state, importing: false, imported: event.count };
    case 'importFailed':
      return { ...withCard(state, 'bible', { ...state.cards.bible, error: event.error }), importing: false };
  }
}
