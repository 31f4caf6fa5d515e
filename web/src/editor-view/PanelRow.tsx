// The row below the bars: the editing column with the side panels beside it.
// A chosen panel that has no room stays mounted, only hidden, so that it
// comes back as it was (a field being edited in the inspector keeps its
// text) when the window is wide enough again.
import { useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { panelsWithoutRoom, type ChosenPanel } from './panelLayout';

export interface SidePanelSlot {
  id: string;
  side: 'left' | 'right';
  widthRem: number;
  /** The author's choice (the panel's flag in the store). */
  open: boolean;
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

/** A request to show a chosen panel that waits for room; `seq` tells one
 *  request from the next for the same panel. */
export interface PanelRaise {
  id: string;
  seq: number;
}

/** When each chosen panel was chosen. Panels chosen before the screen came
 *  count as chosen in the order of the list, the first as the most recent
 *  (so that the spine is the last to give way); every later choice is newer,
 *  and so is a waiting panel the author asked to see. */
function useChoiceOrder(slots: readonly SidePanelSlot[], raise: PanelRaise | null): Map<string, number> {
  const order = useRef<Map<string, number> | null>(null);
  const counter = useRef(0);
  const raised = useRef<PanelRaise | null>(null);
  if (order.current === null) {
    order.current = new Map();
    slots.forEach((slot, index) => {
      if (slot.open) order.current!.set(slot.id, -index);
    });
  }
  for (const slot of slots) {
    if (!slot.open) order.current.delete(slot.id);
    else if (!order.current.has(slot.id)) order.current.set(slot.id, ++counter.current);
  }
  if (raise !== null && raise !== raised.current) {
    raised.current = raise;
    if (order.current.has(raise.id)) order.current.set(raise.id, ++counter.current);
  }
  return order.current;
}

export interface PanelRowProps {
  panels: SidePanelSlot[];
  /** The latest request to show a panel that waits for room: it is shown,
   *  and the panels chosen longest ago make room for it. */
  raise?: PanelRaise | null;
  /** Told which chosen panels are hidden for lack of room, when that changes. */
  onWithoutRoom?: (ids: readonly string[]) => void;
  children: ReactNode;
}

export function PanelRow({ panels, raise = null, onWithoutRoom, children }: PanelRowProps) {
  const rowRef = useRef<HTMLDivElement>(null);
  const rowWidth = useWidth(rowRef);
  const chosenAt = useChoiceOrder(panels, raise);
  const rem = remInPx();

  const chosen: ChosenPanel[] = panels
    .filter((p) => p.open)
    .map((p) => ({ id: p.id, width: p.widthRem * rem, chosenAt: chosenAt.get(p.id) ?? 0 }));
  const withoutRoom = panelsWithoutRoom(rowWidth, chosen);

  const withoutRoomKey = panels
    .filter((p) => withoutRoom.has(p.id))
    .map((p) => p.id)
    .join(' ');
  const told = useRef({ key: '', tell: onWithoutRoom });
  told.current.tell = onWithoutRoom;
  useLayoutEffect(() => {
    if (told.current.key === withoutRoomKey) return;
    told.current.key = withoutRoomKey;
    told.current.tell?.(withoutRoomKey === '' ? [] : withoutRoomKey.split(' '));
  }, [withoutRoomKey]);

  const slot = (p: SidePanelSlot) => {
    if (!p.open) return null;
    const hidden = withoutRoom.has(p.id);
    return (
      <div
        key={p.id}
        data-panel={p.id}
        data-placement={hidden ? 'no-room' : 'shown'}
        hidden={hidden}
        className={hidden ? 'hidden' : 'flex shrink-0'}
        style={{ width: p.widthRem * rem }}
      >
        {p.element}
      </div>
    );
  };

  return (
    <div ref={rowRef} className="flex min-h-0 flex-1 overflow-hidden" data-testid="panel-row">
      {panels.filter((p) => p.side === 'left').map(slot)}
      {children}
      {panels.filter((p) => p.side === 'right').map(slot)}
    </div>
  );
}
