// One entry of the spine: drag handle, title with its word count, and a
// small menu to rename or delete it.
import { useCallback, useRef, useState } from 'react';
import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Ellipsis, FileText, GripVertical, Pencil, Trash2 } from 'lucide-react';
import { useOutsidePress } from '../common/useOutsidePress';
import { useAppStore } from '../store/appStore';
import { sectionWords } from '../store/wordCounts';
import { useSettled } from '../common/useSettled';
import type { SpineEntry } from '../types';
import { entryKey, formatCount } from './spineModel';

interface SpineRowProps {
  entry: SpineEntry;
  active: boolean;
  onSelect: () => void;
  onRename: () => void;
  onDelete: () => void;
}

/** Words of the section, once it has been counted. It follows the count on
 *  its own, so that a word typed redraws this figure and not the spine, and
 *  while the author types, once a run of keys stops. */
function SectionWordCount({ entry }: { entry: SpineEntry }) {
  const words = useSettled(useAppStore((s) => sectionWords(s.wordCounts, entry)?.words));
  if (words === undefined) return null;
  return <span className="shrink-0 text-xs font-normal text-korvi-700">{formatCount(words)}</span>;
}

export function SpineRow({ entry, active, onSelect, onRename, onDelete }: SpineRowProps) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({
    id: entryKey(entry),
  });
  const [menuOpen, setMenuOpen] = useState(false);
  const menuRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const closeMenu = useCallback(() => setMenuOpen(false), []);
  useOutsidePress(menuRef, menuOpen, closeMenu);

  // The menu closes first and hands the focus back to its button, where a
  // dialog opened by the item returns it when it closes.
  const choose = (handler: () => void) => () => {
    triggerRef.current?.focus();
    setMenuOpen(false);
    handler();
  };

  const style = {
    transform: CSS.Transform.toString(transform),
    transition,
  };

  return (
    <div
      ref={setNodeRef}
      style={style}
      data-testid={`spine-row-${entryKey(entry)}`}
      className={`group relative flex items-center rounded ${
        isDragging ? 'z-10 opacity-50 shadow-lg' : ''
      } ${active ? 'bg-korvi-200 font-semibold text-korvi-950' : 'text-korvi-800 hover:bg-korvi-100'}`}
    >
      <button
        type="button"
        ref={setActivatorNodeRef}
        aria-label={`Drag ${entry.title}`}
        className="cursor-grab touch-none px-0.5 py-1.5 text-korvi-400 opacity-0 group-hover:opacity-100 focus:opacity-100"
        {...attributes}
        {...listeners}
      >
        <GripVertical size={14} />
      </button>
      <button
        type="button"
        onClick={onSelect}
        aria-current={active ? 'true' : undefined}
        className="flex min-w-0 flex-1 items-center gap-1.5 py-1.5 pr-1 text-left text-sm"
      >
        <FileText size={14} className="shrink-0 text-korvi-600" />
        <span data-spine-title className="min-w-0 flex-1 truncate">
          {entry.title}
        </span>
        <SectionWordCount entry={entry} />
      </button>
      <div ref={menuRef} className="relative">
        <button
          ref={triggerRef}
          type="button"
          title="More actions"
          aria-label="More actions"
          onClick={() => setMenuOpen((open) => !open)}
          className={`rounded p-1 text-korvi-600 hover:bg-korvi-200 ${
            menuOpen ? 'opacity-100' : 'opacity-0 group-hover:opacity-100 focus:opacity-100'
          }`}
        >
          <Ellipsis size={14} />
        </button>
        {menuOpen && (
          <div
            role="menu"
            className="absolute top-full right-0 z-20 mt-1 w-32 rounded-md border border-korvi-200 bg-white py-1 text-sm font-normal shadow-lg"
          >
            <button
              type="button"
              role="menuitem"
              onClick={choose(onRename)}
              className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-korvi-800 hover:bg-korvi-100"
            >
              <Pencil size={14} /> Rename
            </button>
            <button
              type="button"
              role="menuitem"
              onClick={choose(onDelete)}
              className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-red-600 hover:bg-red-50"
            >
              <Trash2 size={14} /> Delete
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
