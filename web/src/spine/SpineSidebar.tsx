// The left panel of the editor screen: the book's spine in three sections,
// the running word total, and every spine edit (add, rename, delete,
// reorder). It keeps no data of its own: each change goes through a command
// and comes back into the store.
import { useRef, useState } from 'react';
import { DndContext, KeyboardSensor, PointerSensor, useSensor, useSensors, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { BookMarked, BookOpen, Bookmark, Plus, type LucideIcon } from 'lucide-react';
import { DialogBoundary } from '../common/ErrorBoundary';
import { errorText } from '../common/errorText';
import { useAppStore } from '../store/appStore';
import type { MatterType, SpineEntry, SpineEntryType } from '../types';
import { AddPageMenu } from './AddPageMenu';
import { withinSection } from './dropTarget';
import type { HoldSaves } from './saveHold';
import { DeleteDialog } from './DeleteDialog';
import { RenameDialog } from './RenameDialog';
import { SpineRow } from './SpineRow';
import { SpineSection } from './SpineSection';
import { addBlankPage, addChapter, deleteEntry, renameEntry, reorderSection } from './spineActions';
import { bookWords } from '../store/wordCounts';
import { useSettled } from '../common/useSettled';
import { entryKey, formatCount, splitSpine } from './spineModel';

export interface SpineSidebarProps {
  spine: SpineEntry[];
  activeFile: string | null;
  /** The editor screen's select step. */
  onSelect: (entry: SpineEntry) => Promise<void> | void;
  /** Opens the snippet library for a matter section. */
  onOpenSnippets: (type: MatterType) => void;
  /** Holds back saves of a file while it is deleted (the editor screen's). */
  holdSaves?: HoldSaves;
}

type SectionKey = 'front-matter' | 'chapters' | 'back-matter';

/** The book's word total. It follows the counts on its own, so that a word
 *  typed redraws this figure and not the spine, and while the author types,
 *  once a run of keys stops. */
function BookWordTotal({ spine }: { spine: SpineEntry[] }) {
  const total = useSettled(useAppStore((s) => bookWords(spine, s.wordCounts)));
  return <div className="border-b border-korvi-200 px-4 py-2.5 text-xs text-korvi-700">{formatCount(total)} words</div>;
}

export function SpineSidebar({ spine, activeFile, onSelect, onOpenSnippets, holdSaves }: SpineSidebarProps) {
  const activeEntry = useAppStore((s) => s.activeEntry);

  const [expanded, setExpanded] = useState<Record<SectionKey, boolean>>({
    'front-matter': true,
    chapters: true,
    'back-matter': true,
  });
  const [renaming, setRenaming] = useState<SpineEntry | null>(null);
  const [deleting, setDeleting] = useState<SpineEntry | null>(null);
  const [dialogBusy, setDialogBusy] = useState(false);
  // Why the open dialog's last step failed, shown in the dialog; and why an
  // add or a reorder failed, shown above the sections.
  const [dialogError, setDialogError] = useState('');
  const [error, setError] = useState('');
  const shown = (step: Promise<void>) =>
    step.then(
      () => setError(''),
      (failure: unknown) => setError(errorText(failure)),
    );
  // Which add button has a command running; a ref as well, so that a second
  // click arriving before the re-render is refused too.
  const [adding, setAdding] = useState<SpineEntryType | null>(null);
  const addingRef = useRef<SpineEntryType | null>(null);

  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );

  const sections = splitSpine(spine);
  const toggle = (key: SectionKey) => setExpanded((e) => ({ ...e, [key]: !e[key] }));

  /** Runs one add at a time: its button stays disabled until it ends. */
  const runAdd = async (type: SpineEntryType, step: () => Promise<void>) => {
    if (addingRef.current !== null) return;
    addingRef.current = type;
    setAdding(type);
    try {
      await shown(step());
    } finally {
      addingRef.current = null;
      setAdding(null);
    }
  };

  /** Runs a dialog's step: the dialog closes when it succeeds and shows
   *  the error, staying open, when it fails. */
  const runDialog = async (step: () => Promise<void>, close: () => void) => {
    setDialogBusy(true);
    setDialogError('');
    try {
      await step();
      close();
    } catch (error) {
      setDialogError(errorText(error));
    } finally {
      setDialogBusy(false);
    }
  };
  const closeDialogs = () => {
    setRenaming(null);
    setDeleting(null);
    setDialogError('');
  };

  const onDragEnd = (section: SpineEntryType) => (event: DragEndEvent) =>
    void shown(reorderSection(section, String(event.active.id), event.over ? String(event.over.id) : null));

  const isActive = (entry: SpineEntry) =>
    activeEntry ? entryKey(activeEntry) === entryKey(entry) : activeFile !== null && activeFile === entry.file;

  const renderRows = (type: SpineEntryType, entries: SpineEntry[]) => (
    <DndContext sensors={sensors} collisionDetection={withinSection} onDragEnd={onDragEnd(type)}>
      <SortableContext items={entries.map(entryKey)} strategy={verticalListSortingStrategy}>
        {entries.map((entry) => (
          <SpineRow
            key={entryKey(entry)}
            entry={entry}
            active={isActive(entry)}
            onSelect={() => void onSelect(entry)}
            onRename={() => setRenaming(entry)}
            onDelete={() => setDeleting(entry)}
          />
        ))}
      </SortableContext>
    </DndContext>
  );

  const hint = (text: string) => <p className="px-7 py-1 text-xs text-korvi-700 italic">{text}</p>;

  const matterSection = (key: 'front-matter' | 'back-matter', label: string, icon: LucideIcon, emptyHint: string) => (
    <SpineSection
      label={label}
      icon={icon}
      expanded={expanded[key]}
      onToggle={() => toggle(key)}
      action={
        <AddPageMenu
          busy={adding === key}
          onNewBlankPage={() => void runAdd(key, () => addBlankPage(key, onSelect))}
          onInsertFromLibrary={() => onOpenSnippets(key)}
        />
      }
    >
      {sections[key].length === 0 ? hint(emptyHint) : renderRows(key, sections[key])}
    </SpineSection>
  );

  return (
    <aside className="flex w-64 shrink-0 flex-col border-r border-korvi-200 bg-korvi-50">
      <BookWordTotal spine={spine} />
      {error && (
        <p role="alert" className="border-b border-red-200 bg-red-50 px-4 py-2 text-xs [overflow-wrap:anywhere] text-red-700">
          {error}
        </p>
      )}
      <div className="flex-1 overflow-y-auto p-2">
        {matterSection('front-matter', 'Front Matter', BookMarked, 'No front matter')}
        <SpineSection
          label="Chapters"
          icon={BookOpen}
          expanded={expanded.chapters}
          onToggle={() => toggle('chapters')}
          action={
            <button
              type="button"
              title="Add Chapter"
              aria-label="Add Chapter"
              disabled={adding === 'chapter'}
              onClick={() => void runAdd('chapter', addChapter)}
              className="rounded p-0.5 text-korvi-600 hover:bg-korvi-200 disabled:cursor-not-allowed disabled:opacity-40"
            >
              <Plus size={14} />
            </button>
          }
        >
          {renderRows('chapter', sections.chapter)}
        </SpineSection>
        {matterSection('back-matter', 'Back Matter', Bookmark, 'No back matter')}
      </div>
      {renaming && (
        <DialogBoundary name="Rename" onClose={closeDialogs}>
          <RenameDialog
            initialTitle={renaming.title}
            busy={dialogBusy}
            error={dialogError}
            onCommit={(text) => void runDialog(() => renameEntry(renaming, text), closeDialogs)}
            onCancel={closeDialogs}
          />
        </DialogBoundary>
      )}
      {deleting && (
        <DialogBoundary name="Delete" onClose={closeDialogs}>
          <DeleteDialog
            title={deleting.title}
            busy={dialogBusy}
            error={dialogError}
            onConfirm={() => void runDialog(() => deleteEntry(deleting, holdSaves, onSelect), closeDialogs)}
            onCancel={closeDialogs}
          />
        </DialogBoundary>
      )}
    </aside>
  );
}
