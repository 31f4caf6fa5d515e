import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { browserAfterPaint, QUIET_AFTER_FRAME_MS } from './afterPaint';

// A browser without idle callbacks (WebKitGTK's): frames are driven by hand.
describe('work put off until after a frame', () => {
  let frames: FrameRequestCallback[];
  beforeEach(() => {
    vi.useFakeTimers();
    frames = [];
    vi.stubGlobal('requestIdleCallback', undefined);
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => frames.push(callback));
    vi.spyOn(window, 'cancelAnimationFrame').mockImplementation((id) => {
      frames[id - 1] = () => {};
    });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });
  const paintFrame = () => frames.splice(0).forEach((frame) => frame(performance.now()));

  it('waits for the frame and then a quiet moment, not only the next task', () => {
    const work = vi.fn();
    browserAfterPaint(work, QUIET_AFTER_FRAME_MS);
    vi.advanceTimersByTime(1000);
    expect(work).not.toHaveBeenCalled();
    paintFrame();
    vi.advanceTimersByTime(QUIET_AFTER_FRAME_MS - 1);
    expect(work).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(work).toHaveBeenCalledOnce();
  });

  it.each([
    ['before the frame', () => {}],
    ['between the frame and the quiet moment', () => paintFrame()],
  ])('never runs when cancelled %s', (_when, reach) => {
    const work = vi.fn();
    const cancel = browserAfterPaint(work, QUIET_AFTER_FRAME_MS);
    reach();
    cancel();
    paintFrame();
    vi.advanceTimersByTime(1000);
    expect(work).not.toHaveBeenCalled();
  });

  it('uses the idle callback where the browser has one', () => {
    const idle = vi.fn((callback: IdleRequestCallback) => {
      callback({ didTimeout: false, timeRemaining: () => 10 });
      return 1;
    });
    vi.stubGlobal('requestIdleCallback', idle);
    const work = vi.fn();
    browserAfterPaint(work, QUIET_AFTER_FRAME_MS);
    paintFrame();
    expect(idle).toHaveBeenCalledOnce();
    expect(work).toHaveBeenCalledOnce();
  });
});
