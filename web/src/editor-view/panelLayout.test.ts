import { describe, expect, it } from 'vitest';
import { MIN_EDITING_COLUMN_PX, placePanels, type OpenPanel } from './panelLayout';

const spine: OpenPanel = { id: 'spine', side: 'left', width: 256, openedAt: 1 };
const inspector: OpenPanel = { id: 'inspector', side: 'right', width: 256, openedAt: 2 };
const bible: OpenPanel = { id: 'bible', side: 'right', width: 320, openedAt: 3 };
const ai: OpenPanel = { id: 'ai', side: 'right', width: 320, openedAt: 4 };

const modes = (placed: ReturnType<typeof placePanels>) =>
  Object.fromEntries([...placed].map(([id, p]) => [id, p.mode === 'overlay' ? `overlay@${p.offset}` : p.mode]));

describe('placing the side panels', () => {
  it.each([
    ['everything fits at 1600 px', 1600, [spine, inspector, bible], { spine: 'docked', inspector: 'docked', bible: 'docked' }],
    ['the newest floats at 1280 px', 1280, [spine, inspector, bible], { spine: 'docked', inspector: 'docked', bible: 'overlay@256' }],
    [
      'only the newest floats at 900 px, the older closes',
      900,
      [spine, inspector, bible],
      { spine: 'docked', inspector: 'closed', bible: 'overlay@0' },
    ],
    [
      'with four open at 900 px',
      900,
      [spine, inspector, bible, ai],
      { spine: 'docked', inspector: 'closed', bible: 'closed', ai: 'overlay@0' },
    ],
    [
      'a floating panel sits inside the docked ones',
      1400,
      [spine, { ...inspector, openedAt: 9 }, bible, ai],
      { spine: 'docked', inspector: 'overlay@320', bible: 'docked', ai: 'closed' },
    ],
    [
      'not measured yet: all docked',
      0,
      [spine, inspector, bible, ai],
      { spine: 'docked', inspector: 'docked', bible: 'docked', ai: 'docked' },
    ],
  ])('%s', (_name, width, panels, expected) => {
    expect(modes(placePanels(width, panels))).toEqual(expected);
  });

  it('docks in the order of opening, not of the screen', () => {
    const early = { ...bible, openedAt: 0 };
    expect(modes(placePanels(1280, [spine, inspector, early]))).toEqual({
      spine: 'docked',
      inspector: 'overlay@320',
      bible: 'docked',
    });
  });

  it('floats several when asked to, stacked at their edge in screen order', () => {
    expect(modes(placePanels(900, [spine, inspector, bible], undefined, 2))).toEqual({
      spine: 'docked',
      inspector: 'overlay@320',
      bible: 'overlay@0',
    });
  });

  it('never leaves less than the minimum beside docked panels, and nothing leaves the row', () => {
    for (let width = 600; width <= 2000; width += 37) {
      const panels = [spine, inspector, bible, ai];
      const placed = placePanels(width, panels);
      const docked = panels.filter((p) => placed.get(p.id)?.mode === 'docked');
      const dockedWidth = docked.reduce((n, p) => n + p.width, 0);
      expect(width - dockedWidth).toBeGreaterThanOrEqual(MIN_EDITING_COLUMN_PX);
      for (const p of panels) {
        const place = placed.get(p.id)!;
        if (place.mode === 'overlay') expect(place.offset + p.width).toBeLessThanOrEqual(width);
      }
    }
  });
});
