import type { DocumentNode, SpineEntry, WordStats } from '../types';
import { resetAppStore, useAppStore } from './appStore';
import { countBook } from './countBook';
import { bookWords } from './wordCounts';

const entry = (type: SpineEntry['type'], file: string): SpineEntry => ({ type, file, title: file });
const words = (n: number): WordStats => ({ words: n, characters: n * 5, paragraphs: 1 });
const docOf = (n: number) => ({ type: 'doc', attrs: { n } }) as unknown as DocumentNode;

const spine = [entry('front-matter', 'notes'), entry('chapter', 'one'), entry('chapter', 'two'), entry('back-matter', 'notes')];
const sizes: Record<string, number> = { 'front-matter/notes': 10, 'chapter/one': 15000, 'chapter/two': 14990, 'back-matter/notes': 7 };

function backend() {
  return {
    loadChapter: vi.fn(async (_path: string, type: string, file: string) => docOf(sizes[`${type}/${file}`])),
    getWordCount: vi.fn(async (content: unknown) => words((content as { attrs: { n: number } }).attrs.n)),
  };
}

beforeEach(() => {
  resetAppStore();
  useAppStore.setState({ projectPath: '/book' });
});

describe('counting the whole book in the background', () => {
  it('counts every section, keeping same-named front and back matter apart', async () => {
    const commands = backend();
    await countBook('/book', spine, commands, useAppStore, () => false);
    const { wordCounts } = useAppStore.getState();
    expect(wordCounts['front-matter/notes'].words).toBe(10);
    expect(wordCounts['back-matter/notes'].words).toBe(7);
    expect(bookWords(spine, wordCounts)).toBe(30007);
  });

  it('never replaces a count the editor has made, and asks nothing for it', async () => {
    useAppStore.getState().setWordCount('chapter/one', words(3));
    const commands = backend();
    await countBook('/book', spine, commands, useAppStore, () => false);
    expect(useAppStore.getState().wordCounts['chapter/one'].words).toBe(3);
    expect(commands.loadChapter).toHaveBeenCalledTimes(3);
  });

  it('keeps going past a section that cannot be read, and says so', async () => {
    const commands = backend();
    commands.loadChapter.mockImplementationOnce(async () => {
      throw 'Failed to read chapter: gone';
    });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    await countBook('/book', spine, commands, useAppStore, () => false);
    expect(Object.keys(useAppStore.getState().wordCounts).sort()).toEqual(['back-matter/notes', 'chapter/one', 'chapter/two']);
    expect(logged).toHaveBeenCalledWith('Failed to count the words of "notes":', 'Failed to read chapter: gone');
  });

  it('stops when cancelled and stores nothing for another project', async () => {
    const commands = backend();
    let cancelled = false;
    commands.loadChapter.mockImplementation(async () => {
      cancelled = true;
      return docOf(1);
    });
    await countBook('/book', spine, commands, useAppStore, () => cancelled);
    expect(useAppStore.getState().wordCounts).toEqual({});
    expect(commands.loadChapter).toHaveBeenCalledTimes(1);
  });
});
