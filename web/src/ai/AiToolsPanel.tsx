// The AI tools column: the nine tools as cards, the book's size, the cost of
// each whole-book run before it starts, the progress of a running one and
// the results, fresh or saved in the project. All its state lives while the
// panel is shown; the work is done by the native commands.
import {
  BookMarked,
  BookOpen,
  BookText,
  CalendarClock,
  Check,
  Download,
  Eye,
  FolderTree,
  GitCompare,
  Key,
  Library,
  LoaderCircle,
  Microscope,
  Settings,
  Shield,
  Sparkles,
  type LucideIcon,
} from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { DialogFailure, ErrorBoundary } from '../common/ErrorBoundary';
import { TextAreaField, TextInput } from '../common/fields';
import { useAppStore } from '../store/appStore';
import type { AiProgress, BibleDraftResult, CostEstimate, ManuscriptDigest, TimelineEvent } from '../types';
import {
  canRun,
  ESTIMATED_TOOLS,
  estimateTool,
  followProgress,
  idleCard,
  importBibleEntries,
  isConfigured,
  loadSavedResults,
  loadStats,
  MULTI_STEP_TOOLS,
  pageAiDeps,
  runTool,
  showStoryBible,
  type AiDeps,
  type EstimatedTool,
  type ToolCardState,
  type ToolId,
  type ToolInputs,
} from './aiActions';
import { AiResultCard } from './AiResultCard';
import { AiSettingsDialog } from './AiSettingsDialog';
import { AiToolCard, CardButton, CardError, CardWarning, CostEstimateCard, RunButton } from './AiToolCard';
import { StoryTimelineDialog } from './StoryTimelineDialog';

interface ToolInfo {
  id: ToolId;
  label: string;
  description: string;
  icon: LucideIcon;
  run: string;
  /** Cards that are derived from the blurb: their warning without one. */
  needsBlurb?: string;
}

const NEEDS_BLURB = 'Generate a blurb first';
const READY = 'Ready — using generated blurb';

const TOOLS: readonly ToolInfo[] = [
  {
    id: 'blurb',
    label: 'Blurb Generator',
    description: 'Generate from your full manuscript',
    icon: BookOpen,
    run: 'Generate Blurb from Manuscript',
  },
  {
    id: 'keywords',
    label: 'KDP Keywords',
    description: '',
    icon: Key,
    run: 'Generate Keywords',
    needsBlurb: 'keywords are derived from it.',
  },
  {
    id: 'categories',
    label: 'Amazon Categories',
    description: '',
    icon: FolderTree,
    run: 'Generate Categories',
    needsBlurb: 'categories are derived from it.',
  },
  {
    id: 'comps',
    label: 'Comp Titles',
    description: '',
    icon: Library,
    run: 'Generate Comp Titles',
    needsBlurb: 'comp titles are derived from it.',
  },
  {
    id: 'sensitivity',
    label: 'Sensitivity Reader',
    description: 'Full manuscript analysis for representation issues',
    icon: Shield,
    run: 'Run Sensitivity Analysis',
  },
  {
    id: 'consistency',
    label: 'Consistency Checker',
    description: 'Detect contradictions across your manuscript',
    icon: GitCompare,
    run: 'Run Consistency Check',
  },
  {
    id: 'bible',
    label: 'Story Bible Generator',
    description: 'Extract characters, locations, items from your manuscript',
    icon: BookMarked,
    run: 'Generate Story Bible',
  },
  {
    id: 'timeline',
    label: 'Timeline Tracker',
    description: 'Build a chronological timeline of story events',
    icon: CalendarClock,
    run: 'Generate Timeline',
  },
  {
    id: 'realism',
    label: 'Realism Check',
    description: 'Get accurate terminology and details for any scene',
    icon: Microscope,
    run: 'Generate',
  },
];

const DIGEST_NOTE: Partial<Record<ToolId, string>> = {
  blurb: 'Manuscript exceeds context window — will summarise chapters first',
  sensitivity: 'Long manuscript — read section by section',
  consistency: 'Long manuscript — read section by section',
  bible: 'Long manuscript — read section by section',
  timeline: 'Long manuscript — read section by section',
};

type Cards = Record<ToolId, ToolCardState>;
const freshCards = (): Cards => Object.fromEntries(TOOLS.map((t) => [t.id, idleCard])) as Cards;

