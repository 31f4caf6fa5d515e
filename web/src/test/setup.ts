import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeEach } from 'vitest';
import { runAtOnce, setAfterPaintScheduler, setAfterCountScheduler } from '../editor/afterPaint';
import { forgetCarets } from '../editor/caretMemory';

// The page puts the editor's change reports off until the frame is painted;
// and the native word count to the turn after; the tests see them at once,
// except those that test the putting off.
beforeEach(() => {
  setAfterPaintScheduler(runAtOnce);
  setAfterCountScheduler(runAtOnce);
  forgetCarets();
});

afterEach(() => {
  cleanup();
});
