// The row below the bars: the editing column with the side panels around it.
// Each panel keeps one place in the tree whether it is docked or floats over
// the text, so switching between the two never remounts it (a field being
// edited in the inspector keeps its text).
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { placePanels, type OpenPanel, type PanelPlacement } from './panelLayout';

export interface SidePanelSlot {
  id: string;
  side: 'left' | 'right';
  widthRem: number;
  open: boolean;
  /** Closes the panel when the window has no room for it at all. */
  close: () => void;
  element: ReactNode;
}

function remInPx(): number {
  const size = parseFloat(getComputedStyle(document.documentElement).fontSize);
  return Number.isFinite(size) && size > 0 ? size : 16;
}

/** The row's width in px, followed as the window changes; 0 until measured. */
function useWidth(ref: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setWidth(element.getBoundingClientRect().width);
    measure();
    if (typeof ResizeObserver === 'undefined') {
      window.addEventListener('resize', measure);
      return () => window.removeEventListener('resize', measure);
    }
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

/** When each open panel was opened: panels open at the start count in screen order. */
function useOpeningOrder(slots: readonly SidePanelSlot[]): Map<string, number> {
  const order = useRef(new Map<string, number>());
  const counter = useRef(0);
  for (const slot of slots) {
    if (!slot.open) order.current.delete(slot.id);
    else if (!order.current.has(slot.id)) order.current.set(slot.id, ++counter.current);
  }
  return order.current;
}

export function PanelRow({ panels, children }: { panels: SidePanelSlot[]; children: ReactNode }) {
  const rowRef = useRef<HTMLDivElement>(null);
  const rowWidth = useWidth(rowRef);
  const opened = useOpeningOrder(panels);
  const rem = remInPx();

  const open: OpenPanel[] = panels
    .filter((p) => p.open)
    .map((p) => ({ id: p.id, side: p.side, width: p.widthRem * rem, openedAt: opened.get(p.id) ?? 0 }));
  const placements = placePanels(rowWidth, open);

  const closing = panels.filter((p) => p.open && placements.get(p.id)?.mode === 'closed');
  const closingKey = closing.map((p) => p.id).join(' ');
  useEffect(() => {
    for (const p of closing) p.close();
    // Only a change in what has to close matters, not new handler objects.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [closingKey]);

  const slot = (p: SidePanelSlot) => {
    const placement: PanelPlacement | undefined = p.open ? placements.get(p.id) : undefined;
    if (!placement || placement.mode === 'closed') return null;
    const floating = placement.mode === 'overlay';
    return (
      <div
        key={p.id}
        data-panel={p.id}
        data-placement={placement.mode}
        className={floating ? 'absolute inset-y-0 z-30 flex shadow-xl' : 'flex shrink-0'}
        style={floating ? { width: p.widthRem * rem, [p.side]: placement.offset } : { width: p.widthRem * rem }}
      >
        {p.element}
      </div>
    );
  };

  return (
    <div ref={rowRef} className="relative flex min-h-0 flex-1 overflow-hidden" data-testid="panel-row">
      {panels.filter((p) => p.side === 'left').map(slot)}
      {children}
      {panels.filter((p) => p.side === 'right').map(slot)}
    </div>
  );
}
