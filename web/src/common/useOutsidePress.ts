// Closes a small menu when a mouse button is pressed anywhere outside it.
import { useEffect, type RefObject } from 'react';

export function useOutsidePress(ref: RefObject<HTMLElement | null>, open: boolean, onOutside: () => void): void {
  useEffect(() => {
    if (!open) return;
    const listener = (event: MouseEvent) => {
      const el = ref.current;
      if (el && event.target instanceof Node && el.contains(event.target)) return;
      onOutside();
    };
    document.addEventListener('mousedown', listener);
    return () => document.removeEventListener('mousedown', listener);
  }, [ref, open, onOutside]);
}
