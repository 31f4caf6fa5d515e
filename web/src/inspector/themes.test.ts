import { EXPORT_THEME_OPTIONS, mergeThemeLabels, normalizeThemeId, titleCaseWords } from './themes';

describe('normalizeThemeId', () => {
  it.each<[string | null | undefined, string]>([
    ['classic', 'classic'],
    ['literary', 'literary'],
    ['modern', 'modern'],
    ['manuscript', 'manuscript'],
    ['book-club', 'book-club'],
    ['Romance', 'classic'],
    ['thriller', 'classic'],
    ['non-fiction', 'classic'],
    ['NonFiction', 'classic'],
    ['  BookClub  ', 'book-club'],
    [' MODERN\n', 'modern'],
    ['gothic', 'classic'],
    ['', 'classic'],
    [null, 'classic'],
    [undefined, 'classic'],
    ['constructor', 'classic'],
    ['__proto__', 'classic'],
  ])('%j gives %s', (theme, expected) => {
    expect(normalizeThemeId(theme)).toBe(expected);
  });
});

describe('mergeThemeLabels', () => {
  it('takes answered labels by id, keeps order and descriptions, ignores other ids', () => {
    const merged = mergeThemeLabels(EXPORT_THEME_OPTIONS, [
      { id: 'modern', label: 'Modern Sans' },
      { id: 'gothic', label: 'Gothic' },
      { id: 'classic', label: 'Classic Serif' },
    ]);
    expect(merged.map((t) => [t.id, t.label])).toEqual([
      ['classic', 'Classic Serif'],
      ['literary', 'Literary'],
      ['modern', 'Modern Sans'],
      ['manuscript', 'Manuscript'],
      ['book-club', 'Book Club'],
    ]);
    expect(merged.map((t) => t.description)).toEqual(EXPORT_THEME_OPTIONS.map((t) => t.description));
  });

  it('an empty answer keeps the page labels', () => {
    expect(mergeThemeLabels(EXPORT_THEME_OPTIONS, [])).toEqual(EXPORT_THEME_OPTIONS);
  });
});

describe('titleCaseWords', () => {
  it.each<[string, string]>([
    ['front-matter', 'Front Matter'],
    ['chapter', 'Chapter'],
    ['back-matter', 'Back Matter'],
    ['book-club', 'Book Club'],
    ['a-b-c', 'A B-c'],
    ['', ''],
  ])('%j reads %j', (value, expected) => {
    expect(titleCaseWords(value)).toBe(expected);
  });
});
