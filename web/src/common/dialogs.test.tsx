// Every dialog of the page, one table: it is named, takes the focus when it
// opens, keeps Tab inside, closes on Escape and gives the focus back to the
// button that opened it. Escape never throws away what the author typed:
// a dialog holding it asks first, and the AI settings and the timeline
// ignore Escape.
import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState, type ReactNode } from 'react';
import { AiSettingsDialog } from '../ai/AiSettingsDialog';
import { StoryTimelineDialog } from '../ai/StoryTimelineDialog';
import { fakeAiDeps } from '../ai/testDeps';
import HelpChat from '../help/HelpChat';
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

/** The library's part: it keeps the dialog's two texts. */
function NewProjectHost({ close }: { close: () => void }) {
  const [title, setTitle] = useState('');
  const [authorName, setAuthorName] = useState('');
  return (
    <NewProjectDialog
      title={title}
      authorName={authorName}
      onTitleChange={setTitle}
      onAuthorNameChange={setAuthorName}
      busy={false}
      error=""
      onCreate={noop}
      onCancel={close}
    />
  );
}

const cases: { name: string; role?: 'dialog' | 'alertdialog'; make: Make }[] = [
  { name: 'New Project', make: (close) => <NewProjectHost close={close} /> },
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

/** Opens the snippet library's form for a new snippet. */
function SnippetFormHost({ close }: { close: () => void }) {
  return <SnippetLibraryDialog target="front-matter" onClose={close} onInserted={noop} />;
}

const typedCases: { name: string; make: Make; field: string | RegExp; prepare?: () => Promise<void> }[] = [
  { name: 'New Project', make: (close) => <NewProjectHost close={close} />, field: 'Author Name' },
  {
    name: 'Rename',
    make: (close) => <RenameDialog initialTitle="One" busy={false} error="" onCommit={noop} onCancel={close} />,
    field: 'Title',
  },
  // The note's body is an editor of its own, typed into in the real window's tests.
  { name: 'New Note', make: (close) => <NoteEditorDialog defaultCategory="character" onClose={close} />, field: /^Title/ },
  { name: 'Edit Note', make: (close) => <NoteEditorDialog noteId="n1" defaultCategory="character" onClose={close} />, field: 'Tag' },
  {
    name: 'Snippet Library',
    make: (close) => <SnippetFormHost close={close} />,
    // The label also holds the hidden copy that marks misspellings beneath the input.
    field: /^Title/,
    prepare: async () => {
      await userEvent.click(await screen.findByRole('button', { name: 'New Snippet' }));
    },
  },
];

describe.each(typedCases)('Escape in the $name dialog after typing', ({ name, make, field, prepare }) => {
  it('asks first; keeping goes back to the text, discarding closes', async () => {
    const user = userEvent.setup();
    render(<Opener make={make} />);
    const opener = screen.getByRole('button', { name: 'open' });
    await user.click(opener);
    const dialog = await screen.findByRole('dialog', { name });
    await prepare?.();
    const input = await within(dialog).findByLabelText(field);
    await user.click(input);
    await user.keyboard('Mira');
    await user.keyboard('{Escape}');

    // One key: the question, with the keeping button focused.
    const question = await screen.findByRole('dialog', { name: 'Discard changes?' });
    expect(within(question).getByRole('button', { name: 'Keep Editing' })).toHaveFocus();
    expect(screen.getByRole('dialog', { name })).toBeInTheDocument();
    // Escape and Enter on the question both keep the text.
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog', { name: 'Discard changes?' })).toBeNull();
    expect(input).toHaveFocus();
    await user.keyboard('{Escape}');
    await user.keyboard('{Enter}');
    expect(screen.queryByRole('dialog', { name: 'Discard changes?' })).toBeNull();
    expect(input.textContent || (input as HTMLInputElement).value).toContain('Mira');

    await user.keyboard('{Escape}');
    await user.click(await screen.findByRole('button', { name: 'Discard' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(opener).toHaveFocus();
  });
});

describe('Escape where the dialog says it never closes by it', () => {
  it.each([
    {
      name: 'AI Settings',
      make: (close: () => void) => {
        const { deps } = fakeAiDeps({
          getLlmConfig: async () => ({ provider: 'openai', apiKey: '', model: 'gpt-4o', baseUrl: '', maxTokens: 2048 }),
        });
        return <AiSettingsDialog onClose={close} deps={deps} />;
      },
    },
    { name: 'Story Timeline', make: (close: () => void) => <StoryTimelineDialog events={[]} chapterTitles={[]} onClose={close} /> },
  ])('the $name dialog stays open; its Close button closes it', async ({ name, make }) => {
    const user = userEvent.setup();
    render(<Opener make={make} />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    const dialog = await screen.findByRole('dialog', { name });
    await user.keyboard('{Escape}');
    act(() => (document.activeElement as HTMLElement).blur());
    await user.keyboard('{Escape}');
    expect(screen.getByRole('dialog', { name })).toBe(dialog);
    await user.click(
      within(dialog)
        .getAllByRole('button', { name: /^(Close|Cancel)$/ })
        .at(-1)!,
    );
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
