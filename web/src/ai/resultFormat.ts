// How the answers of a model are turned into what the panel shows. A model
// may answer anything; nothing here assumes a field has the type it should
// have, and every value ends up as text.
import type { TimelineEvent } from '../types';

/** A value as the author reads it: a string as itself, anything else as
 *  its compact JSON (never "[object Object]"). */
export function asText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value === undefined) return '';
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

/** The content as a list when it is a JSON array with at least one element. */
export function parseResultArray(content: string): unknown[] | null {
  try {
    const value: unknown = JSON.parse(content);
    return Array.isArray(value) && value.length > 0 ? value : null;
  } catch {
    return null;
  }
}

const MINUTE_MS = 60_000;

/** "Just now", "5m ago", "3h ago", "2d ago" or a short date; an unreadable
 *  time gives the empty text (so no "Invalid Date" is ever shown). */
export function relativeTime(generatedAt: string, now: Date = new Date()): string {
  const then = new Date(generatedAt);
  if (generatedAt.trim() === '' || Number.isNaN(then.getTime())) return '';
  const minutes = Math.floor((now.getTime() - then.getTime()) / MINUTE_MS);
  if (minutes < 1) return 'Just now';
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.floor(hours / 24);
  if (days < 7) return `${days}d ago`;
  return then.toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null;

function count(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) && n >= 0 ? Math.floor(n) : 0;
}

function event(raw: Record<string, unknown>): TimelineEvent {
  const text = (key: string) => (raw[key] === null || raw[key] === undefined ? '' : asText(raw[key]));
  return {
    event: text('event'),
    storyTime: text('storyTime'),
    narrativeOrder: count(raw.narrativeOrder),
    isFlashback: raw.isFlashback === true,
    characters: Array.isArray(raw.characters) ? raw.characters.map(asText) : [],
    location: text('location'),
    significance: text('significance'),
    quote: text('quote'),
    chapterIndex: count(raw.chapterIndex),
    chapterTitle: text('chapterTitle'),
  };
}

/** The events of a timeline (saved or fresh) with every field of its type;
 *  null when the value is not a list of event records. */
export function readTimelineEvents(value: unknown): TimelineEvent[] | null {
  if (!Array.isArray(value) || !value.every(isObject)) return null;
  return value.map(event);
}

/** A saved timeline's text as events, or null when it is not a list of them. */
export function parseSavedTimeline(content: string): TimelineEvent[] | null {
  try {
    return readTimelineEvents(JSON.parse(content));
  } catch {
    return null;
  }
}

/** For each chapter the events name (ascending), the title its last event gives. */
export function chapterTitlesOf(events: readonly TimelineEvent[]): string[] {
  const titles = new Map<number, string>();
  for (const e of events) titles.set(e.chapterIndex, e.chapterTitle);
  return [...titles.keys()].sort((a, b) => a - b).map((i) => titles.get(i)!);
}
