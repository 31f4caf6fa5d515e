import { describe, expect, it } from 'vitest';
import { MIN_EDITING_COLUMN_PX, panelsWithoutRoom, type ChosenPanel } from './panelLayout';

// The editor screen's panels, chosen in this order.
const spine: ChosenPanel = { id: 'spine', width: 256, chosenAt: 1 };
const inspector: ChosenPanel = { id: 'inspector', width: 256, chosenAt: 2 };
const bible: ChosenPanel = { id: 'bible', width: 320, chosenAt: 3 };
const ai: ChosenPanel = { id: 'ai', width: 320, chosenAt: 4 };

const hidden = (width: number, chosen: ChosenPanel[]) => [...panelsWithoutRoom(width, chosen)].sort();

describe('which chosen panels have room', () => {
  it.each([
    ['all fit at 1600 px', 1600, [spine, inspector, bible], []],
    ['spine, inspector and story bible fit at 1280 px', 1280, [spine, inspector, bible], []],
    ['the two newest at 1280 px, the older two wait', 1280, [spine, inspector, bible, ai], ['inspector', 'spine']],
    ['one panel at 900 px: the newest', 900, [spine, inspector], ['spine']],
    ['a narrower older panel takes room a wider one left', 1200, [spine, bible, { ...ai, width: 500 }], ['bible']],
    ['the newest is shown even where nothing fits', 500, [spine, ai], ['spine']],
    ['not measured yet: all shown', 0, [spine, inspector, bible, ai], []],
    ['nothing chosen', 900, [], []],
  ])('%s', (_name, width, chosen, expected) => {
    expect(hidden(width, chosen)).toEqual(expected);
  });

  it('goes by the order of choosing, not of the screen', () => {
    expect(hidden(900, [{ ...spine, chosenAt: 5 }, inspector])).toEqual(['inspector']);
  });

  it('leaves a readable column beside what it shows, and hides only what has no room', () => {
    const all = [spine, inspector, bible, ai];
    for (let width = 900; width <= 2000; width += 13) {
      const away = panelsWithoutRoom(width, all);
      const shownWidth = all.filter((p) => !away.has(p.id)).reduce((n, p) => n + p.width, 0);
      expect(width - shownWidth).toBeGreaterThanOrEqual(MIN_EDITING_COLUMN_PX);
      expect(away.has(ai.id)).toBe(false);
      for (const p of all.filter((q) => away.has(q.id))) expect(shownWidth + p.width + MIN_EDITING_COLUMN_PX).toBeGreaterThan(width);
    }
  });
});
