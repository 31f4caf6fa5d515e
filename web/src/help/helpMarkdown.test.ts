import { parse_help_markdown, parse_inline, type HelpBlock } from './helpMarkdown';

const cases: { name: string; text: string; blocks: HelpBlock[] }[] = [
  { name: 'one paragraph', text: 'Hello there', blocks: [{ kind: 'paragraph', text: 'Hello there' }] },
  {
    name: 'paragraph lines joined, blank line splits',
    text: 'one\ntwo\n\nthree',
    blocks: [
      { kind: 'paragraph', text: 'one\ntwo' },
      { kind: 'paragraph', text: 'three' },
    ],
  },
  {
    name: 'text then a numbered list with ")"',
    text: 'Do this:\n1) Open the file\n2) Export it',
    blocks: [
      { kind: 'paragraph', text: 'Do this:' },
      { kind: 'numbered', items: ['Open the file', 'Export it'] },
    ],
  },
  {
    name: 'bullets with - and *, numbers with "."',
    text: '- a\n* b\n7. c\n9. d',
    blocks: [
      { kind: 'bullets', items: ['a', 'b'] },
      { kind: 'numbered', items: ['c', 'd'] },
    ],
  },
  {
    name: 'closed code fence drops the language',
    text: '```json\n{"a": 1}\n  x\n```\nafter',
    blocks: [
      { kind: 'code', text: '{"a": 1}\n  x' },
      { kind: 'paragraph', text: 'after' },
    ],
  },
  {
    name: 'unclosed fence runs to the end',
    text: 'see\n```\nrest\n- not a list',
    blocks: [
      { kind: 'paragraph', text: 'see' },
      { kind: 'code', text: 'rest\n- not a list' },
    ],
  },
  {
    name: 'a marker without item text ends the paragraph and shows nothing',
    text: 'para\n- \nmore',
    blocks: [
      { kind: 'paragraph', text: 'para' },
      { kind: 'paragraph', text: 'more' },
    ],
  },
  {
    name: 'Windows line ends read as line feeds',
    text: 'Steps:\r\n- Open Export\r\n- Pick EPUB\r\n\r\n1. First\r\n2. Second\r\nDone.\r\n```\r\ncode\r\n```',
    blocks: [
      { kind: 'paragraph', text: 'Steps:' },
      { kind: 'bullets', items: ['Open Export', 'Pick EPUB'] },
      { kind: 'numbered', items: ['First', 'Second'] },
      { kind: 'paragraph', text: 'Done.' },
      { kind: 'code', text: 'code' },
    ],
  },
  { name: 'only white space', text: '  \n\t\n', blocks: [] },
  { name: 'empty', text: '', blocks: [] },
  { name: 'a dash without a blank is text', text: '-no', blocks: [{ kind: 'paragraph', text: '-no' }] },
];

describe('parse_help_markdown', () => {
  it.each(cases)('$name', ({ text, blocks }) => {
    expect(parse_help_markdown(text)).toEqual(blocks);
  });
});

describe('parse_inline', () => {
  it.each([
    ['plain', 'just text', [{ kind: 'text', text: 'just text' }]],
    [
      'bold, italic and code',
      'a **b** *c* `d` e',
      [
        { kind: 'text', text: 'a ' },
        { kind: 'bold', text: 'b' },
        { kind: 'text', text: ' ' },
        { kind: 'italic', text: 'c' },
        { kind: 'text', text: ' ' },
        { kind: 'code', text: 'd' },
        { kind: 'text', text: ' e' },
      ],
    ],
    ['a lone asterisk stays text', '2 * 3', [{ kind: 'text', text: '2 * 3' }]],
    ['markup in code stays text', '`<b>x</b>`', [{ kind: 'code', text: '<b>x</b>' }]],
  ] as const)('%s', (_name, text, pieces) => {
    expect(parse_inline(text)).toEqual(pieces);
  });
});
