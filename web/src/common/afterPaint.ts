// Runs work once the browser has painted the current frame and has a quiet
// moment, so that it never stands between a keystroke and its letter on the
// screen. Where the browser has no idle callbacks, the work runs a short,
// fixed moment after the next frame (QUIET_AFTER_FRAME_MS).
export type CancelIdle = () => void;

const IDLE_TIMEOUT_MS = 500;

// WebKitGTK has no idle callbacks. A timer of 0 set in the frame callback
// runs in the very next task, ahead of what the frame itself has queued and
// of a keystroke already on its way, so work that waits for a quiet moment
// waits this much longer: far below what a reader notices in a count, and
// long enough for the next letter of a fast typist to come first.
export const QUIET_AFTER_FRAME_MS = 40;

export type Scheduler = (work: () => void) => CancelIdle;

/** A way of putting work off that tests can replace (they run the work at
 *  once unless they test the putting off itself). */
function replaceable(initial: Scheduler) {
  let current = initial;
  return {
    run: (work: () => void): CancelIdle => current(work),
    /** Answers the previous way. */
    replace: (next: Scheduler): Scheduler => {
      const previous = current;
      current = next;
      return previous;
    },
  };
}

const paint = replaceable((work) => browserAfterPaint(work, QUIET_AFTER_FRAME_MS));
export const afterPaint = paint.run;
export const setAfterPaintScheduler = paint.replace;

export const runAtOnce: Scheduler = (work) => {
  work();
  return () => {};
};

/** Runs `work` after the next frame: in an idle moment where the browser
 *  has idle callbacks, otherwise `quietMs` later. */
export function browserAfterPaint(work: () => void, quietMs = 0): CancelIdle {
  if (typeof window === 'undefined') {
    const id = setTimeout(work, 0);
    return () => clearTimeout(id);
  }
  let idleId: number | null = null;
  let timeoutId: ReturnType<typeof setTimeout> | null = null;
  let cancelled = false;
  const afterFrame = () => {
    if (cancelled) return;
    if (typeof window.requestIdleCallback === 'function') {
      idleId = window.requestIdleCallback(() => work(), { timeout: IDLE_TIMEOUT_MS });
    } else {
      timeoutId = setTimeout(work, quietMs);
    }
  };
  const frameId = typeof window.requestAnimationFrame === 'function' ? window.requestAnimationFrame(afterFrame) : null;
  if (frameId === null) timeoutId = setTimeout(afterFrame, 0);
  return () => {
    cancelled = true;
    if (frameId !== null) window.cancelAnimationFrame(frameId);
    if (idleId !== null) window.cancelIdleCallback(idleId);
    if (timeoutId !== null) clearTimeout(timeoutId);
  };
}

// The native count of record: asked once the author pauses, one ask for
// every change before the pause (the caller cancels the waiting ask at each
// change and asks again), so that a long chapter does not cross the bridge
// at every key. The pause is the autosave's: a shorter one is met between
// the keys of an author who slows down, or of a busy machine, and each
// sends the whole section. The page's own count keeps the figures on the
// screen meanwhile (below).
export const COUNT_PAUSE_MS = 2000;

/** Runs work `ms` after it is asked for; the caller cancels and asks again
 *  at each change, so the work waits for a pause that long. */
function afterPause(ms: number): Scheduler {
  return (work) => {
    const id = setTimeout(work, ms);
    return () => clearTimeout(id);
  };
}

const count = replaceable(afterPause(COUNT_PAUSE_MS));
export const afterCountPaint = count.run;
export const setAfterCountScheduler = count.replace;

// The figures on the screen while the author types are drawn once the keys
// have stopped this long (the editor asks again at each key): a pause between
// two thoughts, short enough that the figures are there when the author
// looks up from the text.
export const COUNTS_SHOW_MS = 500;

const countsShow = replaceable(afterPause(COUNTS_SHOW_MS));
export const afterCountsShow = countsShow.run;
export const setAfterCountsShowScheduler = countsShow.replace;

// The spelling marks of text as it stands: checked a part at a time, each
// part in its own turn after a painted frame, so that neither opening a long
// section nor typing waits for them. A part follows its frame at once, with
// no quiet moment: the marks of a long section are wanted within a second.
const spellingPaint = replaceable((work) => browserAfterPaint(work));
export const afterSpellingPaint = spellingPaint.run;
export const setAfterSpellingScheduler = spellingPaint.replace;
