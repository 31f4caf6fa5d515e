import { NOTE_SEARCH } from '../story-bible/noteCategories';
import { SNIPPET_SEARCH } from '../snippets/snippetCategories';
import type { NoteSummary, SnippetSummary } from '../types';
import { countByCategory, filterByCategory, groupByCategory } from './categoryFilter';

function note(id: string, category: NoteSummary['category'], title: string, tags: string[] = []): NoteSummary {
  return { id, title, category, color: '', tags, sortOrder: 0, modified: '' };
}

function snippet(id: string, category: SnippetSummary['category'], title: string, description = ''): SnippetSummary {
  return { id, title, category, description, target: 'front-matter', modified: '', builtIn: false };
}

const notes = [
  note('1', 'character', 'Elara Voss', ['captain', 'Pilot']),
  note('2', 'location', 'Port Vell'),
  note('3', 'character', 'Bren', ['smuggler']),
  note('4', 'item', 'The Brass Key', ['heirloom']),
  note('5', 'location', 'Old Town  Market'),
];

const library = [
  snippet('b1', 'dedication', 'Dedication', 'A short  dedication'),
  snippet('b2', 'copyright', 'Copyright Page', 'All rights reserved'),
  snippet('u1', 'custom', 'Newsletter sign-up', 'Join my READER list'),
  snippet('u2', 'dedication', 'For Mum'),
];

const ids = (list: readonly { id: string }[]) => list.map((item) => item.id);

describe('filterByCategory with the story bible search', () => {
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
    expect(ids(filterByCategory(notes, filter, search, NOTE_SEARCH))).toEqual(expected);
  });

  it('copes with notes stored without tags', () => {
    const bare = { ...note('9', 'custom', 'Loose'), tags: undefined } as unknown as NoteSummary;
    expect(ids(filterByCategory([bare], 'all', 'x', NOTE_SEARCH))).toEqual([]);
  });
});

describe('filterByCategory with the snippet library search', () => {
  it.each<[string, string, string, string[]]>([
    ['all, no search', 'all', '', ['b1', 'b2', 'u1', 'u2']],
    ['one category', 'dedication', '', ['b1', 'u2']],
    ['a category with none', 'epigraph', '', []],
    ['title, ignoring case', 'all', 'COPYRIGHT', ['b2']],
    ['description, ignoring case', 'all', 'reader', ['u1']],
    ['category and search together', 'dedication', 'mum', ['u2']],
    ['only spaces are a search for that run of spaces', 'all', '  ', ['b1']],
    ['a single space matches titles and descriptions with one', 'all', ' ', ['b1', 'b2', 'u1', 'u2']],
  ])('%s', (_name, filter, search, expected) => {
    expect(ids(filterByCategory(library, filter, search, SNIPPET_SEARCH))).toEqual(expected);
  });
});

describe('groupByCategory', () => {
  it('orders groups by their first note and keeps the order inside', () => {
    const groups = groupByCategory(notes);
    expect(groups.map((g) => [g.category, ids(g.items)])).toEqual([
      ['character', ['1', '3']],
      ['location', ['2', '5']],
      ['item', ['4']],
    ]);
  });

  it('gives no groups for no notes', () => {
    expect(groupByCategory([])).toEqual([]);
  });
});

describe('countByCategory', () => {
  it('counts each category', () => {
    const counts = countByCategory(notes);
    expect(Object.fromEntries(counts)).toEqual({ character: 2, location: 2, item: 1 });
    expect(counts.get('faction')).toBeUndefined();
  });

  it('counts per snippet category', () => {
    expect(Object.fromEntries(countByCategory(library))).toEqual({ dedication: 2, copyright: 1, custom: 1 });
  });
});
