import { local_word_stats } from './wordCount';

describe('local_word_stats', () => {
  it.each([
    ['two three-letter words', 'one two', { words: 2, characters: 7, paragraphs: 0 }],
    ['empty text', '', { words: 0, characters: 0, paragraphs: 0 }],
    ['only white space', ' \n\n\t ', { words: 0, characters: 5, paragraphs: 0 }],
    ['blocks joined by two line feeds', 'Title\n\nOne  two', { words: 3, characters: 15, paragraphs: 0 }],
    ['a no-break space separates words', 'a\u00A0b', { words: 2, characters: 3, paragraphs: 0 }],
    ['characters are UTF-16 code units', 'a \u{1F600}', { words: 2, characters: 4, paragraphs: 0 }],
  ])('%s', (_name, text, expected) => {
    expect(local_word_stats(text)).toEqual(expected);
  });
});
