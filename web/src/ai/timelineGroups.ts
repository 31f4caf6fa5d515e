// The timeline dialog's lists: the events filtered by significance and
// grouped as the book tells them or as they happen in the story world.
import type { TimelineEvent } from '../types';

export type TimelineView = 'narrative' | 'chronological';
export type SignificanceFilter = 'all' | 'high' | 'medium' | 'low';

export interface EventGroup {
  label: string;
  events: TimelineEvent[];
}

export const eventKey = (e: TimelineEvent) => `${e.chapterIndex}-${e.narrativeOrder}`;

/** The events the filter lets through, in the book's order (a stable sort). */
export function filterEvents(events: readonly TimelineEvent[], filter: SignificanceFilter): TimelineEvent[] {
  return events
    .filter((e) => filter === 'all' || e.significance === filter)
    .map((e, i) => ({ e, i }))
    .sort((a, b) => a.e.chapterIndex - b.e.chapterIndex || a.e.narrativeOrder - b.e.narrativeOrder || a.i - b.i)
    .map(({ e }) => e);
}

function groupBy(list: readonly TimelineEvent[], label: (e: TimelineEvent) => string): EventGroup[] {
  const groups = new Map<string, TimelineEvent[]>();
  for (const e of list) {
    const key = label(e);
    const group = groups.get(key);
    if (group) group.push(e);
    else groups.set(key, [e]);
  }
  return [...groups].map(([l, events]) => ({ label: l, events }));
}

/** Groups of an already filtered list. */
export function groupEvents(list: readonly TimelineEvent[], view: TimelineView): EventGroup[] {
  if (view === 'narrative') return groupBy(list, (e) => `Ch. ${e.chapterIndex + 1} — ${e.chapterTitle}`);
  const sortKey = (g: EventGroup) => g.events[0].chapterIndex * 1000 + g.events[0].narrativeOrder;
  return groupBy(list, (e) => e.storyTime || 'Unspecified')
    .map((g, i) => ({ g, i }))
    .sort((a, b) => sortKey(a.g) - sortKey(b.g) || a.i - b.i)
    .map(({ g }) => g);
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** The header's counts, over all events whatever the filter. */
export function timelineSummary(events: readonly TimelineEvent[], chapterCount: number): string[] {
  const parts = [`${events.length} events across ${chapterCount} chapters`];
  const flashbacks = events.filter((e) => e.isFlashback).length;
  const key = events.filter((e) => e.significance === 'high').length;
  if (flashbacks > 0) parts.push(plural(flashbacks, 'flashback'));
  if (key > 0) parts.push(plural(key, 'key moment'));
  return parts;
}
