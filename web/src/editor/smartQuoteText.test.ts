import { smart_quote_text } from './smartQuoteText';

describe('smart_quote_text', () => {
  it.each([
    ['plain text stays', 'No quotes here.', 'No quotes here.'],
    ['double quotes around a word', 'She said "yes" to him.', 'She said \u201Cyes\u201D to him.'],
    ['single quotes around a word', "a 'word' here", 'a \u2018word\u2019 here'],
    ['an apostrophe inside a word closes', "don't", 'don\u2019t'],
    ['a quote at the start of a word opens', "'tis", '\u2018tis'],
    ['a quote followed by white space closes', 'end " here', 'end \u201D here'],
    ['a quote at the end closes', 'at the end"', 'at the end\u201D'],
    ['after brackets it opens', '("a") ["b"] {"c"}', '(\u201Ca\u201D) [\u201Cb\u201D] {\u201Cc\u201D}'],
    ['after a no-break space it opens', 'x\u00A0"y"', 'x\u00A0\u201Cy\u201D'],
    ['three full stops', 'Wait...', 'Wait\u2026'],
    ['four full stops', 'Wait....', 'Wait\u2026.'],
    ['two hyphens', 'then--now', 'then\u2014now'],
    ['three hyphens', 'then---now', 'then\u2014-now'],
    ['a quote directly after a letter closes', 'a"b', 'a\u201Db'],
    ['nested quotes', '"\'Hi,\' he said"', '\u201C\u2019Hi,\u2019 he said\u201D'],
  ])('%s', (_name, input, expected) => {
    expect(smart_quote_text(input)).toBe(expected);
  });
});
