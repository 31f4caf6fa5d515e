// Word counts of the open section, asked of the native side after every
// change; when that fails, counted here from the editor's plain text.
import type { WordStats } from '../types';

/** Counts of a plain text (blocks joined by two line feeds): words are the
 *  pieces between runs of white space, characters are UTF-16 code units; the
 *  paragraph count is only known to the native side. */
export function local_word_stats(text: string): WordStats {
  const words = text.split(/\s+/).filter((piece) => piece !== '').length;
  return { words, characters: text.length, paragraphs: 0 };
}

export interface WordCountRequest {
  /** The section the counts belong to (its type and file, `entryKey`),
   *  taken when the request is sent. */
  file: string;
  content: unknown;
  /** The plain text to count locally if the native count fails. */
  plainText: () => string;
}

export function requestWordCount(
  request: WordCountRequest,
  getWordCount: (content: unknown) => Promise<WordStats>,
  store: (file: string, stats: WordStats) => void,
): Promise<void> {
  return getWordCount(request.content).then(
    (stats) => store(request.file, stats),
    () => store(request.file, local_word_stats(request.plainText())),
  );
}
