import type { AiResults, TimelineEvent } from '../types';
import { restoreResults } from './aiActions';
import { asText, chapterTitlesOf, parseResultArray, parseSavedTimeline, relativeTime } from './resultFormat';
import { filterEvents, groupEvents, timelineSummary } from './timelineGroups';

const NOW = new Date('2026-03-10T12:00:00Z');
const ago = (ms: number) => new Date(NOW.getTime() - ms).toISOString();

describe('relative time', () => {
  it.each([
    [ago(30_000), 'Just now'],
    [ago(-3_600_000), 'Just now'],
    [ago(90_000), '1m ago'],
    [ago(59 * 60_000), '59m ago'],
    [ago(3 * 3_600_000), '3h ago'],
    [ago(2 * 86_400_000), '2d ago'],
    ['', ''],
    ['not a time', ''],
  ])('%s reads "%s"', (at, text) => {
    expect(relativeTime(at, NOW)).toBe(text);
  });

  it('shows a short date, never "Invalid Date", after a week', () => {
    const text = relativeTime(ago(8 * 86_400_000), NOW);
    expect(text).toBe(new Date(ago(8 * 86_400_000)).toLocaleDateString(undefined, { month: 'short', day: 'numeric' }));
    expect(text).not.toMatch(/Invalid/);
  });
});

describe('model values as text', () => {
  it.each([
    ['["a","b"]', ['a', 'b']],
    ['[]', null],
    ['{"a":1}', null],
    ['plain prose\nwith lines', null],
    ['"a string"', null],
  ])('parse_result_array of %s', (content, expected) => {
    expect(parseResultArray(content)).toEqual(expected);
  });

  it.each([
    ['text', 'text'],
    [3, '3'],
    [{ a: [1, 'x'] }, '{"a":[1,"x"]}'],
    [null, 'null'],
    [true, 'true'],
  ])('%j is shown as %s', (value, text) => {
    expect(asText(value)).toBe(text);
  });
});

const ev = (over: Partial<TimelineEvent>): TimelineEvent => ({
  event: 'e',
  storyTime: '',
  narrativeOrder: 0,
  isFlashback: false,
  characters: [],
  location: '',
  significance: 'medium',
  quote: '',
  chapterIndex: 0,
  chapterTitle: 'One',
  ...over,
});

describe('saved timeline', () => {
  it('takes the title of the last event of each chapter, chapters ascending', () => {
    const events = [
      ev({ chapterIndex: 2, chapterTitle: 'Old' }),
      ev({ chapterIndex: 0, chapterTitle: 'A' }),
      ev({ chapterIndex: 2, chapterTitle: 'C' }),
    ];
    expect(chapterTitlesOf(events)).toEqual(['A', 'C']);
  });

  it.each(['{"events":[]}', 'not json', '[1,2]', '"text"', '[{"event":"x"}, null]'])('%s is no list of events', (content) => {
    expect(parseSavedTimeline(content)).toBeNull();
  });

  it('turns fields of the wrong type into their text or a safe default', () => {
    const [e] = parseSavedTimeline(
      JSON.stringify([
        { event: { what: 'x' }, characters: ['Ann', 7], chapterIndex: 'two', narrativeOrder: 3, isFlashback: 'yes', significance: null },
      ]),
    )!;
    expect(e).toMatchObject({
      event: '{"what":"x"}',
      characters: ['Ann', '7'],
      chapterIndex: 0,
      narrativeOrder: 3,
      isFlashback: false,
      significance: '',
    });
  });

  it('restores cards, blurb and texts; an unreadable timeline stays the card result, without events', () => {
    const saved: AiResults = {
      blurb: { content: 'A tale.', generatedAt: '2026-03-10T11:00:00Z', model: 'gpt-4o' },
      timeline: { content: '{"not":"a list"}', generatedAt: 'x', model: 'm' },
      genre: 'mystery',
      themes: '',
    };
    const restored = restoreResults(saved);
    expect(restored.blurb).toBe('A tale.');
    expect(restored.genre).toBe('mystery');
    expect(restored.themes).toBeNull();
    expect(restored.cards.blurb).toEqual({
      loading: false,
      error: null,
      result: 'A tale.',
      generatedAt: '2026-03-10T11:00:00Z',
      model: 'gpt-4o',
    });
    expect(restored.cards.timeline).toEqual({ loading: false, error: null, result: '{"not":"a list"}', generatedAt: 'x', model: 'm' });
    expect(restored.events).toEqual([]);
  });
});

describe('timeline groups', () => {
  it("groups by story time, ordered by each group's first event", () => {
    const events = [
      ev({ event: 'a', storyTime: 'Day 1' }),
      ev({ event: 'b', narrativeOrder: 1 }),
      ev({ event: 'c', chapterIndex: 1, storyTime: 'Day 1' }),
    ];
    const groups = groupEvents(filterEvents(events, 'all'), 'chronological');
    expect(groups.map((g) => [g.label, g.events.map((e) => e.event)])).toEqual([
      ['Day 1', ['a', 'c']],
      ['Unspecified', ['b']],
    ]);
  });

  it('lists a late flashback under its chapter as narrated and with its story time chronologically', () => {
    const events = [
      ev({ event: 'early', chapterIndex: 0, storyTime: '1990', chapterTitle: 'One' }),
      ev({ event: 'now', chapterIndex: 1, storyTime: '2020', chapterTitle: 'Two' }),
      ev({ event: 'flash', chapterIndex: 3, storyTime: '1990', isFlashback: true, chapterTitle: 'Four' }),
    ];
    const shuffled = [events[2], events[0], events[1]];
    expect(groupEvents(filterEvents(shuffled, 'all'), 'narrative').map((g) => g.label)).toEqual([
      'Ch. 1 — One',
      'Ch. 2 — Two',
      'Ch. 4 — Four',
    ]);
    expect(groupEvents(filterEvents(shuffled, 'all'), 'chronological').map((g) => [g.label, g.events.map((e) => e.event)])).toEqual([
      ['1990', ['early', 'flash']],
      ['2020', ['now']],
    ]);
  });

  it('filters by exact significance and keeps input order on ties', () => {
    const events = [
      ev({ event: 'x', significance: 'critical' }),
      ev({ event: 'y', significance: 'high' }),
      ev({ event: 'z', significance: 'high' }),
    ];
    expect(filterEvents(events, 'high').map((e) => e.event)).toEqual(['y', 'z']);
    expect(filterEvents(events, 'low')).toEqual([]);
    expect(filterEvents(events, 'all').map((e) => e.event)).toEqual(['x', 'y', 'z']);
  });

  it.each([
    [[ev({ isFlashback: true, significance: 'high' })], ['1 events across 2 chapters', '1 flashback', '1 key moment']],
    [
      [ev({ isFlashback: true, significance: 'high' }), ev({ isFlashback: true, significance: 'high' })],
      ['2 events across 2 chapters', '2 flashbacks', '2 key moments'],
    ],
    [[ev({})], ['1 events across 2 chapters']],
  ])('summary %#', (events, parts) => {
    expect(timelineSummary(events, 2)).toEqual(parts);
  });
});
