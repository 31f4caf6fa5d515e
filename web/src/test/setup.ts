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
