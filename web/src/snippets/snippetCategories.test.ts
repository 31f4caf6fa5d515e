import { emptySnippetListText, snippetCategoryLabel, targetLabel } from './snippetCategories';

describe('category texts', () => {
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
