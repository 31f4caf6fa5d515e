// A figure that shows a change at once when it comes alone, and a run of
// quick changes once the run stops. The spine's word counts follow the text
// this way: each redraw of them has the window repaint the side column,
// while the author types the inspector's statistics already show the
// running figures, and a lone change (a paste, a deletion) still shows at
// once.
import { useLayoutEffect, useRef, useState } from 'react';

/** Changes closer together than this are one run. */
export const SETTLED_AFTER_MS = 1000;

export function useSettled<T>(value: T, afterMs = SETTLED_AFTER_MS): T {
  const [shown, setShown] = useState(value);
  const lastChangeAt = useRef(Number.NEGATIVE_INFINITY);
  // Set before the browser paints, so that a change shown at once is never
  // a frame late.
  useLayoutEffect(() => {
    if (Object.is(value, shown)) return;
    const now = performance.now();
    const alone = now - lastChangeAt.current >= afterMs;
    lastChangeAt.current = now;
    if (alone) {
      setShown(value);
      return;
    }
    const id = setTimeout(() => setShown(value), afterMs);
    return () => clearTimeout(id);
  }, [value, shown, afterMs]);
  return shown;
}
