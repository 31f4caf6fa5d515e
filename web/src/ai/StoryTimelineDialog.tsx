// The story's events on a vertical line, as the book tells them or grouped
// by when they happen in the story world, with a filter by significance and
// a detail view of each event. It only draws what it is given.
import {
  ArrowUpDown,
  BookOpen,
  ChevronDown,
  ChevronRight,
  Clock,
  Filter,
  MapPin,
  Quote,
  Rewind,
  Users,
  type LucideIcon,
} from 'lucide-react';
import { useState } from 'react';
import { Dialog, DialogButton, DialogCloseButton, DialogFooter } from '../common/Dialog';
import type { TimelineEvent } from '../types';
import { eventKey, filterEvents, groupEvents, timelineSummary, type SignificanceFilter, type TimelineView } from './timelineGroups';

const COLOURS: Record<string, { dot: string; ring: string; fill: string }> = {
  high: { dot: 'border-amber-500', ring: 'ring-amber-200', fill: 'bg-amber-500' },
  medium: { dot: 'border-korvi-400', ring: 'ring-korvi-200', fill: 'bg-korvi-400' },
};
const GREY = { dot: 'border-gray-300', ring: 'ring-gray-200', fill: 'bg-gray-300' };
const colourOf = (significance: string) => COLOURS[significance] ?? GREY;

const FILTERS: readonly { value: SignificanceFilter; label: string }[] = [
  { value: 'all', label: 'All' },
  { value: 'high', label: 'High' },
  { value: 'medium', label: 'Medium' },
  { value: 'low', label: 'Low' },
];

function Toggle({ active, onClick, icon: Icon, children }: { active: boolean; onClick: () => void; icon?: LucideIcon; children: string }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={`flex items-center gap-1 rounded-md px-2.5 py-1 text-xs ${
        active ? 'bg-korvi-800 text-korvi-50' : 'text-korvi-700 hover:bg-korvi-100'
      }`}
    >
      {Icon && <Icon className="h-3.5 w-3.5" aria-hidden="true" />}
      {children}
    </button>
  );
}

function Detail({ icon: Icon, children }: { icon: LucideIcon; children: string }) {
  return (
    <span className="flex items-center gap-1">
      <Icon className="h-3 w-3 shrink-0" aria-hidden="true" />
      {children}
    </span>
  );
}

interface EventRowProps {
  event: TimelineEvent;
  view: TimelineView;
  expanded: boolean;
  onToggle: () => void;
}

function EventRow({ event: e, view, expanded, onToggle }: EventRowProps) {
  const colour = colourOf(e.significance);
  const chapter = `Ch. ${e.chapterIndex + 1}`;
  return (
    <li className="relative pl-8" data-testid="timeline-event">
      {/* The dot is the card's twin for the pointer; the keyboard reaches
          the event once, on its card. */}
      <button
        type="button"
        tabIndex={-1}
        aria-hidden="true"
        onClick={onToggle}
        className={`absolute top-3 left-[0.3rem] h-3 w-3 rounded-full border-2 ${colour.dot} ${
          expanded ? `${colour.fill} ring-4 ${colour.ring}` : 'bg-white'
        }`}
      />
      <div
        role="button"
        tabIndex={0}
        aria-expanded={expanded}
        onClick={onToggle}
        onKeyDown={(k) => {
          if (k.key === 'Enter' || k.key === ' ') {
            k.preventDefault();
            onToggle();
          }
        }}
        className="cursor-pointer rounded-md border border-korvi-200 bg-white px-3 py-2 hover:border-korvi-300"
      >
        <div className="flex items-start gap-2">
          <p className="min-w-0 flex-1 text-sm text-korvi-900 [overflow-wrap:anywhere]">
            {e.event}
            {e.isFlashback && (
              <span className="ml-2 inline-flex items-center gap-0.5 rounded bg-violet-100 px-1.5 py-0.5 align-middle text-[10px] font-medium text-violet-700">
                <Rewind className="h-2.5 w-2.5" aria-hidden="true" />
                Flashback
              </span>
            )}
          </p>
          {expanded ? (
            <ChevronDown className="h-4 w-4 shrink-0 text-korvi-500" aria-hidden="true" />
          ) : (
            <ChevronRight className="h-4 w-4 shrink-0 text-korvi-500" aria-hidden="true" />
          )}
        </div>
        {!expanded && (e.storyTime || view === 'chronological') && (
          <p className="mt-1 flex flex-wrap gap-3 text-[11px] text-korvi-600">
            {e.storyTime && <Detail icon={Clock}>{e.storyTime}</Detail>}
            {view === 'chronological' && <Detail icon={BookOpen}>{chapter}</Detail>}
          </p>
        )}
        {expanded && (
          <div className="mt-2 space-y-2 text-xs text-korvi-700">
            <p className="flex flex-wrap gap-3">
              {e.storyTime && <Detail icon={Clock}>{e.storyTime}</Detail>}
              {e.location && <Detail icon={MapPin}>{e.location}</Detail>}
              {view === 'chronological' && <Detail icon={BookOpen}>{`${chapter} — ${e.chapterTitle}`}</Detail>}
            </p>
            {e.characters.length > 0 && (
              <p className="flex flex-wrap items-center gap-1">
                <Users className="h-3 w-3 shrink-0" aria-hidden="true" />
                {e.characters.map((c, i) => (
                  <span key={i} className="rounded-full bg-korvi-100 px-2 py-0.5 text-[11px] text-korvi-800">
                    {c}
                  </span>
                ))}
              </p>
            )}
            {e.quote && (
              <p className="flex items-start gap-1 italic">
                <Quote className="mt-0.5 h-3 w-3 shrink-0" aria-hidden="true" />
                {`"${e.quote}"`}
              </p>
            )}
            <p className="flex items-center gap-1.5">
              <span className={`h-2 w-2 rounded-full ${colour.fill}`} />
              {`${e.significance} significance`}
            </p>
          </div>
        )}
      </div>
    </li>
  );
}

