// Spelling in the open book's language. The window checks what the author
// types; the words of a text as it is opened are asked of the window here
// (the same dictionary), and each word's answer is kept for the session.
// Outside the program nothing is marked.
export const SPELL_LANGUAGE_HANDLER = 'korviSpellLanguage';
export const SPELLING_HANDLER = 'korviSpelling';

/** Words sent in one ask: the window checks them while the page waits, so a
 *  long chapter goes in parts that each take a few milliseconds. */
export const SPELLING_BATCH = 500;

let language: string | null = null;

export function setSpellCheckLanguage(next: string): void {
  if (next !== language) {
    language = next;
    spelling.reset();
  }
  const handler = window.webkit?.messageHandlers?.[SPELL_LANGUAGE_HANDLER];
  try {
    void handler?.postMessage(next);
  } catch (error) {
    console.error('Failed to set the spelling language:', error);
  }
}

/** Asks the window which of `words` are misspelt. */
function askWindow(words: string[]): Promise<string[]> {
  const handler = window.webkit?.messageHandlers?.[SPELLING_HANDLER];
  if (!handler) return Promise.resolve([]);
  return Promise.resolve(handler.postMessage(JSON.stringify(words))).then((raw) => {
    const answer: unknown = JSON.parse(String(raw));
    return Array.isArray(answer) ? answer.filter((w): w is string => typeof w === 'string') : [];
  });
}

export type Verdict = 'misspelt' | 'correct' | 'unknown';
export type SpellingEvent = 'answered' | 'reset';

export interface SpellingCache {
  /** The known answer for a word; an unknown word is asked for (once). */
  verdict(word: string): Verdict;
  /** Called once every word asked so far has its answer ('answered'), and
   *  when the language changes and every answer is forgotten ('reset'). */
  listen(listener: (event: SpellingEvent) => void): () => void;
  reset(): void;
}

export function createSpellingCache(ask: (words: string[]) => Promise<string[]>): SpellingCache {
  let known = new Map<string, boolean>();
  let asked = new Set<string>();
  let queue: string[] = [];
  let flushing = false;
  let generation = 0;
  const listeners = new Set<(event: SpellingEvent) => void>();
  const tell = (event: SpellingEvent) => {
    for (const listener of listeners) {
      try {
        listener(event);
      } catch (error) {
        console.error('Spelling marks failed:', error);
      }
    }
  };

  const flush = async () => {
    const mine = generation;
    while (queue.length > 0 && mine === generation) {
      const batch = queue.splice(0, SPELLING_BATCH);
      let misspelt = new Set<string>();
      try {
        misspelt = new Set(await ask(batch));
      } catch (error) {
        // These words stay unmarked rather than being asked for again and again.
        console.error('Spell check failed:', error);
      }
      if (mine !== generation) return;
      for (const word of batch) known.set(word, misspelt.has(word));
    }
    if (mine !== generation) return;
    flushing = false;
    tell('answered');
  };

  return {
    verdict(word) {
      const answer = known.get(word);
      if (answer !== undefined) return answer ? 'misspelt' : 'correct';
      if (!asked.has(word)) {
        asked.add(word);
        queue.push(word);
        // The words of one part of a check go in the same ask; a word met
        // while an ask is out goes in the next one of the same round.
        if (!flushing && queue.length === 1) {
          flushing = true;
          queueMicrotask(() => void flush());
        }
      }
      return 'unknown';
    },
    listen(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    reset() {
      generation += 1;
      known = new Map();
      asked = new Set();
      queue = [];
      flushing = false;
      tell('reset');
    },
  };
}

export const spelling = createSpellingCache(askWindow);

// A word is a run of letters (with their combining marks); an apostrophe
// between letters belongs to it (don't, o’clock). A run that touches a digit
// (3rd, A4) is no word to check.
const WORD = /[\p{L}\p{M}\p{Nd}]+(?:['’][\p{L}\p{M}\p{Nd}]+)*/gu;
const DIGIT = /\p{Nd}/u;

export interface WordAt {
  /** The word as the dictionary sees it (typographic apostrophes straight). */
  word: string;
  start: number;
  end: number;
}

export function wordsOf(text: string): WordAt[] {
  const out: WordAt[] = [];
  for (const match of text.matchAll(WORD)) {
    const raw = match[0];
    if (DIGIT.test(raw)) continue;
    const start = match.index;
    out.push({ word: raw.replace(/’/g, "'"), start, end: start + raw.length });
  }
  return out;
}
