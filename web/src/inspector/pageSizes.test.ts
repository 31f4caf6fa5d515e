import { shownTrimSize } from './pageSizes';

const sizes = [
  { id: 'pocket', label: 'Pocket (5" × 8")' },
  { id: 'us-trade', label: 'US Trade (6" × 9")' },
];

describe('shownTrimSize', () => {
  it.each([
    ['us-trade', 'us-trade'],
    ['US_Trade', 'us-trade'],
    ['  US-TRADE ', 'us-trade'],
    ['Pocket', 'pocket'],
    ['us trade', ''],
    ['6x9', ''],
    ['', ''],
    [null, ''],
    [undefined, ''],
  ])('%j shows %j', (trimSize, shown) => {
    expect(shownTrimSize(trimSize, sizes)).toBe(shown);
  });
});
