import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeEach } from 'vitest';
import {
  runAtOnce,
  setAfterPaintScheduler,
  setAfterCountScheduler,
  setAfterCountsShowScheduler,
  setAfterSpellingScheduler,
} from '../common/afterPaint';
import { forgetCarets } from '../editor/caretMemory';

// jsdom lays nothing out: give ranges the empty geometry that an editor's
// scrolling into view asks for after a focus.
if (typeof Range !== 'undefined' && !('getClientRects' in Range.prototype)) {
  const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
  const emptyRect = () => new DOMRect(0, 0, 0, 0);
  Object.assign(Range.prototype, { getClientRects: noRects, getBoundingClientRect: emptyRect });
}

// The page puts the editor's change reports off until the frame is painted,
// and the native word count until the author pauses; the tests see them at
// once, except those that test the putting off. The check of spelling runs
// only in the tests that drive it.
beforeEach(() => {
  setAfterPaintScheduler(runAtOnce);
  setAfterCountScheduler(runAtOnce);
  setAfterCountsShowScheduler(runAtOnce);
  setAfterSpellingScheduler(() => () => {});
  forgetCarets();
});

afterEach(() => {
  cleanup();
});
