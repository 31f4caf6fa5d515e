// The AI tools column: the nine tools as cards, the book's size, the cost of
// each whole-book run before it starts, the progress of a running one and
// the results, fresh or saved in the project. All its state lives while the
// panel is shown; the work is done by the native commands.
import { BookText, Settings, Sparkles } from 'lucide-react';
import { useEffect, useReducer, useRef, useState } from 'react';
import { DialogFailure, ErrorBoundary } from '../common/ErrorBoundary';
import { useAppStore } from '../store/appStore';
import {
  canRun,
  estimateTool,
  followProgress,
  importBibleEntries,
  isConfigured,
  loadSavedResults,
  loadStats,
  pageAiDeps,
  runTool,
  showStoryBible,
  type AiDeps,
} from './aiActions';
import { initialPanelState, panelReducer } from './aiPanelState';
import { AiProgressBox } from './AiProgressBox';
import { BibleViews, TimelineView } from './AiResultViews';
import { AiSettingsDialog } from './AiSettingsDialog';
import { AiToolEntry } from './AiToolEntry';
import { AI_TOOLS, isWholeBook, type AiTool, type ToolId, type ToolInputs } from './aiTools';
import { StoryTimelineDialog } from './StoryTimelineDialog';

export function AiToolsPanel({ deps: given }: { deps?: AiDeps } = {}) {
  const [deps] = useState(() => given ?? pageAiDeps());
  const projectPath = useAppStore((s) => s.projectPath);
  const [state, dispatch] = useReducer(panelReducer, undefined, initialPanelState);
  const { configured, settingsOpen, timelineOpen, stats, progress, cards, texts, blurb, events } = state;

  // Estimates asked already (also those still on their way): each once.
  const asked = useRef(new Set<ToolId>());
  // The project the panel shows; answers for another one are dropped.
  const current = useRef(projectPath);
  current.current = projectPath;

  // Asked on mount and whenever the settings dialog opens or closes.
  useEffect(() => {
    let live = true;
    void isConfigured(deps).then((yes) => live && dispatch({ type: 'configured', configured: yes }));
    return () => {
      live = false;
    };
  }, [deps, settingsOpen]);

  useEffect(() => followProgress((p) => dispatch({ type: 'progressed', progress: p }), deps), [deps]);

  useEffect(() => {
    if (!projectPath) return;
    let live = true;
    void loadStats(projectPath, deps).then((s) => live && dispatch({ type: 'statsLoaded', stats: s }));
    void loadSavedResults(projectPath, deps).then((restored) => live && restored && dispatch({ type: 'restored', restored }));
    return () => {
      live = false;
    };
  }, [deps, projectPath]);

  const toggle = (id: ToolId) => {
    dispatch({ type: 'toggled', id });
    const opening = state.expanded !== id;
    if (!opening || !isWholeBook(id) || asked.current.has(id) || !projectPath) return;
    asked.current.add(id);
    const path = projectPath;
    estimateTool(id, path, deps).then(
      (estimate) => current.current === path && dispatch({ type: 'estimated', id, estimate }),
      (error: string) => current.current === path && dispatch({ type: 'estimateFailed', id, error }),
    );
  };

  const inputs: ToolInputs = { projectPath, blurb, ...texts };

  const run = async (id: ToolId) => {
    const path = projectPath;
    dispatch({ type: 'runStarted', id });
    try {
      const outcome = await runTool(id, inputs, deps);
      dispatch(current.current === path ? { type: 'runSucceeded', id, outcome } : { type: 'runDropped', id });
    } catch (error) {
      dispatch(current.current === path ? { type: 'runFailed', id, error: String(error) } : { type: 'runDropped', id });
    }
  };

  const runImport = async () => {
    if (!state.extraction || !projectPath) return;
    dispatch({ type: 'importStarted' });
    try {
      dispatch({ type: 'importDone', count: await importBibleEntries(projectPath, state.extraction, deps) });
    } catch (error) {
      dispatch({ type: 'importFailed', error: String(error) });
    }
  };

  const resultViews = (tool: AiTool) => {
    const card = cards[tool.id];
    if (tool.id === 'bible') {
      return (
        <BibleViews
          extraction={state.extraction}
          imported={state.imported}
          importing={state.importing}
          done={card.result !== null && !card.loading}
          onImport={() => void runImport()}
          onShowBible={() => showStoryBible(deps)}
        />
      );
    }
    if (tool.id === 'timeline' && events.length > 0 && !card.loading) {
      return <TimelineView count={events.length} onOpen={() => dispatch({ type: 'timelineShown', open: true })} />;
    }
    return null;
  };

  const showSettings = (open: boolean) => dispatch({ type: 'settingsShown', open });
  const closeTimeline = () => dispatch({ type: 'timelineShown', open: false });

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
          onClick={() => showSettings(true)}
          className="rounded p-1 text-korvi-600 hover:bg-korvi-100 hover:text-korvi-900"
        >
          <Settings className="h-4 w-4" aria-hidden="true" />
        </button>
      </header>
      <div className="min-h-0 flex-1 space-y-3 overflow-y-auto p-3">
        {!configured && (
          <div className="rounded-md border border-amber-200 bg-amber-50 p-2.5 text-xs text-amber-800">
            <p>Add your API key to enable AI features.</p>
            <button type="button" onClick={() => showSettings(true)} className="mt-1 font-medium underline hover:text-amber-900">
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
        {progress && <AiProgressBox progress={progress} />}
        {AI_TOOLS.map((tool) => (
          <AiToolEntry
            key={tool.id}
            tool={tool}
            card={cards[tool.id]}
            estimate={state.estimates[tool.id]}
            expanded={state.expanded === tool.id}
            texts={texts}
            blurb={blurb}
            runnable={canRun(tool.id, configured, inputs)}
            onToggle={() => toggle(tool.id)}
            onType={(key, value) => dispatch({ type: 'typed', key, value })}
            onRun={() => void run(tool.id)}
          >
            {resultViews(tool)}
          </AiToolEntry>
        ))}
      </div>
      {settingsOpen && (
        <ErrorBoundary name="AI Settings" fallback={<DialogFailure name="AI Settings" onClose={() => showSettings(false)} />}>
          <AiSettingsDialog onClose={() => showSettings(false)} deps={deps} />
        </ErrorBoundary>
      )}
      {timelineOpen && events.length > 0 && (
        <ErrorBoundary name="Story Timeline" fallback={<DialogFailure name="Story Timeline" onClose={closeTimeline} />}>
          <StoryTimelineDialog events={events} chapterTitles={state.chapterTitles} onClose={closeTimeline} />
        </ErrorBoundary>
      )}
    </aside>
  );
}
