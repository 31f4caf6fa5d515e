import { act, fireEvent, render, screen } from '@testing-library/react';
import type { Editor } from '@tiptap/react';
import { useState } from 'react';
import { runAtOnce, setAfterPaintScheduler } from '../common/afterPaint';
import { LONG_LINE } from '../common/MisspellingBackdrop';
import { NoteBodyEditor } from './NoteBodyEditor';

const body = () => screen.getByRole('textbox', { name: 'Notes' }) as HTMLElement & { editor: Editor };
const lines = () => [...body().querySelectorAll('p')].map((p) => p.textContent);

function renderBody(value: string) {
  const reported: string[] = [];
  let setOutside: (value: string) => void = () => {};
  function Host() {
    const [text, setText] = useState(value);
    setOutside = setText;
    return (
      <NoteBodyEditor
        label="Notes"
        placeholder="Write"
        value={text}
        onValueChange={(next) => {
          reported.push(next);
          setText(next);
        }}
      />
    );
  }
  render(<Host />);
  return { reported, setOutside: (next: string) => act(() => setOutside(next)) };
}

describe('NoteBodyEditor', () => {
  it('shows each line as a line of its own, empty ones included, and reports the text as typed', () => {
    const { reported } = renderBody('First\n\nThird');
    expect(lines()).toEqual(['First', '', 'Third']);
    act(() => {
      body().editor.chain().focus('end').insertContent('!').run();
    });
    expect(reported).toEqual(['First\n\nThird!']);
    act(() => {
      body().editor.commands.splitBlock();
    });
    expect(reported.at(-1)).toBe('First\n\nThird!\n');
  });

  it('takes a text given from outside in place of its own, without reporting it back', () => {
    const { reported, setOutside } = renderBody('Old');
    setOutside('New\nlines');
    expect(lines()).toEqual(['New', 'lines']);
    expect(reported).toEqual([]);
  });

  it('pastes plain text line by line and copies lines as lines', () => {
    const { reported } = renderBody('Keep');
    act(() => {
      body().editor.commands.focus('end');
    });
    fireEvent.paste(body(), {
      clipboardData: {
        getData: (type: string) => (type === 'text/plain' ? ' a\r\n\r\nb\rc' : '<b>rich</b>'),
        types: ['text/plain', 'text/html'],
      },
    });
    expect(reported.at(-1)).toBe('Keep a\n\nb\nc');
    act(() => {
      body().editor.commands.selectAll();
    });
    const copied: Record<string, string> = {};
    fireEvent.copy(body(), { clipboardData: { setData: (type: string, data: string) => (copied[type] = data), clearData: () => {} } });
    expect(copied['text/plain']).toBe('Keep a\n\nb\nc');
  });

  it('turns the window’s spelling off only while a line is too long to check', () => {
    const { setOutside } = renderBody('short');
    expect(body()).toHaveAttribute('spellcheck', 'true');
    setOutside(`short\n${'x'.repeat(LONG_LINE + 1)}`);
    expect(body()).toHaveAttribute('spellcheck', 'false');
  });

  it('draws the lines first and makes the editor after the frame, or at once when the body takes the focus', () => {
    const later: (() => void)[] = [];
    setAfterPaintScheduler((work) => {
      later.push(work);
      return () => {};
    });
    try {
      renderBody('One\n\nThree');
      expect(lines()).toEqual(['One', '', 'Three']);
      expect(body()).not.toHaveAttribute('contenteditable');
      act(() => body().focus());
      expect(body()).toHaveAttribute('contenteditable', 'true');
      expect(lines()).toEqual(['One', '', 'Three']);
      expect(body().contains(document.activeElement)).toBe(true);
      // The frame's turn comes after: nothing changes then.
      act(() => later.forEach((work) => work()));
      expect(body()).toHaveAttribute('contenteditable', 'true');
    } finally {
      setAfterPaintScheduler(runAtOnce);
    }
  });
});
