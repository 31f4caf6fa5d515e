// Marks in the page's performance timeline when something first reached the
// screen: the mark is set once the frame that shows it has been painted
// (a message posted from the frame callback runs after the paint). The
// start-up benchmark reads these marks, and work that must not delay a
// screen waits for its mark.
/** The library's cards (or its empty state) are on the screen. */
export const LIBRARY_PAINTED = 'korvi-library-painted';

interface Mark {
  requested: boolean;
  painted: Promise<void>;
  resolve: () => void;
}

const marks = new Map<string, Mark>();

function markNamed(name: string): Mark {
  let mark = marks.get(name);
  if (!mark) {
    let resolve = () => {};
    const painted = new Promise<void>((r) => (resolve = r));
    mark = { requested: false, painted, resolve };
    marks.set(name, mark);
  }
  return mark;
}

export function markWhenPainted(name: string): void {
  const mark = markNamed(name);
  if (mark.requested || typeof requestAnimationFrame !== 'function') return;
  mark.requested = true;
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      performance.mark(name);
      channel.port1.close();
      mark.resolve();
    };
    channel.port2.postMessage(0);
  });
}

/** Settles once the frame of `markWhenPainted(name)` has been painted
 *  (never where the page draws no frames). */
export function whenPainted(name: string): Promise<void> {
  return markNamed(name).painted;
}
