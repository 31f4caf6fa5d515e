// The library's card grid. A long library draws only the rows in and near
// the visible part of the scrolling area, so that start-up with thousands of
// books costs no more than with a screenful; a short one is drawn whole.
import { useLayoutEffect, useState, type ReactNode, type RefObject } from 'react';

/** Libraries up to this size are drawn whole. */
export const WHOLE_GRID_LIMIT = 100;
const GAP_PX = 24;
const OVERSCAN_ROWS = 2;
/** The card's text below its 2:3 cover. */
const CARD_TEXT_PX = 86;
const GRID_CLASSES = 'grid grid-cols-2 gap-6 md:grid-cols-3 lg:grid-cols-4 xl:grid-cols-5';

/** Columns of the grid at a window width: the style sheet's steps. */
export function gridColumns(windowWidth: number): number {
  if (windowWidth >= 1280) return 5;
  if (windowWidth >= 1024) return 4;
  if (windowWidth >= 768) return 3;
  return 2;
}

/** The rows to draw, first and last (exclusive), for a scroll position. */
export function visibleRows(scrollTop: number, viewHeight: number, rowHeight: number, rowCount: number) {
  const first = Math.max(0, Math.floor(scrollTop / rowHeight) - OVERSCAN_ROWS);
  const last = Math.min(rowCount, Math.ceil((scrollTop + viewHeight) / rowHeight) + OVERSCAN_ROWS);
  return { first, last };
}

interface View {
  scrollTop: number;
  height: number;
  width: number;
  windowWidth: number;
}

function useView(scroller: RefObject<HTMLElement | null>, enabled: boolean): View {
  const [view, setView] = useState<View>({ scrollTop: 0, height: 800, width: 1200, windowWidth: 1280 });
  useLayoutEffect(() => {
    const el = scroller.current;
    if (!el || !enabled) return;
    const read = () => {
      const style = getComputedStyle(el);
      const inner = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      setView({ scrollTop: el.scrollTop, height: el.clientHeight, width: inner, windowWidth: window.innerWidth });
    };
    read();
    el.addEventListener('scroll', read, { passive: true });
    window.addEventListener('resize', read);
    return () => {
      el.removeEventListener('scroll', read);
      window.removeEventListener('resize', read);
    };
  }, [scroller, enabled]);
  return view;
}

export function VirtualCardGrid<T>({
  items,
  scroller,
  renderItem,
}: {
  items: readonly T[];
  scroller: RefObject<HTMLElement | null>;
  renderItem: (item: T) => ReactNode;
}) {
  const virtual = items.length > WHOLE_GRID_LIMIT;
  const view = useView(scroller, virtual);
  if (!virtual) return <div className={GRID_CLASSES}>{items.map(renderItem)}</div>;

  const columns = gridColumns(view.windowWidth);
  const cardWidth = Math.max(1, (view.width - GAP_PX * (columns - 1)) / columns);
  const rowHeight = cardWidth * 1.5 + CARD_TEXT_PX + GAP_PX;
  const rowCount = Math.ceil(items.length / columns);
  // The scroller's padding lies above the grid.
  const { first, last } = visibleRows(Math.max(0, view.scrollTop - 32), view.height, rowHeight, rowCount);

  return (
    <div style={{ height: rowCount * rowHeight - GAP_PX, position: 'relative' }}>
      <div className={GRID_CLASSES} style={{ position: 'absolute', left: 0, right: 0, top: first * rowHeight }}>
        {items.slice(first * columns, last * columns).map(renderItem)}
      </div>
    </div>
  );
}
