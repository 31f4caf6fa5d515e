// Where the side panels of the editor screen go so that the manuscript column
// never gets narrower than a readable measure. Panels are docked beside the
// text in the order the author opened them while the text keeps its minimum;
// of the others only the newest floats over the text at its own edge (more
// would bury the text), and the rest are closed. The rule knows nothing of particular
// panels, so a new one only needs an entry in the list.

/** The narrowest the editing column (the text and its side padding) may get:
 *  480 px of text between 2rem of padding on each side. */
export const MIN_TEXT_WIDTH_PX = 480;
export const TEXT_PADDING_PX = 64;
export const MIN_EDITING_COLUMN_PX = MIN_TEXT_WIDTH_PX + TEXT_PADDING_PX;

export interface OpenPanel {
  id: string;
  side: 'left' | 'right';
  /** Width in px. */
  width: number;
  /** When it was opened; smaller is earlier. */
  openedAt: number;
}

export type PanelPlacement =
  | { mode: 'docked' }
  /** Floats over the text; `offset` is its distance in px from its own edge of the row. */
  | { mode: 'overlay'; offset: number }
  | { mode: 'closed' };

/**
 * Places the open panels (given in their order on the screen, left to right)
 * in a row `rowWidth` px wide. A row width of 0 or less means "not measured":
 * every panel is docked.
 */
export function placePanels(
  rowWidth: number,
  panels: readonly OpenPanel[],
  minColumn: number = MIN_EDITING_COLUMN_PX,
  maxFloating = 1,
): Map<string, PanelPlacement> {
  const result = new Map<string, PanelPlacement>();
  if (rowWidth <= 0) {
    for (const p of panels) result.set(p.id, { mode: 'docked' });
    return result;
  }
  const byOpening = [...panels].sort((a, b) => a.openedAt - b.openedAt);

  const docked = new Set<string>();
  let dockedWidth = 0;
  // Docking stops at the first panel that does not fit: a panel opened later
  // never takes the place of one opened earlier.
  for (const p of byOpening) {
    if (dockedWidth + p.width + minColumn > rowWidth) break;
    docked.add(p.id);
    dockedWidth += p.width;
  }

  // Floating panels share the editing column's width; the newest comes first.
  const floating = new Set<string>();
  const column = rowWidth - dockedWidth;
  let floatingWidth = 0;
  for (const p of [...byOpening].reverse()) {
    if (docked.has(p.id)) continue;
    if (floating.size < maxFloating && floatingWidth + p.width <= column) {
      floating.add(p.id);
      floatingWidth += p.width;
    }
  }

  const dockedOn = (side: OpenPanel['side']) => panels.reduce((n, p) => (p.side === side && docked.has(p.id) ? n + p.width : n), 0);
  // Left floaters stack rightwards from the docked left panels, right
  // floaters leftwards from the docked right panels, in screen order.
  let leftOffset = dockedOn('left');
  for (const p of panels) {
    if (p.side !== 'left' || !floating.has(p.id)) continue;
    result.set(p.id, { mode: 'overlay', offset: leftOffset });
    leftOffset += p.width;
  }
  let rightOffset = dockedOn('right');
  for (const p of [...panels].reverse()) {
    if (p.side !== 'right' || !floating.has(p.id)) continue;
    result.set(p.id, { mode: 'overlay', offset: rightOffset });
    rightOffset += p.width;
  }
  for (const p of panels) {
    if (docked.has(p.id)) result.set(p.id, { mode: 'docked' });
    else if (!floating.has(p.id)) result.set(p.id, { mode: 'closed' });
  }
  return result;
}
