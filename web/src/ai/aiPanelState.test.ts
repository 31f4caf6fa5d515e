import type { AiProgress, BibleDraftResult, TimelineEvent } from '../types';
import { idleCard, type ToolCardState } from './aiActions';
import { initialPanelState, panelReducer, type PanelEvent, type PanelState } from './aiPanelState';
import type { ToolId } from './aiTools';

const progress: AiProgress = { step: 2, total: 4, message: 'Reading chapter 2 of 4' };
const extraction: BibleDraftResult = { entitiesJson: '[]', summary: 'Found 5 entities', entityCount: 5 };
const storm = { event: 'Storm', chapterIndex: 1, chapterTitle: 'Two' } as TimelineEvent;
const AT = '2026-03-10T12:00:00.000Z';

const card = (over: Partial<ToolCardState>): ToolCardState => ({ ...idleCard, ...over });
const loading = card({ loading: true });
const saved = card({ result: 'old report', generatedAt: AT, model: 'm' });

/** The panel as it starts, with the given cards and fields. */
function given(over: Omit<Partial<PanelState>, 'cards'> & { cards?: Partial<Record<ToolId, ToolCardState>> } = {}): PanelState {
  const start = initialPanelState();
  return { ...start, ...over, cards: { ...start.cards, ...over.cards } };
}

describe('AI panel state', () => {
  it.each<[string, PanelState, PanelEvent, Record<string, unknown>]>([
    [
      'expanding a card collapses the one that was open',
      given({ expanded: 'blurb' }),
      { type: 'toggled', id: 'bible' },
      { expanded: 'bible' },
    ],
    ['clicking the open card collapses it', given({ expanded: 'bible' }), { type: 'toggled', id: 'bible' }, { expanded: null }],
    [
      'a whole-book run clears the progress and its old result and error when it starts',
      given({ progress, cards: { sensitivity: { ...saved, error: 'HTTP 500' } } }),
      { type: 'runStarted', id: 'sensitivity' },
      { progress: null, cards: { sensitivity: loading } },
    ],
    [
      'a run from the blurb leaves the progress of a whole-book run on screen',
      given({ progress }),
      { type: 'runStarted', id: 'keywords' },
      { progress, cards: { keywords: loading } },
    ],
    [
      'a story bible run forgets the last extraction and what was imported from it',
      given({ extraction, imported: 3 }),
      { type: 'runStarted', id: 'bible' },
      { extraction: null, imported: null },
    ],
    [
      "a blurb's answer becomes the blurb of the derived cards",
      given({ progress, cards: { blurb: loading } }),
      { type: 'runSucceeded', id: 'blurb', outcome: { result: 'A harbour tale.', blurb: 'A harbour tale.', generatedAt: AT } },
      { blurb: 'A harbour tale.', progress: null, cards: { blurb: card({ result: 'A harbour tale.', generatedAt: AT }) } },
    ],
    [
      'an answer changes only its own card while others still run',
      given({ blurb: 'b', cards: { keywords: loading, categories: loading } }),
      { type: 'runSucceeded', id: 'keywords', outcome: { result: '["a"]', generatedAt: AT } },
      { blurb: 'b', cards: { keywords: card({ result: '["a"]', generatedAt: AT }), categories: loading } },
    ],
    [
      'a timeline answer replaces the events and their chapters',
      given({ events: [], cards: { timeline: loading } }),
      {
        type: 'runSucceeded',
        id: 'timeline',
        outcome: {
          result: '1 events extracted across 2 chapters',
          generatedAt: AT,
          timeline: { events: [storm], chapterTitles: ['One', 'Two'] },
        },
      },
      {
        events: [storm],
        chapterTitles: ['One', 'Two'],
        cards: { timeline: card({ result: '1 events extracted across 2 chapters', generatedAt: AT }) },
      },
    ],
    [
      'a story bible answer is held for the import',
      given({ cards: { bible: loading } }),
      { type: 'runSucceeded', id: 'bible', outcome: { result: 'Found 5 entities', generatedAt: AT, extraction } },
      { extraction, imported: null, cards: { bible: card({ result: 'Found 5 entities', generatedAt: AT }) } },
    ],
    [
      'a failed whole-book run shows its error, no result, and clears the progress',
      given({ progress, cards: { consistency: loading } }),
      { type: 'runFailed', id: 'consistency', error: 'HTTP 401: invalid key' },
      { progress: null, cards: { consistency: card({ error: 'HTTP 401: invalid key' }) } },
    ],
    [
      'a run answered after the project changed touches no card, but still ends the progress',
      given({ progress, cards: { sensitivity: loading } }),
      { type: 'runDropped', id: 'sensitivity' },
      { progress: null, cards: { sensitivity: loading } },
    ],
    [
      'the realism check never touches the progress of a whole-book run',
      given({ progress, cards: { realism: loading } }),
      { type: 'runFailed', id: 'realism', error: 'offline' },
      { progress, cards: { realism: card({ error: 'offline' }) } },
    ],
    [
      'a failed estimate keeps the saved result beside its error',
      given({ cards: { sensitivity: saved } }),
      { type: 'estimateFailed', id: 'sensitivity', error: 'Failed to read project manifest: gone' },
      { cards: { sensitivity: { ...saved, error: 'Failed to read project manifest: gone' } } },
    ],
    [
      'a failed import keeps the extraction so the author can import again',
      given({ extraction, importing: true, cards: { bible: saved } }),
      { type: 'importFailed', error: 'disk full' },
      { extraction, importing: false, imported: null, cards: { bible: { ...saved, error: 'disk full' } } },
    ],
    [
      'saved results fill only the texts they hold and replace the events',
      given({
        texts: { genre: 'typed', themes: '', passage: 'p', question: '' },
        blurb: 'fresh',
        events: [storm],
        cards: { keywords: loading },
      }),
      {
        type: 'restored',
        restored: { cards: { comps: saved }, blurb: null, genre: null, themes: 'found family', events: [], chapterTitles: [] },
      },
      {
        texts: { genre: 'typed', themes: 'found family', passage: 'p', question: '' },
        blurb: 'fresh',
        events: [],
        cards: { keywords: loading, comps: saved },
      },
    ],
  ])('%s', (_name, state, event, expected) => {
    expect(panelReducer(state, event)).toMatchObject(expected);
  });
});
