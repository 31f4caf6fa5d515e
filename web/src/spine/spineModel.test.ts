import { back, chapter, front } from '../test/fakeBackend';
import { bookWords } from '../store/wordCounts';
import { entryKey, moveWithinSection, nextChapterTitle, nextPageTitle, splitSpine } from './spineModel';

const spine = [
  front('title-page'),
  chapter('01-a', 'Prologue'),
  back('about'),
  chapter('02-b', 'The Storm'),
  front('dedication'),
  chapter('03-c', 'Chapter 9'),
];

describe('spine sections', () => {
  it('splits by type in spine order', () => {
    const s = splitSpine(spine);
    expect(s['front-matter'].map((e) => e.file)).toEqual(['title-page', 'dedication']);
    expect(s.chapter.map((e) => e.file)).toEqual(['01-a', '02-b', '03-c']);
    expect(s['back-matter'].map((e) => e.file)).toEqual(['about']);
  });

  it('numbers new entries by the count of their own section, whatever the titles', () => {
    expect(nextChapterTitle(spine)).toBe('Chapter 4');
    expect(nextChapterTitle([])).toBe('Chapter 1');
    expect(nextPageTitle(spine, 'front-matter')).toBe('Untitled Page 3');
    expect(nextPageTitle(spine, 'back-matter')).toBe('Untitled Page 2');
    expect(nextPageTitle([chapter('x')], 'back-matter')).toBe('Untitled Page 1');
  });

  it('keys rows by type and file', () => {
    expect(entryKey(front('same'))).not.toBe(entryKey(back('same')));
  });
});

describe('moving within a section', () => {
  const k = (file: string) => entryKey(spine.find((e) => e.file === file)!);

  it.each([
    ['first chapter onto the last', '01-a', '03-c', ['02-b', '03-c', '01-a']],
    ['last chapter onto the first', '03-c', '01-a', ['03-c', '01-a', '02-b']],
    ['middle chapter down one', '02-b', '03-c', ['01-a', '03-c', '02-b']],
  ])('%s', (_name, from, to, chapters) => {
    const next = moveWithinSection(spine, 'chapter', k(from), k(to));
    // The spine comes back grouped: front matter, chapters, back matter.
    expect(next?.map((e) => e.file)).toEqual(['title-page', 'dedication', ...chapters, 'about']);
  });

  it.each([
    ['no drop target', '01-a', null],
    ['a drop on itself', '01-a', '01-a'],
    ['a target in another section', '01-a', 'about'],
  ])('changes nothing on %s', (_name, from, to) => {
    expect(moveWithinSection(spine, 'chapter', k(from), to === null ? null : k(to))).toBeNull();
  });
});

it('adds up the counted words of the spine, each section by its type and file', () => {
  const counts = (words: number) => ({ words, characters: 0, paragraphs: 0 });
  const book = [front('notes'), chapter('01-a', 'One'), back('notes')];
  expect(
    bookWords(book, {
      'front-matter/notes': counts(5),
      'chapter/01-a': counts(1200),
      'back-matter/notes': counts(29),
      // A section no longer in the spine adds nothing.
      'chapter/gone': counts(34),
    }),
  ).toBe(1234);
  expect(bookWords(book, {})).toBe(0);
});
