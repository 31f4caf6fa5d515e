import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetAppStore, useAppStore } from '../store/appStore';
import type { Note, NoteSummary, ProjectManifest } from '../types';
import { StoryBiblePanel } from './StoryBiblePanel';
import { UNREADABLE_NOTE_MESSAGE } from './NoteEditorDialog';
import { deferred } from '../test/deferred';
import type { Editor } from '@tiptap/react';

/** The note's body editor, and the lines it shows. */
const notesBody = (dialog: HTMLElement) => within(dialog).getByRole('textbox', { name: 'Notes' }) as HTMLElement & { editor: Editor };
const bodyLines = (dialog: HTMLElement) => [...notesBody(dialog).querySelectorAll('p')].map((p) => p.textContent);
/** Pastes `text` into the body as the author would, lines and all. */
function pasteBody(dialog: HTMLElement, text: string) {
  const body = notesBody(dialog);
  act(() => {
    body.editor.commands.selectAll();
  });
  fireEvent.paste(body, { clipboardData: { getData: (type: string) => (type === 'text/plain' ? text : ''), types: ['text/plain'] } });
}

const api = vi.hoisted(() => ({
  listNotes: vi.fn(),
  getNote: vi.fn(),
  saveNote: vi.fn(),
  deleteNote: vi.fn(),
}));
vi.mock('../commands/client', () => ({ commands: api }));

const manifest = { title: 'Book', spine: [] } as unknown as ProjectManifest;

function summary(id: string, category: NoteSummary['category'], title: string, extra: Partial<NoteSummary> = {}): NoteSummary {
  return { id, title, category, color: '', tags: [], sortOrder: 0, modified: '', ...extra };
}

const elara = summary('n1', 'character', 'Elara Voss', { tags: ['captain', 'pilot'], color: '#2563eb' });
const port = summary('n2', 'location', 'Port Vell');
const bren = summary('n3', 'character', 'Bren');

async function renderPanel(notes: NoteSummary[]) {
  api.listNotes.mockResolvedValue(notes);
  render(<StoryBiblePanel />);
  await waitFor(() => expect(useAppStore.getState().notes).toEqual(notes));
}

