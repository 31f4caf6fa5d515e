// The misspelt words of a text field as it stands, drawn beneath it: the
// window marks only what the author types, and a text area or input cannot
// carry marks of its own. A copy of the text in the same box, the same face
// and the same wrapping lies behind the transparent field (it comes after
// the field, whose size and scrolling it follows, and the field is raised
// above it); its letters are invisible, only the red line under a misspelt
// word shows.
//
// The copy is one block per line of the text, each drawn again only when its
// own line changes: a key then costs the engine the layout of one line, not
// of the whole text, however long the note is.
import { memo, useEffect, useLayoutEffect, useReducer, useRef, useState, type RefObject } from 'react';
import { spelling, wordsOf } from '../shell/spellCheck';
import { afterSpellingPaint } from './afterPaint';

/** The longest line that is checked: the window checks the whole line
 *  (paragraph) around the caret after every key, which for a line of many
 *  thousand characters takes seconds, and laying out a copy of it again
 *  costs much too. A field with a longer line is not checked at all (its
 *  spelling turned off, no copy). */
export const LONG_LINE = 10000;

/** Whether some line of `text` is longer than LONG_LINE. */
export function hasLongLine(text: string): boolean {
  if (text.length <= LONG_LINE) return false;
  let start = 0;
  for (;;) {
    const end = text.indexOf('\n', start);
    if ((end === -1 ? text.length : end) - start > LONG_LINE) return true;
    if (end === -1) return false;
    start = end + 1;
  }
}

interface Piece {
  text: string;
  misspelt: boolean;
}

/** The text cut into runs, each misspelt word a run of its own; the word
 *  that touches `typingAt` is not marked until the caret leaves it.
 *  `waitingFor`: the last word whose answer has not come yet, if any (words
 *  are answered in the order they were asked). */
export function misspeltPieces(text: string, typingAt: number | null): { pieces: Piece[]; waitingFor: string | null } {
  const pieces: Piece[] = [];
  let waitingFor: string | null = null;
  let at = 0;
  for (const w of wordsOf(text)) {
    if (typingAt !== null && w.start <= typingAt && typingAt <= w.end) continue;
    const verdict = spelling.verdict(w.word);
    if (verdict === 'unknown') waitingFor = w.word;
    if (verdict !== 'misspelt') continue;
    if (w.start > at) pieces.push({ text: text.slice(at, w.start), misspelt: false });
    pieces.push({ text: text.slice(w.start, w.end), misspelt: true });
    at = w.end;
  }
  // An empty line needs something to take up its height.
  pieces.push({ text: `${text.slice(at)}\u200b`, misspelt: false });
  return { pieces, waitingFor };
}

/** One line of the copy. A line whose words are still being asked about is
 *  drawn again once the answers are in, every line when the language
 *  changes; the others are left alone. */
const BackdropLine = memo(function BackdropLine({ text, typingAt }: { text: string; typingAt: number | null }) {
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const { pieces, waitingFor } = misspeltPieces(text, typingAt);
  const waitingRef = useRef(waitingFor);
  waitingRef.current = waitingFor;
  useEffect(() => {
    const stop = spelling.listen((event) => {
      if (event === 'reset' || waitingRef.current !== null) redraw();
    });
    // The answers may have come between drawing and listening.
    if (waitingRef.current !== null && spelling.verdict(waitingRef.current) !== 'unknown') redraw();
    return stop;
  }, []);
  return (
    <div>
      {pieces.map((piece, i) =>
        piece.misspelt ? (
          <span key={i} className="spelling-error">
            {piece.text}
          </span>
        ) : (
          piece.text
        ),
      )}
    </div>
  );
});

export function MisspellingBackdrop({
  field,
  text,
  className,
  singleLine = false,
}: {
  field: RefObject<HTMLTextAreaElement | HTMLInputElement | null>;
  text: string;
  className: string;
  /** The field is one line that scrolls sideways (an input). */
  singleLine?: boolean;
}) {
  const backdrop = useRef<HTMLDivElement>(null);
  const [typingAt, setTypingAt] = useState<number | null>(null);
  // The copy is made once the field itself is painted: a long note shows its
  // text first, as a section does before its marks.
  const [copied, setCopied] = useState(false);
  useEffect(() => afterSpellingPaint(() => setCopied(true)), []);

  // The backdrop follows the field's size, scroll bar and scrolling.
  useLayoutEffect(() => {
    const el = field.current;
    const back = backdrop.current;
    if (!el || !back) return;
    const follow = () => {
      back.style.height = `${el.offsetHeight}px`;
      const style = getComputedStyle(el);
      const bar = el.offsetWidth - el.clientWidth - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth);
      back.style.paddingRight = `calc(${style.paddingRight} + ${Math.max(0, bar)}px)`;
      back.scrollTop = el.scrollTop;
      back.scrollLeft = el.scrollLeft;
    };
    // The observer sizes the copy at its first report, before the first
    // frame is painted, without holding up the dialog that opens with it for
    // a layout of its own; the copy's text comes later still.
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(follow) : null;
    if (observer) observer.observe(el);
    else follow();
    const typed = () => setTypingAt(el.selectionStart === el.selectionEnd ? el.selectionEnd : null);
    const moved = () => setTypingAt((at) => (at !== null && el.selectionEnd !== at ? null : at));
    const left = () => setTypingAt(null);
    // The caret's word is noted once the event is over: a state change in the
    // middle of the field's own input event lets React put back the value it
    // held before the key, and the key is lost. An input scrolls sideways
    // with the caret without always saying so, so it is followed then too.
    const timers = new Set<number>();
    const afterEvent = (update: () => void) => () => {
      const timer = window.setTimeout(() => {
        timers.delete(timer);
        update();
        if (singleLine) back.scrollLeft = el.scrollLeft;
      }, 0);
      timers.add(timer);
    };
    const listeners = [
      ['scroll', follow],
      ['input', afterEvent(typed)],
      ['select', afterEvent(moved)],
      ['keyup', afterEvent(moved)],
      ['pointerup', afterEvent(moved)],
      ['focus', afterEvent(moved)],
      ['blur', afterEvent(left)],
    ] as const;
    for (const [event, listener] of listeners) el.addEventListener(event, listener);
    return () => {
      for (const [event, listener] of listeners) el.removeEventListener(event, listener);
      for (const timer of timers) window.clearTimeout(timer);
      observer?.disconnect();
    };
  }, [field, singleLine]);

  const lines = !copied || hasLongLine(text) ? [] : singleLine ? [text] : text.split('\n');
  let start = 0;
  return (
    <div
      ref={backdrop}
      aria-hidden="true"
      data-misspellings=""
      className={`${className} pointer-events-none absolute inset-x-0 top-0 z-0 overflow-hidden ${
        singleLine ? 'whitespace-pre' : 'break-words whitespace-pre-wrap'
      }`}
      style={{ color: 'transparent' }}
    >
      {lines.map((line, i) => {
        const at = typingAt !== null && typingAt >= start && typingAt <= start + line.length ? typingAt - start : null;
        start += line.length + 1;
        return <BackdropLine key={i} text={line} typingAt={at} />;
      })}
    </div>
  );
}
