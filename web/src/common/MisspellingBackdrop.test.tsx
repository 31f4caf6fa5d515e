import { act, fireEvent, render } from '@testing-library/react';
import { useState } from 'react';
import { SPELLING_HANDLER, setSpellCheckLanguage } from '../shell/spellCheck';
import { TextAreaField, TextField } from './fields';
import { LONG_LINE } from './MisspellingBackdrop';
import { runAtOnce, setAfterSpellingScheduler, type Scheduler } from './afterPaint';

const MISSPELT = new Set(['qiuet', 'vioce', 'Teh']);

function Title({ start }: { start: string }) {
  const [value, setValue] = useState(start);
  return <TextField label="Title" spellCheck value={value} onValueChange={setValue} />;
}

function Body({ start }: { start: string }) {
  const [value, setValue] = useState(start);
  return <TextAreaField label="Notes" spellCheck value={value} onValueChange={setValue} />;
}

const marked = (container: HTMLElement) => [...container.querySelectorAll('.spelling-error')].map((el) => el.textContent);
const answers = () => act(async () => new Promise((done) => setTimeout(done, 0)));

let previousScheduler: Scheduler;
beforeEach(() => {
  previousScheduler = setAfterSpellingScheduler(runAtOnce);
  window.webkit = {
    messageHandlers: {
      [SPELLING_HANDLER]: {
        postMessage: async (json: string) => JSON.stringify((JSON.parse(json) as string[]).filter((w) => MISSPELT.has(w))),
      },
    },
  } as unknown as typeof window.webkit;
  // A new language forgets every answer, so each test asks afresh.
  setSpellCheckLanguage(`en-${Math.random()}`);
});
afterEach(() => {
  setAfterSpellingScheduler(previousScheduler);
  delete (window as { webkit?: unknown }).webkit;
});

describe('misspellings of a text area', () => {
  it('marks the misspelt words of the text as it was opened, in a copy beneath the text area', async () => {
    const { container } = render(<Body start={'A qiuet woman\nwith a sharp vioce.'} />);
    await answers();
    expect(marked(container)).toEqual(['qiuet', 'vioce']);
    const backdrop = container.querySelector('[data-misspellings]')!;
    expect([...backdrop.children].map((line) => line.textContent)).toEqual(['A qiuet woman\u200b', 'with a sharp vioce.\u200b']);
    expect(backdrop.previousElementSibling).toBe(container.querySelector('textarea'));
  });

  it('makes the copy only once the text area itself is painted', async () => {
    let paint = () => {};
    setAfterSpellingScheduler((work) => {
      paint = work;
      return () => {};
    });
    const { container } = render(<Body start="A qiuet woman" />);
    await answers();
    expect(container.querySelector('[data-misspellings]')!.childElementCount).toBe(0);
    act(() => paint());
    await answers();
    expect(marked(container)).toEqual(['qiuet']);
  });

  it('leaves the word being typed alone until the caret leaves it', async () => {
    const { container } = render(<Body start="A" />);
    const area = container.querySelector('textarea')!;
    fireEvent.change(area, { target: { value: 'A Teh' } });
    area.setSelectionRange(5, 5);
    fireEvent.input(area);
    await answers();
    expect(marked(container)).toEqual([]);
    area.setSelectionRange(0, 0);
    fireEvent.keyUp(area);
    await answers();
    expect(marked(container)).toEqual(['Teh']);
  });

  it('marks a changed line again and keeps the marks of the others', async () => {
    const { container } = render(<Body start={'A qiuet woman\nwith a sharp vioce.'} />);
    await answers();
    fireEvent.change(container.querySelector('textarea')!, { target: { value: 'A quiet woman\nwith a sharp vioce.\nTeh end' } });
    await answers();
    expect(marked(container)).toEqual(['vioce', 'Teh']);
  });
});

describe('a line too long to check', () => {
  it("turns the window's checking off and makes no copy, for that field only, while the line is that long", async () => {
    const long = `Teh ${'word '.repeat(LONG_LINE / 5)}`;
    const { container } = render(
      <>
        <Body start={`A qiuet start\n${long}`} />
        <Title start="Teh title" />
      </>,
    );
    await answers();
    const area = container.querySelector('textarea')!;
    expect(area).toHaveAttribute('spellcheck', 'false');
    expect(container.querySelector('textarea + [data-misspellings]')!.childElementCount).toBe(0);
    expect(container.querySelector('input')).toHaveAttribute('spellcheck', 'true');
    expect(marked(container)).toEqual(['Teh']);
    fireEvent.change(area, { target: { value: 'A qiuet start' } });
    await answers();
    expect(area).toHaveAttribute('spellcheck', 'true');
    expect(marked(container)).toEqual(['qiuet', 'Teh']);
  });
});

describe('misspellings of a one-line input', () => {
  it('marks the misspelt words of its text as it was opened, on one line beneath the input', async () => {
    const { container } = render(<Title start="Teh qiuet captain" />);
    await answers();
    expect(marked(container)).toEqual(['Teh', 'qiuet']);
    const backdrop = container.querySelector('[data-misspellings]')!;
    expect(backdrop.previousElementSibling).toBe(container.querySelector('input'));
    expect(backdrop).toHaveClass('whitespace-pre');
    expect(container.querySelector('input')).toHaveStyle({ backgroundColor: 'rgba(0, 0, 0, 0)' });
  });

  it('an input without spelling has no copy beneath it', () => {
    const { container } = render(<TextField label="Search" value="Teh" onValueChange={() => {}} />);
    expect(container.querySelector('[data-misspellings]')).toBeNull();
  });
});
