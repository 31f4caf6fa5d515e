// Converts straight quotes, triple full stops and double hyphens in text that
// already exists; the Typography extension only converts while typing.
//
// JavaScript's \s and \S are Unicode-aware: the no-break space and every other
// Unicode white-space character count as white space here.

// A straight quote opens when it stands at the start of the text or after
// white space or an opening bracket, and a non-blank character follows it.
const OPENING_DOUBLE_QUOTE = /(?<=^|[\s([{])"(?=\S)/gu;
const OPENING_SINGLE_QUOTE = /(?<=^|[\s([{])'(?=\S)/gu;

export function smart_quote_text(text: string): string {
  return text
    .replace(/\.\.\./g, '\u2026')
    .replace(/--/g, '\u2014')
    .replace(OPENING_DOUBLE_QUOTE, '\u201C')
    .replace(/"/g, '\u201D')
    .replace(OPENING_SINGLE_QUOTE, '\u2018')
    .replace(/'/g, '\u2019');
}
