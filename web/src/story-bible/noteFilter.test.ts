import type { NoteSummary } from '../types';
import { countNotesByCategory, filterNotes, groupNotesByCategory } from './noteFilter';

function note(id: string, category: NoteSummary['category'], title: string, tags: string[] = []): NoteSummary {
  return { id, title, category, color: '', tags, sortOrder: 0, modified: '' };
}

const notes = [
  note('1', 'character', 'Elara Voss', ['captain', 'Pilot']),
  note('2', 'location', 'Port Vell'),
  note('3', 'character', 'Bren', ['smuggler']),
  note('4', 'item', 'The Brass Key', ['heirloom']),
  note('5', 'location', 'Old Town  Market'),
];
const ids = (list: NoteSummary[]) => list.map((n) => n.id);

describe('filterNotes', () => {
  it.each<[string, string, string, string[]]>([
    ['everything with filter all and no search', 'all', '', ['1', '2', '3', '4', '5']],
    ['only the chosen category, in list order', 'character', '', ['1', '3']],
    ['a category with no notes', 'faction', '', []],
    ['title match ignores case', 'all', 'VELL', ['2']],
    ['the middle of a tag finds the note', 'all', 'ugg', ['3']],
    ['tags match ignoring case', 'all', 'pilot', ['1']],
    ['search and category together', 'location', 'o', ['2', '5']],
    ['search text is not trimmed', 'all', 'town  m', ['5']],
    ['a single inner space does not match a double one', 'all', 'town m', []],
    ['only spaces filter nothing', 'all', '   ', ['1', '2', '3', '4', '5']],
  ])('%s', (_name, filter, search, expected) => {
    expect(ids(filterNotes(notes, filter, search))).toEqual(expected);
  });

  it('copes with notes stored without tags', () => {
    const bare = { ...note('9', 'custom', 'Loose'), tags: undefined } as unknown as NoteSummary;
    expect(ids(filterNotes([bare], 'all', 'x'))).toEqual([]);
  });
});

describe('groupNotesByCategory', () => {
  it('orders groups by their first note and keeps the order inside', () => {
    const groups = groupNotesByCategory(notes);
    expect(groups.map((g) => [g.category, ids(g.notes)])).toEqual([
      ['character', ['1', '3']],
      ['location', ['2', '5']],
      ['item', ['4']],
    ]);
  });

  it('gives no groups for no notes', () => {
    expect(groupNotesByCategory([])).toEqual([]);
  });
});

describe('countNotesByCategory', () => {
  it('counts each category', () => {
    const counts = countNotesByCategory(notes);
    expect(Object.fromEntries(counts)).toEqual({ character: 2, location: 2, item: 1 });
    expect(counts.get('faction')).toBeUndefined();
  });
});
