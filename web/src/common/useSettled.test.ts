import { act, renderHook } from '@testing-library/react';
import { useSettled } from './useSettled';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function settled(initial: number) {
  return renderHook(({ value }) => useSettled(value, 1000), { initialProps: { value: initial } });
}

describe('useSettled', () => {
  it('shows a lone change at once', () => {
    const hook = settled(1);
    expect(hook.result.current).toBe(1);
    hook.rerender({ value: 2 });
    expect(hook.result.current).toBe(2);
    act(() => vi.advanceTimersByTime(1500));
    hook.rerender({ value: 3 });
    expect(hook.result.current).toBe(3);
  });

  it('shows a run of quick changes once the run stops, with its last value', () => {
    const hook = settled(10);
    hook.rerender({ value: 11 });
    const seen: number[] = [];
    for (let value = 12; value <= 30; value++) {
      act(() => vi.advanceTimersByTime(120));
      hook.rerender({ value });
      seen.push(hook.result.current);
    }
    // The first change came alone; the rest wait for the end of the run.
    expect(new Set(seen)).toEqual(new Set([11]));
    act(() => vi.advanceTimersByTime(999));
    expect(hook.result.current).toBe(11);
    act(() => vi.advanceTimersByTime(1));
    expect(hook.result.current).toBe(30);
  });

  it('shows a value that comes back to the one shown without waiting', () => {
    const hook = settled(5);
    hook.rerender({ value: 6 });
    act(() => vi.advanceTimersByTime(100));
    hook.rerender({ value: 7 });
    act(() => vi.advanceTimersByTime(100));
    hook.rerender({ value: 6 });
    expect(hook.result.current).toBe(6);
    act(() => vi.advanceTimersByTime(2000));
    expect(hook.result.current).toBe(6);
  });
});