function ProgressBox({ progress }: { progress: AiProgress }) {
  const share = progress.total > 0 ? Math.min(100, Math.max(0, (progress.step / progress.total) * 100)) : 0;
  return (
    <div className="rounded-md border border-blue-200 bg-blue-50 p-2.5 text-xs text-blue-900" data-testid="ai-progress" role="status">
      <p className="flex items-center gap-1.5">
        <LoaderCircle className="h-3.5 w-3.5 shrink-0 animate-spin" aria-hidden="true" />
        <span className="min-w-0 [overflow-wrap:anywhere]">{progress.message}</span>
      </p>
      <div className="mt-2 h-1.5 overflow-hidden rounded-full bg-blue-100">
        <div className="h-full rounded-full bg-blue-500" style={{ width: `${share}%` }} />
      </div>
      <p className="mt-1 text-right text-[11px] text-blue-700">
        Step {progress.step} of {progress.total}
      </p>
    </div>
  );
}

export function AiToolsPanel({ deps: given }: { deps?: AiDeps } = {}) {
  const [deps] = useState(() => given ?? pageAiDeps());
  const projectPath = useAppStore((s) => s.projectPath);

  const [configured, setConfigured] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [expanded, setExpanded] = useState<ToolId | null>(null);
  const [stats, setStats] = useState<ManuscriptDigest | null>(null);
  const [blurb, setBlurb] = useState<string | null>(null);
  const [extraction, setExtraction] = useState<BibleDraftResult | null>(null);
  const [imported, setImported] = useState<number | null>(null);
  const [importing, setImporting] = useState(false);
  const [estimates, setEstimates] = useState<Partial<Record<ToolId, CostEstimate>>>({});
  const [events, setEvents] = useState<TimelineEvent[]>([]);
  const [chapterTitles, setChapterTitles] = useState<string[]>([]);
  const [timelineOpen, setTimelineOpen] = useState(false);
  const [progress, setProgress] = useState<AiProgress | null>(null);
  const [cards, setCards] = useState<Cards>(freshCards);
  const [texts, setTexts] = useState({ passage: '', question: '', genre: '', themes: '' });

  // Estimates asked already (also those still on their way): each once.
  const asked = useRef(new Set<ToolId>());
  // The project the panel shows; answers for another one are dropped.
  const current = useRef(projectPath);
  current.current = projectPath;
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const setCard = useCallback((id: ToolId, state: ToolCardState) => {
    if (mounted.current) setCards((all) => ({ ...all, [id]: state }));
  }, []);
  const setText = (key: keyof typeof texts) => (value: string) => setTexts((t) => ({ ...t, [key]: value }));

  // Asked on mount and whenever the settings dialog opens or closes.
  useEffect(() => {
    let live = true;
    void isConfigured(deps).then((yes) => live && setConfigured(yes));
    return () => {
      live = false;
    };
  }, [deps, settingsOpen]);

  useEffect(() => followProgress((p) => mounted.current && setProgress(p), deps), [deps]);

  useEffect(() => {
    if (!projectPath) return;
    let live = true;
    void loadStats(projectPath, deps).then((s) => live && setStats(s));
    void loadSavedResults(projectPath, deps).then((restored) => {
      if (!live || !restored) return;
      if (restored.genre !== null) setTexts((t) => ({ ...t, genre: restored.genre! }));
      if (restored.themes !== null) setTexts((t) => ({ ...t, themes: restored.themes! }));
      if (restored.blurb !== null) setBlurb(restored.blurb);
      setCards((all) => ({ ...all, ...restored.cards }));
      setEvents(restored.events);
      setChapterTitles(restored.chapterTitles);
    });
    return () => {
      live = false;
    };
  }, [deps, projectPath]);

  // The card's state at the time an answer arrives (not at the click).
  const cardsRef = useRef(cards);
  cardsRef.current = cards;
  const latest = (id: ToolId) => cardsRef.current[id];

  const expand = (id: ToolId) => {
    const opening = expanded !== id;
    setExpanded(opening ? id : null);
    if (!opening || !ESTIMATED_TOOLS.includes(id) || asked.current.has(id) || !projectPath) return;
    asked.current.add(id);
    const path = projectPath;
    estimateTool(id as EstimatedTool, path, deps).then(
      (estimate) => mounted.current && current.current === path && setEstimates((e) => ({ ...e, [id]: estimate })),
      (error: string) => current.current === path && setCard(id, { ...latest(id), error }),
    );
  };

  const inputs: ToolInputs = { projectPath, blurb, ...texts };

  const run = async (id: ToolId) => {
    const path = projectPath;
    const multiStep = MULTI_STEP_TOOLS.includes(id);
    setCard(id, { ...idleCard, loading: true });
    if (multiStep) setProgress(null);
    if (id === 'bible') {
      setExtraction(null);
      setImported(null);
    }
    try {
      const outcome = await runTool(id, inputs, deps);
      if (!mounted.current || current.current !== path) return;
      setCard(id, { ...idleCard, result: outcome.result, generatedAt: outcome.generatedAt ?? null });
      if (outcome.blurb !== undefined) setBlurb(outcome.blurb);
      if (outcome.extraction) setExtraction(outcome.extraction);
      if (outcome.timeline) {
        setEvents(outcome.timeline.events);
        setChapterTitles(outcome.timeline.chapterTitles);
      }
    } catch (error) {
      if (mounted.current && current.current === path) setCard(id, { ...idleCard, error: String(error) });
    } finally {
      if (multiStep && mounted.current) setProgress(null);
    }
  };

  const runImport = async () => {
    if (!extraction || !projectPath) return;
    setImporting(true);
    try {
      const count = await importBibleEntries(projectPath, extraction, deps);
      if (mounted.current) setImported(count);
    } catch (error) {
      setCard('bible', { ...latest('bible'), error: String(error) });
    } finally {
      if (mounted.current) setImporting(false);
    }
  };

  const describe = (tool: ToolInfo) => (tool.needsBlurb ? (blurb !== null ? READY : NEEDS_BLURB) : tool.description);

  const controls = (tool: ToolInfo) => {
    const genre = (placeholder: string) => (
      <TextInput value={texts.genre} onValueChange={setText('genre')} placeholder={placeholder} aria-label="Genre" />
    );
    switch (tool.id) {
      case 'blurb':
        return genre('Genre (e.g. sci-fi thriller, cozy mystery)');
      case 'keywords':
      case 'categories':
      case 'comps':
        return (
          <>
            {blurb === null && <CardWarning>{`${NEEDS_BLURB} — ${tool.needsBlurb}`}</CardWarning>}
            {genre('Genre')}
            {tool.id === 'comps' && (
              <TextInput
                value={texts.themes}
                onValueChange={setText('themes')}
                placeholder="Themes (e.g. found family, redemption, time travel)"
                aria-label="Themes"
              />
            )}
          </>
        );
      case 'realism':
        return (
          <>
            <TextAreaField
              label="Passage"
              rows={3}
              value={texts.passage}
              onValueChange={setText('passage')}
              placeholder="Paste the passage you want to check..."
            />
            <TextAreaField
              label="Question"
              rows={2}
              value={texts.question}
              onValueChange={setText('question')}
              placeholder="Your question, e.g. 'What's the correct medical term for...'"
            />
          </>
        );
      default:
        return null;
    }
  };

  const extras = (tool: ToolInfo) => {
    const card = cards[tool.id];
    if (tool.id === 'bible') {
      const total = extraction ? Number(extraction.entityCount) || 0 : 0;
      return (
        <>
          {extraction && total > 0 && imported === null && (
            <button
              type="button"
              onClick={() => void runImport()}
              disabled={importing}
              className="flex w-full items-center justify-center gap-1.5 rounded-md bg-emerald-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-emerald-700 disabled:cursor-not-allowed disabled:opacity-50"
            >
              <Download className="h-4 w-4" aria-hidden="true" />
              Import {total} Entries to Story Bible
            </button>
          )}
          {imported !== null && (
            <p className="flex items-start gap-1.5 rounded-md bg-emerald-50 px-2.5 py-2 text-xs text-emerald-800" role="status">
              <Check className="mt-0.5 h-3.5 w-3.5 shrink-0" aria-hidden="true" />
              <span>
                Imported {imported} new {imported === 1 ? 'entry' : 'entries'} to your Story Bible.
                {imported < total && <span className="text-emerald-600"> ({total - imported} already existed)</span>}
              </span>
            </p>
          )}
          {card.result !== null && !card.loading && (
            <CardButton icon={BookMarked} onClick={() => showStoryBible(deps)}>
              View Story Bible
            </CardButton>
          )}
        </>
      );
    }
    if (tool.id === 'timeline' && events.length > 0 && !card.loading) {
      return (
        <CardButton icon={Eye} onClick={() => setTimelineOpen(true)}>
          {`View Visual Timeline (${events.length} events)`}
        </CardButton>
      );
    }
    return null;
  };

  return (
    <aside
      aria-label="AI Tools"
      className="flex h-full w-80 max-w-full shrink-0 flex-col border-l border-korvi-200 bg-korvi-50"
      data-testid="ai-tools"
    >
      <header className="flex shrink-0 items-center gap-2 border-b border-korvi-200 px-4 py-3">
        <Sparkles className="h-4 w-4 text-indigo-600" aria-hidden="true" />
        <h2 className="flex-1 text-sm font-semibold text-korvi-900">AI Tools</h2>
        <button
          type="button"
          title="AI Settings"
          aria-label="AI Settings"
          onClick={() => setSettingsOpen(true)}
          className="rounded p-1 text-korvi-600 hover:bg-korvi-100 hover:text-korvi-900"
        >
          <Settings className="h-4 w-4" aria-hidden="true" />
        </button>
      </header>
      <div className="min-h-0 flex-1 space-y-3 overflow-y-auto p-3">
        {!configured && (
          <div className="rounded-md border border-amber-200 bg-amber-50 p-2.5 text-xs text-amber-800">
            <p>Add your API key to enable AI features.</p>
            <button type="button" onClick={() => setSettingsOpen(true)} className="mt-1 font-medium underline hover:text-amber-900">
              Open Settings →
            </button>
          </div>
        )}
        {stats && (
          <p className="flex items-center gap-1.5 text-xs text-korvi-700" data-testid="ai-stats">
            <BookText className="h-3.5 w-3.5 shrink-0" aria-hidden="true" />
            {Number(stats.totalWords).toLocaleString()} words · ~{Number(stats.totalTokens).toLocaleString()} tokens ·{' '}
            {Array.isArray(stats.chapters) ? stats.chapters.length : 0} sections
          </p>
        )}
        {progress && <ProgressBox progress={progress} />}
        {TOOLS.map((tool) => {
          const card = cards[tool.id];
          const estimate = estimates[tool.id];
          const hideResult = tool.id === 'bible' || tool.id === 'timeline';
          return (
            <AiToolCard
              key={tool.id}
              id={tool.id}
              icon={tool.icon}
              label={tool.label}
              description={describe(tool)}
              expanded={expanded === tool.id}
              hasResult={card.result !== null}
              onToggle={() => expand(tool.id)}
            >
              <ErrorBoundary name={tool.label}>
                {controls(tool)}
                {estimate && <CostEstimateCard estimate={estimate} digestNote={DIGEST_NOTE[tool.id] ?? null} />}
                <RunButton
                  label={tool.run}
                  loading={card.loading}
                  disabled={!canRun(tool.id, configured, inputs)}
                  onRun={() => void run(tool.id)}
                />
                {extras(tool)}
                {!hideResult && card.result !== null && (
                  <AiResultCard content={card.result} generatedAt={card.generatedAt} model={card.model} />
                )}
                {card.error && <CardError>{card.error}</CardError>}
              </ErrorBoundary>
            </AiToolCard>
          );
        })}
      </div>
      {settingsOpen && (
        <ErrorBoundary name="AI Settings" fallback={<DialogFailure name="AI Settings" onClose={() => setSettingsOpen(false)} />}>
          <AiSettingsDialog onClose={() => setSettingsOpen(false)} deps={deps} />
        </ErrorBoundary>
      )}
      {timelineOpen && events.length > 0 && (
        <ErrorBoundary name="Story Timeline" fallback={<DialogFailure name="Story Timeline" onClose={() => setTimelineOpen(false)} />}>
          <StoryTimelineDialog events={events} chapterTitles={chapterTitles} onClose={() => setTimelineOpen(false)} />
        </ErrorBoundary>
      )}
    </aside>
  );
}
