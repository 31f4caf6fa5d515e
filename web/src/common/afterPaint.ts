// Runs work once the browser has painted the current frame and has a quiet
// moment, so that it never stands between a keystroke and its letter on the
// screen. Where the browser has no idle callbacks, the work runs right after
// the next frame.
export type CancelIdle = () => void;

const IDLE_TIMEOUT_MS = 500;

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

const paint = replaceable(browserAfterPaint);
export const afterPaint = paint.run;
export const setAfterPaintScheduler = paint.replace;

export const runAtOnce: Scheduler = (work) => {
  work();
  return () => {};
};

function browserAfterPaint(work: () => void): CancelIdle {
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
      timeoutId = setTimeout(work, 0);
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
// at every key. The page's own count keeps the figures live meanwhile.
export const COUNT_PAUSE_MS = 300;

function afterTypingPause(work: () => void): CancelIdle {
  const id = setTimeout(work, COUNT_PAUSE_MS);
  return () => clearTimeout(id);
}

const count = replaceable(afterTypingPause);
export const afterCountPaint = count.run;
export const setAfterCountScheduler = count.replace;

// The spelling marks of text as it stands: checked a part at a time, each
// part in its own turn after a painted frame, so that neither opening a long
// section nor typing waits for them.
const spellingPaint = replaceable(browserAfterPaint);
export const afterSpellingPaint = spellingPaint.run;
export const setAfterSpellingScheduler = spellingPaint.replace;
