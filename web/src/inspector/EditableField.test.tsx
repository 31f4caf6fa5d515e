import { act, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { finishOpenEdits } from '../common/openEdits';
import { EditableField } from './EditableField';

function renderField(value: string, placeholder?: string) {
  const onSave = vi.fn();
  const view = render(<EditableField label="Subtitle" value={value} placeholder={placeholder} onSave={onSave} />);
  return { onSave, ...view };
}

const open = () => userEvent.click(screen.getByTitle('Click to edit'));
const input = () => screen.getByRole('textbox', { name: 'Subtitle' });

describe('EditableField', () => {
  it.each<[string, string, string | undefined, string]>([
    ['the value', 'A Tale', 'Optional', 'A Tale'],
    ['the placeholder when empty', '', 'Optional', 'Optional'],
    ['a dash without a placeholder', '', undefined, '—'],
  ])('shows %s', (_name, value, placeholder, shown) => {
    renderField(value, placeholder);
    expect(screen.getByTitle('Click to edit')).toHaveTextContent(`Subtitle${shown}`);
  });

  it('a click starts editing with the value, focused', async () => {
    renderField('A Tale');
    await open();
    expect(input()).toHaveValue('A Tale');
    expect(input()).toHaveFocus();
  });

  const enter = async () => {
    await userEvent.keyboard('{Enter}');
  };
  it.each<[string, string, (el: HTMLElement) => Promise<void> | void, string[]]>([
    ['Enter saves the trimmed text once', '  New Tale  ', enter, ['New Tale']],
    ['leaving the input saves', 'Other', (el) => void fireEvent.blur(el), ['Other']],
    ['clearing saves the empty text', '', enter, ['']],
    ['only surrounding spaces added sends nothing', '  A Tale ', enter, []],
    ['an unchanged text sends nothing', 'A Tale', enter, []],
    [
      'Escape sends nothing, even when focus leaves after it',
      'Changed',
      async (el) => {
        await userEvent.keyboard('{Escape}');
        fireEvent.blur(el);
      },
      [],
    ],
  ])('%s', async (_name, typed, finish, saves) => {
    const { onSave } = renderField('A Tale');
    await open();
    const el = input();
    await userEvent.clear(el);
    if (typed) await userEvent.type(el, typed);
    await finish(el);
    expect(onSave.mock.calls.map((c) => c[0])).toEqual(saves);
    expect(screen.queryByRole('textbox')).toBeNull();
  });

  // Buttons of the editor's bars keep the focus where it is on a press, so
  // the input is never left by them; the edit must be saved all the same.
  it.each<[string, (host: { press: HTMLElement; unmount: () => void }) => Promise<void> | void]>([
    ['a press on a button that keeps the focus', ({ press }) => void fireEvent.pointerDown(press)],
    ['the field going away (panel closed, focus mode)', ({ unmount }) => unmount()],
    [
      'leaving the project or the window',
      async () => {
        await act(async () => {
          await finishOpenEdits();
        });
      },
    ],
  ])('%s saves the typed text', async (_name, leave) => {
    const onSave = vi.fn(() => Promise.resolve());
    function Host({ shown }: { shown: boolean }) {
      return (
        <>
          <button type="button" onMouseDown={(e) => e.preventDefault()}>
            Toggle Sidebar
          </button>
          {shown && <EditableField label="Subtitle" value="A Tale" onSave={onSave} />}
        </>
      );
    }
    const view = render(<Host shown />);
    await open();
    await userEvent.type(input(), ' of Two');
    await leave({ press: screen.getByText('Toggle Sidebar'), unmount: () => view.rerender(<Host shown={false} />) });
    expect(onSave.mock.calls).toEqual([['A Tale of Two']]);
  });

  it('leaving waits for the save and reports its failure', async () => {
    let fail!: (reason: unknown) => void;
    const onSave = vi.fn(() => new Promise<void>((_, reject) => (fail = reject)));
    render(<EditableField label="Subtitle" value="" onSave={onSave} />);
    await open();
    await userEvent.type(input(), 'Second');
    let failures: string[] | undefined;
    const finished = finishOpenEdits().then((f) => (failures = f));
    await act(async () => fail('Failed to write project manifest: denied'));
    await finished;
    expect(failures).toEqual(['Failed to write project manifest: denied']);
  });

  it('Escape puts the value back for the next edit', async () => {
    renderField('A Tale');
    await open();
    await userEvent.type(input(), ' changed');
    await userEvent.keyboard('{Escape}');
    expect(screen.getByTitle('Click to edit')).toHaveTextContent('A Tale');
    await open();
    expect(input()).toHaveValue('A Tale');
  });

  it('Escape does not reach listeners further out', async () => {
    const outer = vi.fn();
    window.addEventListener('keydown', outer);
    renderField('A Tale');
    await open();
    await userEvent.keyboard('{Escape}');
    window.removeEventListener('keydown', outer);
    expect(outer).not.toHaveBeenCalled();
  });

  it('follows a new value while not editing', () => {
    function Host() {
      const [value, setValue] = useState('one');
      return (
        <>
          <button onClick={() => setValue('two')}>change</button>
          <EditableField label="Subtitle" value={value} onSave={() => {}} />
        </>
      );
    }
    render(<Host />);
    fireEvent.click(screen.getByText('change'));
    expect(screen.getByTitle('Click to edit')).toHaveTextContent('two');
  });
});
