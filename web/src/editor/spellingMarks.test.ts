import { Editor, type JSONContent } from '@tiptap/core';
import StarterKit from '@tiptap/starter-kit';
import { createSpellingCache, wordsOf } from '../shell/spellCheck';
import { setAfterSpellingScheduler } from '../common/afterPaint';
import { SPELLING_ERROR_CLASS, SpellingMarks } from './spellingMarks';

const MISSPELT = new Set(['Teh', 'qiuet', 'wrold', "dont'", 'rvier']);

let queued: (() => void)[];
let asked: string[][];
let editor: Editor;

function makeEditor(content: JSONContent) {
  asked = [];
  const cache = createSpellingCache(async (words) => {
    asked.push(words);
    return words.filter((w) => MISSPELT.has(w));
  });
  editor = new Editor({
    element: document.createElement('div'),
    extensions: [StarterKit, SpellingMarks.configure({ cache })],
    content,
  });
  return cache;
}

/** Runs the put-off checks and lets the answers come, until nothing waits. */
async function settle() {
  for (let round = 0; round < 20; round += 1) {
    await new Promise((done) => setTimeout(done, 0));
    if (queued.length === 0) return;
    while (queued.length > 0) queued.shift()!();
  }
}

const marked = () => [...editor.view.dom.querySelectorAll(`.${SPELLING_ERROR_CLASS}`)].map((el) => el.textContent);
const paragraphs = (...texts: (string | JSONContent[])[]): JSONContent => ({
  type: 'doc',
  content: texts.map((t) => ({ type: 'paragraph', content: typeof t === 'string' ? [{ type: 'text', text: t }] : t })),
});

beforeEach(() => {
  queued = [];
  setAfterSpellingScheduler((work) => {
    queued.push(work);
    return () => queued.splice(queued.indexOf(work), 1);
  });
});
afterEach(() => editor?.destroy());

describe('misspellings of the text as it stands', () => {
  it('marks the misspelt words of an opened text, once every word has its answer, and asks for each word once', async () => {
    makeEditor(paragraphs('Teh qiuet river ran past the house.', 'The river, teh house; qiuet again.'));
    expect(marked()).toEqual([]);
    await settle();
    expect(marked()).toEqual(['Teh', 'qiuet', 'qiuet']);
    expect(asked.flat().filter((w) => w === 'qiuet')).toHaveLength(1);
  });

  it('checks a word written in several runs as one, and leaves code alone', async () => {
    makeEditor({
      type: 'doc',
      content: [
        {
          type: 'paragraph',
          content: [
            { type: 'text', text: 'wr' },
            { type: 'text', text: 'old', marks: [{ type: 'bold' }] },
            { type: 'text', text: ' and more' },
          ],
        },
        { type: 'codeBlock', content: [{ type: 'text', text: 'Teh qiuet' }] },
        {
          type: 'bulletList',
          content: [{ type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'a rvier' }] }] }],
        },
      ],
    });
    await settle();
    expect(marked()).toEqual(['wr', 'old', 'rvier']);
    expect(asked.flat()).not.toContain('Teh');
  });

  it('takes no part in the undo history', async () => {
    makeEditor(paragraphs('Teh end'));
    await settle();
    expect(marked()).toEqual(['Teh']);
    expect(editor.can().undo()).toBe(false);
  });
});

describe('misspellings while the author types', () => {
  it('leaves the word being typed alone until the caret leaves it, and drops the mark of a mended word', async () => {
    makeEditor(paragraphs('The end'));
    await settle();
    editor.commands.setTextSelection(8);
    editor.commands.insertContent(' Teh');
    await settle();
    expect(marked()).toEqual([]);
    editor.commands.insertContent(' ');
    await settle();
    expect(marked()).toEqual(['Teh']);

    editor.commands.insertContentAt({ from: 9, to: 12 }, 'The');
    await settle();
    expect(marked()).toEqual([]);
    expect(editor.getText()).toBe('The end The ');
  });

  it('checks the block typed in within the change itself when its words are known, with no check put off', async () => {
    makeEditor(paragraphs('Teh start', 'The end'));
    await settle();
    editor.commands.setTextSelection(19);
    editor.commands.insertContent(' Teh ');
    expect(marked()).toEqual(['Teh', 'Teh']);
    expect(queued).toEqual([]);
  });

  it('marks a typed misspelling once the caret moves elsewhere', async () => {
    makeEditor(paragraphs('First line', 'Second'));
    await settle();
    editor.commands.setTextSelection(11);
    editor.commands.insertContent(' qiuet');
    await settle();
    expect(marked()).toEqual([]);
    editor.commands.setTextSelection(14);
    await settle();
    expect(marked()).toEqual(['qiuet']);
  });

  it('checks everything again in a new language', async () => {
    const cache = makeEditor(paragraphs('Teh'));
    await settle();
    expect(asked).toHaveLength(1);
    cache.reset();
    await settle();
    expect(asked).toHaveLength(2);
    expect(marked()).toEqual(['Teh']);
  });
});

describe('words as the checker sees them', () => {
  it.each([
    ['Teh qiuet.', ['Teh', 'qiuet']],
    ["don’t o'clock", ["don't", "o'clock"]],
    ["'quoted' — words", ['quoted', 'words']],
    ['3rd A4 1984 x2', []],
    ['naïve café Straße', ['naïve', 'café', 'Straße']],
    ['well-known', ['well', 'known']],
  ])('%s', (text, words) => {
    expect(wordsOf(text).map((w) => w.word)).toEqual(words);
  });
});
