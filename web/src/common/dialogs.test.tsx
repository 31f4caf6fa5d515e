// Every dialog of the page, one table: it is named, takes the focus when it
// opens, keeps Tab inside, closes on Escape and gives the focus back to the
// button that opened it.
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState, type ReactNode } from 'react';
import HelpChat from '../editor/HelpChat';
import { ExportDialog } from '../export/ExportDialog';
import { NewProjectDialog } from '../library/NewProjectDialog';
import { SnippetLibraryDialog } from '../snippets/SnippetLibraryDialog';
import { DeleteDialog } from '../spine/DeleteDialog';
import { RenameDialog } from '../spine/RenameDialog';
import { resetAppStore, useAppStore } from '../store/appStore';
import { NoteEditorDialog } from '../story-bible/NoteEditorDialog';
import { chapter, doc, fakeBackend, manifestWith } from '../test/fakeBackend';
import { ConfirmDialog } from './ConfirmDialog';
import { Dialog } from './Dialog';
import { DialogFailure } from './ErrorBoundary';

type Make = (close: () => void) => ReactNode;

const noop = () => {};

const cases: { name: string; role?: 'dialog' | 'alertdialog'; make: Make }[] = [
  {
    name: 'New Project',
    make: (close) => (
      <NewProjectDialog
        title=""
        authorName=""
        onTitleChange={noop}
        onAuthorNameChange={noop}
        busy={false}
        error=""
        onCreate={noop}
        onCancel={close}
      />
    ),
  },
  { name: 'Rename', make: (close) => <RenameDialog initialTitle="One" busy={false} error="" onCommit={noop} onCancel={close} /> },
  {
    name: 'Delete "One"?',
    make: (close) => <DeleteDialog title="One" busy={false} error="" onConfirm={noop} onCancel={close} />,
  },
  {
    name: 'Delete "Elara"?',
    make: (close) => (
      <ConfirmDialog
        heading='Delete "Elara"?'
        text="Gone for good."
        confirmLabel="Delete"
        busy={false}
        error=""
        onConfirm={noop}
        onCancel={close}
      />
    ),
  },
  { name: 'Export Book', make: (close) => <ExportDialog onClose={close} /> },
  {
    name: 'Snippet Library',
    make: (close) => <SnippetLibraryDialog target="front-matter" onClose={close} onInserted={noop} />,
  },
  { name: 'New Note', make: (close) => <NoteEditorDialog defaultCategory="character" onClose={close} /> },
  { name: 'Edit Note', make: (close) => <NoteEditorDialog noteId="n1" defaultCategory="character" onClose={close} /> },
  { name: 'Help & Support', make: (close) => <HelpChat onClose={close} /> },
  { name: 'Export', role: 'alertdialog', make: (close) => <DialogFailure name="Export" onClose={close} /> },
];

function Opener({ make }: { make: Make }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        open
      </button>
      {open && make(() => setOpen(false))}
    </>
  );
}

beforeEach(() => {
  resetAppStore();
  useAppStore.getState().setProject('/books/one', manifestWith([chapter('01-one', 'One')]));
  fakeBackend({
    get_export_formats: () => [],
    list_snippets: () => [],
    get_note: () => ({
      id: 'n1',
      title: 'Elara',
      category: 'character',
      color: '',
      tags: [],
      sortOrder: 0,
      fields: [],
      content: doc('Pilot'),
      created: '',
      modified: '',
    }),
  });
});

describe.each(cases)('the $name dialog', ({ name, role = 'dialog', make }) => {
  it('is named, holds the focus, closes on Escape and gives the focus back', async () => {
    const user = userEvent.setup();
    render(<Opener make={make} />);
    const opener = screen.getByRole('button', { name: 'open' });
    await user.click(opener);
    const dialog = await screen.findByRole(role, { name });
    await waitFor(() => expect(dialog).toContainElement(document.activeElement as HTMLElement));
    expect(dialog).toHaveAttribute('aria-modal', 'true');

    // Tab and Shift+Tab go round inside the dialog.
    for (let i = 0; i < 12; i += 1) {
      await user.tab();
      expect(dialog).toContainElement(document.activeElement as HTMLElement);
    }
    await user.tab({ shift: true });
    expect(dialog).toContainElement(document.activeElement as HTMLElement);

    await user.keyboard('{Escape}');
    expect(screen.queryByRole(role, { name })).toBeNull();
    expect(opener).toHaveFocus();
  });
});

describe('Dialog', () => {
  it('a focus moved outside comes back in, and only the newest of two dialogs answers Escape', async () => {
    const user = userEvent.setup();
    const closed: string[] = [];
    render(
      <>
        <button type="button">outside</button>
        <Dialog label="First" onClose={() => closed.push('first')}>
          <button type="button">in first</button>
        </Dialog>
        <Dialog label="Second" onClose={() => closed.push('second')}>
          <button type="button">in second</button>
        </Dialog>
      </>,
    );
    expect(screen.getByRole('button', { name: 'in second' })).toHaveFocus();
    act(() => screen.getByRole('button', { name: 'outside' }).focus());
    expect(screen.getByRole('button', { name: 'in second' })).toHaveFocus();
    await user.keyboard('{Escape}');
    expect(closed).toEqual(['second']);
  });

  it('a click beside the box closes it only where that is allowed', async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    const { rerender } = render(
      <Dialog label="Box" onClose={onClose} data-testid="backdrop">
        <button type="button">inside</button>
      </Dialog>,
    );
    await user.click(screen.getByTestId('backdrop'));
    await user.click(screen.getByRole('button', { name: 'inside' }));
    expect(onClose).not.toHaveBeenCalled();
    rerender(
      <Dialog label="Box" onClose={onClose} closeOnBackdrop data-testid="backdrop">
        <button type="button">inside</button>
      </Dialog>,
    );
    await user.click(screen.getByTestId('backdrop'));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
