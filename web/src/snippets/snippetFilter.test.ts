import type { SnippetSummary } from '../types';
import { countSnippetsByCategory, emptySnippetListText, filterSnippets } from './snippetFilter';
import { snippetCategoryLabel, targetLabel } from './snippetCategories';

function snippet(id: string, category: SnippetSummary['category'], title: string, description = ''): SnippetSummary {
  return { id, title, category, description, target: 'front-matter', modified: '', builtIn: false };
}

const library = [
  snippet('b1', 'dedication', 'Dedication', 'A short  dedication'),
  snippet('b2', 'copyright', 'Copyright Page', 'All rights reserved'),
  snippet('u1', 'custom', 'Newsletter sign-up', 'Join my READER list'),
  snippet('u2', 'dedication', 'For Mum'),
];
const ids = (list: SnippetSummary[]) => list.map((s) => s.id);

describe('filterSnippets', () => {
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
    expect(ids(filterSnippets(library, filter, search))).toEqual(expected);
  });
});

describe('category counts and texts', () => {
  it('counts per category', () => {
    expect(Object.fromEntries(countSnippetsByCategory(library))).toEqual({ dedication: 2, copyright: 1, custom: 1 });
  });

  it.each<[number, string]>([
    [0, 'No snippets available.'],
    [4, 'No snippets match your search.'],
  ])('an empty list of a library of %i reads %s', (size, expected) => {
    expect(emptySnippetListText(size)).toBe(expected);
  });

  it.each<[string, string]>([
    ['about-author', 'About the Author'],
    ['also-by', 'Also By'],
    ['acknowledgements', 'Acknowledgements'],
    ['mystery', 'mystery'],
  ])('label of %s is %s', (value, label) => {
    expect(snippetCategoryLabel(value)).toBe(label);
  });

  it.each<[string, string]>([
    ['front-matter', 'front matter'],
    ['back-matter', 'back matter'],
    ['a-b-c', 'a b-c'],
  ])('target %s reads %s', (target, label) => {
    expect(targetLabel(target)).toBe(label);
  });
});
