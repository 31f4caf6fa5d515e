// The "Add page" button of a matter section and its small menu.
import { useCallback, useRef, useState, type ReactNode } from 'react';
import { FilePlus, Library, Plus } from 'lucide-react';
import { useOutsidePress } from '../common/useOutsidePress';

interface AddPageMenuProps {
  onNewBlankPage: () => void;
  onInsertFromLibrary: () => void;
  /** A new page is being created: the menu stays shut meanwhile. */
  busy?: boolean;
}

export function AddPageMenu({ onNewBlankPage, onInsertFromLibrary, busy = false }: AddPageMenuProps) {
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useOutsidePress(ref, open, close);

  // The focus goes back to the menu's button, where the snippet library
  // returns it when it closes.
  const choose = (handler: () => void) => () => {
    triggerRef.current?.focus();
    setOpen(false);
    handler();
  };

  return (
    <div ref={ref} className="relative">
      <button
        ref={triggerRef}
        type="button"
        title="Add page"
        aria-label="Add page"
        disabled={busy}
        onClick={() => setOpen((o) => !o)}
        className="rounded p-0.5 text-korvi-600 hover:bg-korvi-200 disabled:cursor-not-allowed disabled:opacity-40"
      >
        <Plus size={14} />
      </button>
      {open && (
        <div
          role="menu"
          className="absolute top-full right-0 z-20 mt-1 w-44 rounded-md border border-korvi-200 bg-white py-1 text-sm font-normal tracking-normal normal-case shadow-lg"
        >
          <MenuItem onClick={choose(onNewBlankPage)}>
            <FilePlus size={14} /> New Blank Page
          </MenuItem>
          <MenuItem onClick={choose(onInsertFromLibrary)}>
            <Library size={14} /> Insert from Library
          </MenuItem>
        </div>
      )}
    </div>
  );
}

function MenuItem({ onClick, children }: { onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      role="menuitem"
      onClick={onClick}
      className="flex w-full items-center gap-2 px-3 py-1.5 text-left text-korvi-800 hover:bg-korvi-100"
    >
      {children}
    </button>
  );
}