beforeEach(() => {
  resetAppStore();
  useAppStore.getState().setProject('/books/one', manifest);
  for (const fn of Object.values(api)) fn.mockReset();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('StoryBiblePanel list', () => {
  it('groups notes by category in list order, with counts on chips', async () => {
    await renderPanel([elara, port, bren]);
    expect(api.listNotes).toHaveBeenCalledWith('/books/one');
    expect(screen.getByText('3 notes')).toBeInTheDocument();
    const groups = screen.getAllByTestId('note-group');
    expect(
      groups.map((g) =>
        within(g)
          .getAllByTestId('note-row')
          .map((r) => r.textContent),
      ),
    ).toEqual([['Elara Vosscaptain, pilot', 'Bren'], ['Port Vell']]);
    expect(within(groups[0]).getByTitle('Add Characters')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'All 3' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'Characters 2' })).toBeInTheDocument();
    // No number on a chip without notes.
    expect(screen.getByRole('button', { name: 'Scenes' })).toBeInTheDocument();
  });

  it('a category filter lists only its notes with a count line', async () => {
    await renderPanel([elara, port, bren]);
    await userEvent.click(screen.getByRole('button', { name: 'Locations 1' }));
    expect(screen.getByText('1 notes')).toBeInTheDocument();
    expect(screen.getAllByTestId('note-row').map((r) => r.textContent)).toEqual(['Port Vell']);
    expect(screen.queryAllByTestId('note-group')).toHaveLength(0);
  });

  it('searches titles and tags and offers a clear button', async () => {
    await renderPanel([elara, port, bren]);
    const search = screen.getByPlaceholderText('Search notes...');
    await userEvent.type(search, 'ILO');
    expect(screen.getAllByTestId('note-row').map((r) => r.textContent)).toEqual(['Elara Vosscaptain, pilot']);
    await userEvent.click(screen.getByRole('button', { name: 'Clear search' }));
    expect(search).toHaveValue('');
    expect(screen.getAllByTestId('note-row')).toHaveLength(3);
  });

  it.each<[string, NoteSummary[], string, string, string, boolean]>([
    ['an empty bible', [], '', 'No notes yet', 'Create character sheets, scene notes, and world-building details', true],
    ['a search with no match', [elara], 'zzz', 'No notes match your search', 'Try a different search term', false],
    ['a search of only spaces on an empty bible', [], '   ', 'No notes match your search', 'Try a different search term', false],
  ])('%s shows its empty state', async (_name, notes, typed, line, hint, offersCreate) => {
    await renderPanel(notes);
    if (typed) fireEvent.change(screen.getByPlaceholderText('Search notes...'), { target: { value: typed } });
    expect(screen.getByText(line)).toBeInTheDocument();
    expect(screen.getByText(hint)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Create First Note' }) !== null).toBe(offersCreate);
  });

  it('shows only hex colours, and only through the style', async () => {
    const odd = summary('n9', 'item', 'Odd', { color: 'red; background-image: url(http://x)' });
    await renderPanel([elara, odd]);
    const [elaraRow, oddRow] = screen.getAllByTestId('note-row');
    expect(within(elaraRow).getByTestId('note-color')).toHaveStyle({ backgroundColor: '#2563eb' });
    expect(within(oddRow).queryByTestId('note-color')).toBeNull();
    expect(oddRow.innerHTML).not.toContain('url(');
  });

  it('renders note titles and tags as text, never as markup', async () => {
    const hostile = summary('n8', 'custom', '<img src=x onerror="window.hacked=1">', { tags: ['<b>bold</b>'] });
    await renderPanel([hostile]);
    const row = screen.getByTestId('note-row');
    expect(row.querySelector('img, b')).toBeNull();
    expect(row).toHaveTextContent('<img src=x onerror="window.hacked=1">');
    expect(row).toHaveTextContent('<b>bold</b>');
  });

  it('asks before deleting: Cancel keeps the note; Delete removes it without opening it, once, then reloads', async () => {
    await renderPanel([elara, port]);
    const button = within(screen.getAllByTestId('note-row')[1]).getByTitle('Delete note');
    fireEvent.click(button);
    const question = screen.getByRole('dialog', { name: 'Delete "Port Vell"?' });
    expect(question).toHaveTextContent('This will permanently remove the note and its details. This cannot be undone.');
    fireEvent.click(within(question).getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(api.deleteNote).not.toHaveBeenCalled();

    const removal = deferred<null>();
    api.deleteNote.mockReturnValue(removal.promise);
    fireEvent.click(button);
    const confirm = within(screen.getByRole('dialog')).getByRole('button', { name: 'Delete' });
    fireEvent.click(confirm);
    fireEvent.click(confirm);
    expect(api.deleteNote).toHaveBeenCalledTimes(1);
    expect(api.deleteNote).toHaveBeenCalledWith('/books/one', 'n2');
    expect(confirm).toBeDisabled();
    api.listNotes.mockResolvedValue([elara]);
    await act(async () => removal.resolve(null));
    await waitFor(() => expect(screen.getAllByTestId('note-row')).toHaveLength(1));
    expect(api.getNote).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each(['Cancel', 'Escape'])('after %s on the delete question the keyboard is back on the note row', async (how) => {
    await renderPanel([elara, port]);
    const row = screen.getAllByTestId('note-row')[1];
    const button = within(row).getByTitle('Delete note');
    await userEvent.click(button);
    const question = screen.getByRole('dialog', { name: 'Delete "Port Vell"?' });
    if (how === 'Cancel') await userEvent.click(within(question).getByRole('button', { name: 'Cancel' }));
    else await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(row).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    expect(await screen.findByRole('dialog', { name: 'Edit Note' })).toBeInTheDocument();
  });

  it('a failed delete is logged, shown in the question, and leaves the list', async () => {
    await renderPanel([elara]);
    api.deleteNote.mockRejectedValue('read-only');
    await userEvent.click(screen.getByTitle('Delete note'));
    await userEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(console.error).toHaveBeenCalledWith('Failed to delete note:', 'read-only'));
    expect(within(screen.getByRole('dialog')).getByRole('alert')).toHaveTextContent('read-only');
    expect(screen.getAllByTestId('note-row')).toHaveLength(1);
  });

  it('a failed load is logged and keeps the store list', async () => {
    useAppStore.getState().setNotes([port]);
    api.listNotes.mockRejectedValue('gone');
    render(<StoryBiblePanel />);
    await waitFor(() => expect(console.error).toHaveBeenCalledWith('Failed to load notes:', 'gone'));
    expect(screen.getAllByTestId('note-row')).toHaveLength(1);
  });
});

describe('NoteEditorDialog', () => {
  it('creates a character note from "New Note" with the template rows and reloads after', async () => {
    await renderPanel([]);
    await userEvent.click(screen.getByRole('button', { name: 'New Note' }));
    const dialog = screen.getByRole('dialog', { name: 'New Note' });
    expect(
      within(dialog)
        .getAllByLabelText('Field name')
        .map((i) => (i as HTMLInputElement).value),
    ).toEqual(['Role', 'Age', 'Appearance', 'Motivation', 'Arc']);
    const create = within(dialog).getByRole('button', { name: 'Create Note' });
    expect(create).toBeDisabled();
    const title = within(dialog).getByPlaceholderText('e.g. Captain Elara Voss');
    expect(title).toHaveFocus();
    fireEvent.change(title, { target: { value: '  Mira  ' } });
    fireEvent.change(within(dialog).getByLabelText('Role'), { target: { value: 'Navigator' } });
    const tagInput = within(dialog).getByPlaceholderText('Add tag and press Enter');
    for (const tag of ['crew', 'crew', ' ']) {
      fireEvent.change(tagInput, { target: { value: tag } });
      fireEvent.keyDown(tagInput, { key: 'Enter' });
    }
    expect(tagInput).toHaveValue('');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Color' }));
    await userEvent.click(within(dialog).getByTitle('#059669'));
    pasteBody(dialog, 'Line one\r\n\r\nLine three');
    api.saveNote.mockResolvedValue({});
    api.listNotes.mockResolvedValue([summary('new', 'character', 'Mira')]);
    await userEvent.click(create);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(api.saveNote).toHaveBeenCalledWith({
      projectPath: '/books/one',
      title: 'Mira',
      category: 'character',
      color: '#059669',
      tags: ['crew'],
      fields: [
        { key: 'Role', value: 'Navigator' },
        { key: 'Age', value: '' },
        { key: 'Appearance', value: '' },
        { key: 'Motivation', value: '' },
        { key: 'Arc', value: '' },
      ],
      content: {
        type: 'doc',
        content: [
          { type: 'paragraph', content: [{ type: 'text', text: 'Line one' }] },
          { type: 'paragraph' },
          { type: 'paragraph', content: [{ type: 'text', text: 'Line three' }] },
        ],
      },
    });
    await waitFor(() => expect(screen.getAllByTestId('note-row')).toHaveLength(1));
  });

  it('a new note takes the filtered category; a category change fills an empty template only', async () => {
    await renderPanel([]);
    await userEvent.click(screen.getByRole('button', { name: 'Themes' }));
    await userEvent.click(screen.getByRole('button', { name: 'New Note' }));
    const dialog = screen.getByRole('dialog', { name: 'New Note' });
    expect(within(dialog).getByRole('combobox')).toHaveValue('theme');
    const keys = () =>
      within(dialog)
        .queryAllByLabelText('Field name')
        .map((i) => (i as HTMLInputElement).value);
    expect(keys()).toEqual(['Motif', 'Symbolism']);
    await userEvent.selectOptions(within(dialog).getByRole('combobox'), 'location');
    expect(keys()).toEqual(['Motif', 'Symbolism']);
    while (within(dialog).queryAllByRole('button', { name: 'Remove field' }).length > 0) {
      await userEvent.click(within(dialog).getAllByRole('button', { name: 'Remove field' })[0]);
    }
    expect(within(dialog).getByText('No detail fields. Click "Add field" to add structured data.')).toBeInTheDocument();
    await userEvent.selectOptions(within(dialog).getByRole('combobox'), 'item');
    expect(keys()).toEqual(['Type', 'Owner', 'Significance']);
  });

  const stored: Note = {
    id: 'n1',
    title: 'Elara Voss',
    category: 'character',
    color: '#2563eb',
    tags: ['captain'],
    sortOrder: 4,
    fields: [{ key: 'Role', value: 'Captain' }],
    content: {
      type: 'doc',
      content: [
        { type: 'paragraph', content: [{ type: 'text', text: 'Born at sea.', marks: [{ type: 'bold' }] }] },
        {
          type: 'bulletList',
          content: [{ type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'scar' }] }] }],
        },
      ],
    },
    created: '',
    modified: '',
  };

  async function openStored(note: Note) {
    await renderPanel([elara]);
    const loaded = deferred<Note>();
    api.getNote.mockReturnValue(loaded.promise);
    await userEvent.click(screen.getAllByTestId('note-row')[0]);
    await act(async () => loaded.resolve(note));
    expect(api.getNote).toHaveBeenCalledWith('/books/one', 'n1');
    return screen.getByRole('dialog', { name: 'Edit Note' });
  }

  it('saving after a title change keeps the stored body whole', async () => {
    const dialog = await openStored(stored);
    expect(bodyLines(dialog)).toEqual(['Born at sea.', 'scar']);
    expect(within(dialog).queryAllByLabelText('Field name')).toHaveLength(1);
    const title = within(dialog).getByPlaceholderText('e.g. Captain Elara Voss');
    await userEvent.clear(title);
    await userEvent.type(title, 'Captain Elara');
    api.saveNote.mockResolvedValue(stored);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
    await waitFor(() => expect(api.saveNote).toHaveBeenCalled());
    const args = api.saveNote.mock.calls[0][0];
    expect(args).toMatchObject({ id: 'n1', title: 'Captain Elara', color: '#2563eb', tags: ['captain'] });
    expect(args.content).toEqual(stored.content);
    expect('sortOrder' in args).toBe(false);
  });

  const plainStored: Note = {
    ...stored,
    content: { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Born at sea.' }] }] },
  };

  it('a body the text box cannot show is read-only with a notice and saved back whole', async () => {
    const dialog = await openStored(stored);
    const body = notesBody(dialog);
    expect(body).toHaveAttribute('aria-readonly', 'true');
    expect(body).toHaveAttribute('contenteditable', 'false');
    expect(bodyLines(dialog)).toEqual(['Born at sea.', 'scar']);
    expect(within(dialog).getByRole('status')).toHaveTextContent(UNREADABLE_NOTE_MESSAGE);
    await userEvent.type(within(dialog).getByRole('textbox', { name: 'Role' }), ' of the Gull');
    api.saveNote.mockResolvedValue(stored);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
    await waitFor(() => expect(api.saveNote).toHaveBeenCalled());
    const args = api.saveNote.mock.calls[0][0];
    expect(args.fields).toEqual([{ key: 'Role', value: 'Captain of the Gull' }]);
    expect(args.content).toBe(stored.content);
  });

  it('a detail value is shown and saved whole, line breaks and all', async () => {
    const long = `${'word '.repeat(120_000)}end`;
    const dialog = await openStored({
      ...plainStored,
      fields: [
        { key: 'Role', value: 'Captain\nof the Gull' },
        { key: 'History', value: long },
      ],
    });
    const role = within(dialog).getByRole('textbox', { name: 'Role' });
    expect(role).toHaveValue('Captain\nof the Gull');
    expect(within(dialog).getByRole('textbox', { name: 'History' })).toHaveValue(long);
    fireEvent.change(role, { target: { value: 'Captain\nof the Gull, once' } });
    api.saveNote.mockResolvedValue(stored);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
    await waitFor(() => expect(api.saveNote).toHaveBeenCalled());
    expect(api.saveNote.mock.calls[0][0].fields).toEqual([
      { key: 'Role', value: 'Captain\nof the Gull, once' },
      { key: 'History', value: long },
    ]);
  });

  it('a plain body opens editable, without a notice', async () => {
    const dialog = await openStored(plainStored);
    expect(notesBody(dialog)).toHaveAttribute('contenteditable', 'true');
    expect(bodyLines(dialog)).toEqual(['Born at sea.']);
    expect(within(dialog).queryByRole('status')).toBeNull();
  });

  it('shows the spinner only for a note that is slow to come, and no dialog before it', async () => {
    await renderPanel([elara]);
    const loaded = deferred<Note>();
    api.getNote.mockReturnValue(loaded.promise);
    await userEvent.click(screen.getAllByTestId('note-row')[0]);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(await screen.findByRole('status', { name: 'Loading note' }, { timeout: 2000 })).toBeInTheDocument();
    await act(async () => loaded.resolve(plainStored));
    expect(bodyLines(screen.getByRole('dialog', { name: 'Edit Note' }))).toEqual(['Born at sea.']);
  });

  it('an edited body is rebuilt from the text', async () => {
    const dialog = await openStored(plainStored);
    pasteBody(dialog, 'Born at sea. Twice.');
    api.saveNote.mockResolvedValue(stored);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
    await waitFor(() => expect(api.saveNote).toHaveBeenCalled());
    expect(api.saveNote.mock.calls[0][0].content).toEqual({
      type: 'doc',
      content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Born at sea. Twice.' }] }],
    });
  });

  it('a stored colour that is not hex is shown as none, marks no swatch, and is kept', async () => {
    const dialog = await openStored({ ...stored, color: 'url(javascript:alert(1))' });
    const colorButton = within(dialog).getByRole('button', { name: 'Color' });
    expect(colorButton).toHaveTextContent('None');
    expect(dialog.innerHTML).not.toContain('javascript');
    await userEvent.click(colorButton);
    expect(within(screen.getByRole('listbox', { name: 'Colors' })).queryAllByRole('option', { selected: true })).toHaveLength(0);
    await userEvent.click(colorButton);
    api.saveNote.mockResolvedValue(stored);
    await userEvent.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
    await waitFor(() => expect(api.saveNote).toHaveBeenCalled());
    expect(api.saveNote.mock.calls[0][0].color).toBe('url(javascript:alert(1))');
  });

  it('a hex colour outside the swatches shows on the button with no swatch marked', async () => {
    const dialog = await openStored({ ...stored, color: '#abcdef' });
    expect(within(dialog).getByTestId('color-dot')).toHaveStyle({ backgroundColor: '#abcdef' });
    await userEvent.click(within(dialog).getByRole('button', { name: 'Color' }));
    expect(within(screen.getByRole('listbox', { name: 'Colors' })).queryAllByRole('option', { selected: true })).toHaveLength(0);
    await userEvent.click(within(dialog).getByTitle('No color'));
    expect(within(dialog).getByRole('button', { name: 'Color' })).toHaveTextContent('None');
  });

  it('a double click on save creates once, and a failed save keeps the dialog filled', async () => {
    await renderPanel([]);
    await userEvent.click(screen.getByRole('button', { name: 'New Note' }));
    const dialog = screen.getByRole('dialog');
    await userEvent.type(within(dialog).getByPlaceholderText('e.g. Captain Elara Voss'), 'Mira');
    const pending = deferred<Note>();
    api.saveNote.mockReturnValue(pending.promise);
    const create = within(dialog).getByRole('button', { name: 'Create Note' });
    fireEvent.click(create);
    fireEvent.click(create);
    expect(api.saveNote).toHaveBeenCalledTimes(1);
    expect(within(dialog).getByRole('button', { name: 'Saving...' })).toBeDisabled();
    await act(async () => pending.reject('disk full'));
    expect(console.error).toHaveBeenCalledWith('Failed to save note:', 'disk full');
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(within(dialog).getByRole('alert')).toHaveTextContent('disk full');
    expect(within(dialog).getByPlaceholderText('e.g. Captain Elara Voss')).toHaveValue('Mira');
    expect(within(dialog).getByRole('button', { name: 'Create Note' })).toBeEnabled();
  });

  it('a failed load shows an empty form, logs, says why, and never saves over the note', async () => {
    await renderPanel([elara]);
    api.getNote.mockRejectedValue('missing');
    await userEvent.click(screen.getAllByTestId('note-row')[0]);
    const dialog = await screen.findByRole('dialog', { name: 'Edit Note' });
    expect(console.error).toHaveBeenCalledWith('Failed to load note:', 'missing');
    expect(within(dialog).getByPlaceholderText('e.g. Captain Elara Voss')).toHaveValue('');
    expect(within(dialog).getByRole('alert')).toHaveTextContent('missing');
    await userEvent.type(within(dialog).getByPlaceholderText('e.g. Captain Elara Voss'), 'Elara');
    expect(within(dialog).getByRole('button', { name: 'Save Changes' })).toBeDisabled();
  });

  it('cancel closes without saving and reloads the list', async () => {
    await renderPanel([]);
    await userEvent.click(screen.getByRole('button', { name: 'Create First Note' }));
    api.listNotes.mockClear();
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(api.saveNote).not.toHaveBeenCalled();
    expect(api.listNotes).toHaveBeenCalledTimes(1);
  });
});
