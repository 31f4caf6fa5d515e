// The category filter and search of a list whose items have one category
// each (the snippet library, the story bible), its counts and its groups.
// Each list keeps its own categories and says what its search looks in.

/** "all" or one category value. */
export type CategoryFilter = 'all' | string;

export interface CategoryInfo {
  value: string;
  label: string;
}

/** How one list searches its items. */
export interface CategorySearch<T> {
  /** The texts of an item the search looks in, compared lower-cased. */
  searchedTexts: (item: T) => readonly string[];
  /** True when a search of only blanks is still a search for that run of
   *  blanks; false when it filters nothing. */
  blanksSearch: boolean;
}

/** An item is listed when the filter is "all" or its category, and, when
 *  there is a search, the search (lower-cased, spaces kept) occurs in one of
 *  its searched texts. */
export function filterByCategory<T extends { category: string }>(
  items: readonly T[],
  filter: CategoryFilter,
  search: string,
  how: CategorySearch<T>,
): T[] {
  const noSearch = how.blanksSearch ? search === '' : search.trim() === '';
  const needle = noSearch ? null : search.toLowerCase();
  return items.filter((item) => {
    if (filter !== 'all' && item.category !== filter) return false;
    if (needle === null) return true;
    return how.searchedTexts(item).some((text) => text.toLowerCase().includes(needle));
  });
}

/** How many items there are of each category. */
export function countByCategory(items: readonly { category: string }[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const item of items) counts.set(item.category, (counts.get(item.category) ?? 0) + 1);
  return counts;
}

export interface CategoryGroup<T> {
  category: string;
  items: T[];
}

/** The items by category, the groups in the order in which their first
 *  items stand; the order within a group is kept. */
export function groupByCategory<T extends { category: string }>(items: readonly T[]): CategoryGroup<T>[] {
  const groups = new Map<string, T[]>();
  for (const item of items) {
    const group = groups.get(item.category);
    if (group) group.push(item);
    else groups.set(item.category, [item]);
  }
  return [...groups].map(([category, list]) => ({ category, items: list }));
}

export function findCategory<C extends CategoryInfo>(categories: readonly C[], value: string): C | undefined {
  return categories.find((c) => c.value === value);
}

/** A category's label; a value the page does not know is shown raw. */
export function categoryLabel(categories: readonly CategoryInfo[], value: string): string {
  return findCategory(categories, value)?.label ?? value;
}
