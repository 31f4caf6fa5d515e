// The misspelt words of a text area as it stands, drawn beneath it: the
// window marks only what the author types, and a text area cannot carry
// marks of its own. A copy of the text in the same box, the same face and the
// same wrapping lies behind the transparent text area (it comes after the
// text area, whose size it follows, and the text area is raised above it); its letters are
// invisible, only the red line under a misspelt word shows.
import { useEffect, useLayoutEffect, useReducer, useRef, useState, type RefObject } from 'react';
import { spelling, wordsOf } from '../shell/spellCheck';

interface Piece {
  text: string;
  misspelt: boolean;
}

/** The text cut into runs, each misspelt word a run of its own; the word
 *  that touches `typingAt` is not marked until the caret leaves it. */
export function misspeltPieces(text: string, typingAt: number | null): Piece[] {
  const pieces: Piece[] = [];
  let at = 0;
  for (const w of wordsOf(text)) {
    if (typingAt !== null && w.start <= typingAt && typingAt <= w.end) continue;
    if (spelling.verdict(w.word) !== 'misspelt') continue;
    if (w.start > at) pieces.push({ text: text.slice(at, w.start), misspelt: false });
    pieces.push({ text: text.slice(w.start, w.end), misspelt: true });
    at = w.end;
  }
  // A final line break needs something after it to take up its line.
  pieces.push({ text: `${text.slice(at)}\u200b`, misspelt: false });
  return pieces;
}

export function MisspellingBackdrop({
  area,
  text,
  className,
}: {
  area: RefObject<HTMLTextAreaElement | null>;
  text: string;
  className: string;
}) {
  const backdrop = useRef<HTMLDivElement>(null);
  const [, answered] = useReducer((n: number) => n + 1, 0);
  const [typingAt, setTypingAt] = useState<number | null>(null);
  useEffect(() => {
    const stop = spelling.listen(answered);
    // Answers to the first drawing's asks may have come before this.
    answered();
    return stop;
  }, []);

  // The backdrop follows the text area's size, scroll bar and scrolling.
  useLayoutEffect(() => {
    const el = area.current;
    const back = backdrop.current;
    if (!el || !back) return;
    const follow = () => {
      back.style.height = `${el.offsetHeight}px`;
      const style = getComputedStyle(el);
      const bar = el.offsetWidth - el.clientWidth - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth);
      back.style.paddingRight = `calc(${style.paddingRight} + ${Math.max(0, bar)}px)`;
      back.scrollTop = el.scrollTop;
    };
    follow();
    const typed = () => setTypingAt(el.selectionStart === el.selectionEnd ? el.selectionEnd : null);
    const moved = () => setTypingAt((at) => (at !== null && el.selectionEnd !== at ? null : at));
    const left = () => setTypingAt(null);
    // The caret's word is noted once the event is over: a state change in the
    // middle of the text area's own input event lets React put back the value
    // it held before the key, and the key is lost.
    const timers = new Set<number>();
    const afterEvent = (update: () => void) => () => {
      const timer = window.setTimeout(() => {
        timers.delete(timer);
        update();
      }, 0);
      timers.add(timer);
    };
    const listeners = [
      ['scroll', follow],
      ['input', afterEvent(typed)],
      ['select', afterEvent(moved)],
      ['keyup', afterEvent(moved)],
      ['pointerup', afterEvent(moved)],
      ['blur', afterEvent(left)],
    ] as const;
    for (const [event, listener] of listeners) el.addEventListener(event, listener);
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(follow) : null;
    observer?.observe(el);
    return () => {
      for (const [event, listener] of listeners) el.removeEventListener(event, listener);
      for (const timer of timers) window.clearTimeout(timer);
      observer?.disconnect();
    };
  }, [area]);

  return (
    <div
      ref={backdrop}
      aria-hidden="true"
      data-misspellings=""
      className={`${className} pointer-events-none absolute inset-x-0 top-0 z-0 overflow-hidden break-words whitespace-pre-wrap`}
      style={{ color: 'transparent' }}
    >
      {misspeltPieces(text, typingAt).map((piece, i) =>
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
}