interface Props {
  events: TimelineEvent[];
  chapterTitles: string[];
  onClose: () => void;
}

export function StoryTimelineDialog({ events, chapterTitles, onClose }: Props) {
  const [view, setView] = useState<TimelineView>('narrative');
  const [filter, setFilter] = useState<SignificanceFilter>('all');
  const [open, setOpen] = useState<string | null>(null);

  const groups = groupEvents(filterEvents(events, filter), view);
  const summary = timelineSummary(events, chapterTitles.length);

  return (
    <Dialog label="Story Timeline" onClose={onClose} onEscape={null} className="h-[90vh] w-[56rem] max-w-full" data-testid="story-timeline">
      <header className="flex shrink-0 items-start gap-2 border-b border-korvi-200 px-5 py-3">
        <div className="min-w-0 flex-1">
          <h2 className="text-base font-semibold text-korvi-900">Story Timeline</h2>
          <p className="text-xs text-korvi-600" data-testid="timeline-summary">
            {summary.join(' · ')}
          </p>
        </div>
        <DialogCloseButton onClose={onClose} />
      </header>
      <div className="flex shrink-0 flex-wrap items-center gap-2 border-b border-korvi-100 px-5 py-2">
        <Toggle active={view === 'narrative'} onClick={() => setView('narrative')} icon={BookOpen}>
          As narrated
        </Toggle>
        <Toggle active={view === 'chronological'} onClick={() => setView('chronological')} icon={ArrowUpDown}>
          Chronological
        </Toggle>
        <span className="ml-auto flex items-center gap-1">
          <Filter className="h-3.5 w-3.5 text-korvi-500" aria-hidden="true" />
          {FILTERS.map((f) => (
            <Toggle key={f.value} active={filter === f.value} onClick={() => setFilter(f.value)}>
              {f.label}
            </Toggle>
          ))}
        </span>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-5 py-4">
        {groups.length === 0 ? (
          <p className="py-8 text-center text-sm text-korvi-500">No events match the current filter.</p>
        ) : (
          <div className="relative">
            <div className="absolute top-0 bottom-0 left-[0.6rem] w-px bg-korvi-200" aria-hidden="true" />
            {groups.map((group) => (
              <section key={group.label} className="mb-4" data-testid="timeline-group">
                <h3 className="relative mb-2 flex items-center gap-3 text-[11px] font-semibold tracking-wide text-korvi-600 uppercase">
                  <span className="ml-[0.35rem] h-2.5 w-2.5 rounded-full bg-korvi-600" aria-hidden="true" />
                  {group.label}
                </h3>
                <ul className="space-y-2">
                  {group.events.map((e, i) => {
                    const key = eventKey(e);
                    return (
                      <EventRow
                        key={`${key}-${i}`}
                        event={e}
                        view={view}
                        expanded={open === key}
                        onToggle={() => setOpen((now) => (now === key ? null : key))}
                      />
                    );
                  })}
                </ul>
              </section>
            ))}
          </div>
        )}
      </div>
      <DialogFooter>
        <p className="mr-auto text-xs text-korvi-500">
          {view === 'narrative'
            ? 'Events shown in the order they appear in your manuscript'
            : 'Events sorted by when they happen in the story world'}
        </p>
        <DialogButton tone="primary" onClick={onClose}>
          Close
        </DialogButton>
      </DialogFooter>
    </Dialog>
  );
}
