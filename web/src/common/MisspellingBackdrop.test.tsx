import { act, fireEvent, render } from '@testing-library/react';
import { useState } from 'react';
import { SPELLING_HANDLER, setSpellCheckLanguage } from '../shell/spellCheck';
import { TextAreaField } from './fields';

const MISSPELT = new Set(['qiuet', 'vioce', 'Teh']);

function Body({ start }: { start: string }) {
  const [value, setValue] = useState(start);
  return <TextAreaField label="Notes" spellCheck value={value} onValueChange={setValue} />;
}

const marked = (container: HTMLElement) => [...container.querySelectorAll('.spelling-error')].map((el) => el.textContent);
const answers = () => act(async () => new Promise((done) => setTimeout(done, 0)));

beforeEach(() => {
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
  delete (window as { webkit?: unknown }).webkit;
});

describe('misspellings of a text area', () => {
  it('marks the misspelt words of the text as it was opened, in a copy beneath the text area', async () => {
    const { container } = render(<Body start={'A qiuet woman\nwith a sharp vioce.'} />);
    await answers();
    expect(marked(container)).toEqual(['qiuet', 'vioce']);
    const backdrop = container.querySelector('[data-misspellings]')!;
    expect(backdrop.textContent).toBe('A qiuet woman\nwith a sharp vioce.\u200b');
    expect(backdrop.previousElementSibling).toBe(container.querySelector('textarea'));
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
});
