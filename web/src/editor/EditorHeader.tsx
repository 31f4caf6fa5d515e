// The top bar of the editor screen: back to the library, the book's title,
// the panel switches, focus mode, the save state, help and export.
import { lazy, Suspense, useState } from 'react';
import { ArrowLeft, BookOpen, CircleHelp, Download, Maximize, PanelLeft, PanelRight, Save, Sparkles } from 'lucide-react';
import { DialogBoundary } from '../common/ErrorBoundary';
import { useAppStore } from '../store/appStore';
import { ToolbarButton, ToolbarDivider } from './ToolbarButton';

// The help chat's code is loaded the first time it is opened.
const HelpChat = lazy(() => import('../help/HelpChat'));

export interface EditorHeaderProps {
  /** The editor screen's export step (writes unsaved content, then opens the dialog). */
  onExport: () => void;
  /** The editor screen's leave step (writes unsaved content, closes the project). */
  onLeave: () => void;
  /** The chosen panels hidden for now because the window is too narrow
   *  (their ids on the editor screen: spine, inspector, story-bible, ai-tools). */
  panelsWithoutRoom?: readonly string[];
  /** A click on the switch of such a panel: it is to be shown now, in the
   *  place of another (no switch changes). */
  onShowWaitingPanel: (id: string) => void;
}

const NO_ROOM = 'hidden while the window is too narrow';

export function EditorHeader({ onExport, onLeave, panelsWithoutRoom = [], onShowWaitingPanel }: EditorHeaderProps) {
  const title = useAppStore((s) => s.manifest?.title ?? '');
  const isDirty = useAppStore((s) => s.isDirty);
  const saveError = useAppStore((s) => s.saveError);
  const sidebarOpen = useAppStore((s) => s.sidebarOpen);
  const inspectorOpen = useAppStore((s) => s.inspectorOpen);
  const storyBibleOpen = useAppStore((s) => s.storyBibleOpen);
  const aiToolsOpen = useAppStore((s) => s.aiToolsOpen);
  const toggleSidebar = useAppStore((s) => s.toggleSidebar);
  const toggleInspector = useAppStore((s) => s.toggleInspector);
  const toggleStoryBible = useAppStore((s) => s.toggleStoryBible);
  const toggleAiTools = useAppStore((s) => s.toggleAiTools);
  const toggleFocusMode = useAppStore((s) => s.toggleFocusMode);
  const [helpOpen, setHelpOpen] = useState(false);
  // The panel switches, each with its panel's id on the editor screen.
  const panelSwitches = [
    { id: 'spine', title: 'Toggle Sidebar', icon: PanelLeft, on: sidebarOpen, toggle: toggleSidebar },
    { id: 'inspector', title: 'Toggle Inspector', icon: PanelRight, on: inspectorOpen, toggle: toggleInspector },
    { id: 'story-bible', title: 'Toggle Story Bible', icon: BookOpen, on: storyBibleOpen, toggle: toggleStoryBible },
    { id: 'ai-tools', title: 'Toggle AI Tools', icon: Sparkles, on: aiToolsOpen, toggle: toggleAiTools, tint: 'indigo' as const },
  ];

  return (
    <header className="flex h-12 shrink-0 items-center gap-1 border-b border-korvi-200 bg-korvi-50 px-3">
      <ToolbarButton title="Back to Library" icon={ArrowLeft} onClick={onLeave} />
      <h1 className="ml-1 max-w-48 truncate font-serif text-base font-semibold text-korvi-900">{title}</h1>
      <div className="flex-1" />
      {panelSwitches.map((p) => {
        const waiting = p.on && panelsWithoutRoom.includes(p.id);
        return (
          <ToolbarButton
            key={p.id}
            title={p.title}
            icon={p.icon}
            // The switch of a panel that waits for room shows it; once
            // shown, the next click turns it off.
            onClick={waiting ? () => onShowWaitingPanel(p.id) : p.toggle}
            active={p.on}
            notShown={waiting ? NO_ROOM : undefined}
            tint={p.tint}
          />
        );
      })}
      <ToolbarDivider />
      <ToolbarButton title="Focus Mode" icon={Maximize} onClick={toggleFocusMode} />
      <ToolbarDivider />
      <SaveState isDirty={isDirty} error={saveError} />
      <ToolbarDivider />
      <ToolbarButton title="Help & Support" icon={CircleHelp} onClick={() => setHelpOpen(true)} />
      <button
        type="button"
        onClick={onExport}
        className="ml-1 flex items-center gap-1.5 rounded-md bg-korvi-800 px-3 py-1.5 text-sm font-medium text-korvi-50 hover:bg-korvi-900"
      >
        <Download className="h-4 w-4" />
        Export
      </button>
      {helpOpen && (
        <DialogBoundary name="Help & Support" onClose={() => setHelpOpen(false)}>
          <Suspense fallback={null}>
            <HelpChat onClose={() => setHelpOpen(false)} />
          </Suspense>
        </DialogBoundary>
      )}
    </header>
  );
}

/** "Saving..." while changes wait, "Saved" once written, and, after a save
 *  failed, "Not saved: " with the reason while it is tried again. */
function SaveState({ isDirty, error }: { isDirty: boolean; error: string | null }) {
  const failed = isDirty && error !== null;
  const label = failed ? `Not saved: ${error}` : isDirty ? 'Saving...' : 'Saved';
  return (
    <span
      className={`flex min-w-0 max-w-64 items-center gap-1.5 px-2 text-xs ${failed ? 'font-medium text-red-700' : 'text-korvi-600'}`}
      aria-live="polite"
      data-testid="save-state"
      title={failed ? label : undefined}
    >
      <Save className="h-3.5 w-3.5 shrink-0" />
      <span className="truncate">{label}</span>
    </span>
  );
}
