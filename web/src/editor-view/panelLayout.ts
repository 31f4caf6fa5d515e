// Which of the side panels the author has chosen fit beside the manuscript.
// Panels stand beside the text, never over it, and the text column keeps a
// readable measure. When the window is too narrow for every chosen panel,
// the most recently chosen ones are shown and the others wait, still chosen,
// until the window is wide enough again. The rule knows nothing of
// particular panels, so a new one only needs an entry in the list.

/** The narrowest line of text the author is given. */
export const READABLE_TEXT_PX = 360;
/** What the editing column needs besides the text: 2rem of padding on each
 *  side and its scroll bar (0.5rem). */
export const TEXT_COLUMN_EXTRA_PX = 64 + 8;
export const MIN_EDITING_COLUMN_PX = READABLE_TEXT_PX + TEXT_COLUMN_EXTRA_PX;

export interface ChosenPanel {
  id: string;
  /** Width in px. */
  width: number;
  /** When the author chose it; larger is more recent. */
  chosenAt: number;
}

/**
 * The chosen panels that have no room in a row `rowWidth` px wide. The most
 * recently chosen panel is always shown; each earlier one is shown when it
 * still leaves `minColumn` px to the text. A row width of 0 or less means
 * "not measured yet": every panel is shown.
 */
export function panelsWithoutRoom(
  rowWidth: number,
  chosen: readonly ChosenPanel[],
  minColumn: number = MIN_EDITING_COLUMN_PX,
): Set<string> {
  const withoutRoom = new Set<string>();
  if (rowWidth <= 0) return withoutRoom;
  const newestFirst = [...chosen].sort((a, b) => b.chosenAt - a.chosenAt);
  let shownWidth = 0;
  newestFirst.forEach((panel, index) => {
    if (index === 0 || shownWidth + panel.width + minColumn <= rowWidth) shownWidth += panel.width;
    else withoutRoom.add(panel.id);
  });
  return withoutRoom;
}
