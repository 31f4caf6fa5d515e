import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetAppStore, useAppStore } from '../store/appStore';
import type { ProjectManifest, Snippet, SnippetSummary } from '../types';
import { SnippetLibraryDialog } from './SnippetLibraryDialog';
import { UNREADABLE_SNIPPET_MESSAGE } from './SnippetForm';
import { deferred } from '../test/deferred';

const api = vi.hoisted(() => ({
  listSnippets: vi.fn(),
  getSnippet: vi.fn(),
  saveSnippet: vi.fn(),
  deleteSnippet: vi.fn(),
  insertSnippetIntoProject: vi.fn(),
}));
vi.mock('../commands/client', () => ({ commands: api }));

const doc = (...texts: string[]) => ({
  type: 'doc',
  content: texts.map((text) => ({ type: 'paragraph', content: [{ type: 'text', text }] })),
});

function full(id: string, title: string, extra: Partial<Snippet> = {}): Snippet {
  return {
    id,
    title,
    category: 'custom',
    description: '',
    content: doc(`${title} text`),
    target: 'front-matter',
    created: '',
    modified: '',
    builtIn: false,
    ...extra,
  };
}
const summaryOf = ({ content: _c, created: _d, ...rest }: Snippet): SnippetSummary => rest;

const dedication = full('builtin-dedication', 'Dedication', {
  category: 'dedication',
  description: 'A short dedication',
  builtIn: true,
  content: doc('For my family.'),
});
const copyright = full('builtin-copyright', 'Copyright', { category: 'copyright', builtIn: true });
const newsletter = full('u-1', 'Newsletter', { description: 'Sign up', target: 'back-matter' });
const library = [dedication, copyright, newsletter];

async function renderDialog(snippets: Snippet[] = library, target: 'front-matter' | 'back-matter' = 'front-matter') {
  api.listSnippets.mockResolvedValue(snippets.map(summaryOf));
  api.getSnippet.mockImplementation(async (id: string) => snippets.find((s) => s.id === id));
  const onClose = vi.fn();
  const onInserted = vi.fn();
  render(<SnippetLibraryDialog target={target} onClose={onClose} onInserted={onInserted} />);
  if (snippets.length > 0) await screen.findAllByTestId('snippet-item');
  else await screen.findByText('No snippets available.');
  return { onClose, onInserted };
}

async function select(title: string) {
  const item = screen.getAllByTestId('snippet-item').find((el) => el.textContent?.startsWith(title));
  await userEvent.click(item!);
  await screen.findByRole('heading', { name: title, level: 3 });
}

beforeEach(() => {
  resetAppStore();
  useAppStore.getState().setProject('/books/one', { title: 'B', spine: [] } as unknown as ProjectManifest);
  for (const fn of Object.values(api)) fn.mockReset();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('browsing', () => {
  it('lists the library with category counts and filters by category', async () => {
    await renderDialog();
    const nav = screen.getByRole('navigation', { name: 'Snippet categories' });
    expect(within(nav).getByRole('button', { name: 'All Snippets 3' })).toHaveAttribute('aria-pressed', 'true');
    expect(within(nav).getByRole('button', { name: 'Dedication 1' })).toBeInTheDocument();
    expect(within(nav).getByRole('button', { name: 'Epigraph' })).toBeInTheDocument();
    const items = screen.getAllByTestId('snippet-item');
    expect(items.map((i) => i.textContent)).toEqual([
      'DedicationA short dedicationTemplateDedication',
      'CopyrightTemplateCopyright',
      'NewsletterSign upCustom',
    ]);
    await userEvent.click(within(nav).getByRole('button', { name: 'Epigraph' }));
    expect(screen.getByText('No snippets match your search.')).toBeInTheDocument();
  });

  it('an empty library says so', async () => {
    await renderDialog([]);
    expect(screen.getByText('No snippets available.')).toBeInTheDocument();
  });

  it('searches titles and descriptions', async () => {
    await renderDialog();
    await userEvent.type(screen.getByPlaceholderText('Search snippets...'), 'SIGN');
    expect(screen.getAllByTestId('snippet-item').map((i) => i.textContent)).toEqual(['NewsletterSign upCustom']);
  });

  it('previews a built-in snippet read-only', async () => {
    await renderDialog();
    expect(screen.getByText('Select a snippet to preview')).toBeInTheDocument();
    await select('Dedication');
    expect(api.getSnippet).toHaveBeenCalledWith('builtin-dedication');
    const preview = screen.getByTestId('snippet-preview');
    expect(within(preview).getByText('Dedication · front matter')).toBeInTheDocument();
    expect(within(preview).getByText('For my family.')).toBeInTheDocument();
    expect(within(preview).getByText('Built-in template — edit after inserting into your book')).toBeInTheDocument();
    expect(within(preview).queryByRole('button', { name: 'Edit' })).toBeNull();
    expect(within(preview).queryByRole('button', { name: 'Delete' })).toBeNull();
  });

  it('shows "Empty snippet" for content without blocks', async () => {
    await renderDialog([full('u-2', 'Blank', { content: { type: 'doc' } })]);
    await select('Blank');
    expect(screen.getByText('Empty snippet')).toHaveClass('italic');
  });

  it('a failed load of a snippet keeps the previous preview and is logged', async () => {
    await renderDialog();
    await select('Dedication');
    api.getSnippet.mockRejectedValueOnce('unreadable');
    await userEvent.click(screen.getAllByTestId('snippet-item')[1]);
    await waitFor(() => expect(console.error).toHaveBeenCalledWith('Failed to load snippet:', 'unreadable'));
    expect(screen.getByRole('heading', { name: 'Dedication', level: 3 })).toBeInTheDocument();
  });

  it('renders every snippet text as text', async () => {
    const hostile = full('u-9', '<img src=x onerror=alert(1)>', {
      description: '<script>alert(2)</script>',
      content: doc('<iframe src="javascript:alert(3)"></iframe>'),
    });
    await renderDialog([hostile]);
    await select('<img src=x onerror=alert(1)>');
    const dialog = screen.getByRole('dialog');
    expect(dialog.querySelector('img, script, iframe')).toBeNull();
    expect(within(screen.getByTestId('snippet-preview')).getByText('<iframe src="javascript:alert(3)"></iframe>')).toBeInTheDocument();
  });
});

describe('inserting', () => {
  it('inserts the selected snippet once, hands over the entry and closes', async () => {
    const { onClose, onInserted } = await renderDialog();
    await select('Dedication');
    const answer = deferred<{ type: string; file: string; title: string }>();
    api.insertSnippetIntoProject.mockReturnValue(answer.promise);
    const button = screen.getByRole('button', { name: 'Insert into Book' });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(api.insertSnippetIntoProject).toHaveBeenCalledTimes(1);
    expect(api.insertSnippetIntoProject).toHaveBeenCalledWith('builtin-dedication', '/books/one');
    expect(screen.getByRole('button', { name: 'Inserting...' })).toBeDisabled();
    const entry = { type: 'front-matter', file: 'dedication', title: 'Dedication' };
    await act(async () => answer.resolve(entry));
    expect(onInserted).toHaveBeenCalledWith(entry);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('a failed insert is logged, shown in the dialog, and the dialog stays', async () => {
    const { onClose, onInserted } = await renderDialog();
    await select('Dedication');
    api.insertSnippetIntoProject.mockRejectedValue('disk full');
    await userEvent.click(screen.getByRole('button', { name: 'Insert into Book' }));
    await waitFor(() => expect(console.error).toHaveBeenCalledWith('Failed to insert snippet:', 'disk full'));
    expect(onInserted).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('alert')).toHaveTextContent('disk full');
    expect(screen.getByRole('button', { name: 'Insert into Book' })).toBeEnabled();
  });
});

describe('backdrop', () => {
  it('closes on a backdrop click while browsing, not on a click inside', async () => {
    const { onClose } = await renderDialog();
    await userEvent.click(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    await userEvent.click(screen.getByTestId('snippet-backdrop'));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each<[string, () => Promise<void>]>([
    ['create', async () => userEvent.click(screen.getByRole('button', { name: 'New Snippet' }))],
    [
      'edit',
      async () => {
        await select('Newsletter');
        await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
      },
    ],
  ])('keeps the form in %s mode', async (_mode, enter) => {
    const { onClose } = await renderDialog();
    await enter();
    const title = screen.getByPlaceholderText('e.g. About the Author');
    await userEvent.type(title, ' draft');
    await userEvent.click(screen.getByTestId('snippet-backdrop'));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByPlaceholderText('e.g. About the Author')).toHaveValue((title as HTMLInputElement).value);
  });
});

describe('own snippets', () => {
  it('creates a snippet in the opening section, without an id, then previews it', async () => {
    await renderDialog(library, 'back-matter');
    await userEvent.click(screen.getByRole('button', { name: 'New Snippet' }));
    expect(screen.getByRole('heading', { name: 'New Snippet' })).toBeInTheDocument();
    const [category, section] = screen.getAllByRole('combobox');
    expect(category).toHaveValue('custom');
    expect(section).toHaveValue('back-matter');
    const create = screen.getByRole('button', { name: 'Create Snippet' });
    expect(create).toBeDisabled();
    const title = screen.getByPlaceholderText('e.g. About the Author');
    expect(title).toHaveFocus();
    await userEvent.type(title, '   ');
    expect(create).toBeDisabled();
    await userEvent.type(title, 'Thanks  ');
    await userEvent.selectOptions(category, 'acknowledgements');
    await userEvent.type(screen.getByPlaceholderText('Brief description to help you find this snippet later'), ' For the team ');
    const saved = full('u-new', 'Thanks', {
      category: 'acknowledgements',
      description: 'For the team',
      target: 'back-matter',
      content: doc(''),
    });
    const answer = deferred<Snippet>();
    api.saveSnippet.mockReturnValue(answer.promise);
    fireEvent.click(create);
    fireEvent.click(create);
    expect(api.saveSnippet).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Saving...' })).toBeDisabled();
    const args = api.saveSnippet.mock.calls[0][0];
    expect(args).toEqual({
      title: 'Thanks',
      category: 'acknowledgements',
      description: 'For the team',
      // The form editor's own document of an empty page.
      content: { type: 'doc', content: [{ type: 'paragraph', attrs: { textAlign: null } }] },
      target: 'back-matter',
    });
    expect('id' in args).toBe(false);
    api.listSnippets.mockResolvedValue([...library, saved].map(summaryOf));
    await act(async () => answer.resolve(saved));
    expect(await screen.findByRole('heading', { name: 'Thanks', level: 3 })).toBeInTheDocument();
    expect(screen.getByText('Acknowledgements · back matter')).toBeInTheDocument();
    expect(screen.getAllByTestId('snippet-item')).toHaveLength(4);
    expect(screen.getByRole('button', { name: /^Thanks/ })).toHaveAttribute('aria-pressed', 'true');
  });

  it('edits an own snippet and shows the saved version at once', async () => {
    await renderDialog();
    await select('Newsletter');
    await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
    expect(screen.getByRole('heading', { name: 'Edit Snippet' })).toBeInTheDocument();
    const title = screen.getByPlaceholderText('e.g. About the Author');
    expect(title).toHaveValue('Newsletter');
    expect(screen.getAllByRole('combobox')[1]).toHaveValue('back-matter');
    await waitFor(() => expect(screen.getByLabelText('Content')).toHaveTextContent('Newsletter text'));
    await userEvent.clear(title);
    await userEvent.type(title, 'Join the list');
    const saved = { ...newsletter, title: 'Join the list', content: doc('New words') };
    api.saveSnippet.mockResolvedValue(saved);
    api.getSnippet.mockClear();
    await userEvent.click(screen.getByRole('button', { name: 'Update Snippet' }));
    expect(await screen.findByRole('heading', { name: 'Join the list', level: 3 })).toBeInTheDocument();
    expect(screen.getByText('New words')).toBeInTheDocument();
    expect(api.saveSnippet.mock.calls[0][0]).toMatchObject({
      id: 'u-1',
      title: 'Join the list',
      target: 'back-matter',
      content: doc('Newsletter text'),
    });
    expect(api.getSnippet).not.toHaveBeenCalled();
  });

  // Content the form's editor does not know: an unknown mark, an unknown
  // node, a root that is no document.
  it.each([
    [
      'an unknown mark',
      {
        type: 'doc',
        content: [
          {
            type: 'paragraph',
            content: [{ type: 'text', text: 'Signed copy', marks: [{ type: 'inlineComment', attrs: { commentText: 'x' } }] }],
          },
        ],
      },
    ],
    [
      'an unknown node',
      {
        type: 'doc',
        content: [
          { type: 'paragraph', content: [{ type: 'text', text: 'Signed copy' }] },
          { type: 'image', attrs: { src: 'a.png' } },
        ],
      },
    ],
    ['no document', { type: 'paragraph', content: [{ type: 'text', text: 'Signed copy' }] }],
  ])('content with %s is shown read-only with a notice and saved back as stored', async (_case, content) => {
    const odd = full('u-2', 'Signed', { content });
    await renderDialog([...library, odd]);
    await select('Signed');
    await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
    const box = screen.getByLabelText('Content');
    await waitFor(() => expect(box).toHaveTextContent('Signed copy'));
    expect(box).toHaveAttribute('contenteditable', 'false');
    expect(screen.getByRole('status')).toHaveTextContent(UNREADABLE_SNIPPET_MESSAGE);
    const title = screen.getByPlaceholderText('e.g. About the Author');
    await userEvent.type(title, ' and thanks');
    api.saveSnippet.mockResolvedValue({ ...odd, title: 'Signed and thanks' });
    await userEvent.click(screen.getByRole('button', { name: 'Update Snippet' }));
    await waitFor(() => expect(api.saveSnippet).toHaveBeenCalledTimes(1));
    expect(api.saveSnippet.mock.calls[0][0]).toMatchObject({ id: 'u-2', title: 'Signed and thanks' });
    expect(api.saveSnippet.mock.calls[0][0].content).toBe(content);
  });

  it('content the author did not edit is saved back exactly as stored', async () => {
    // Keys in stored order and an attribute the editor drops on export.
    const content = {
      content: [{ attrs: { textAlign: null, id: 'p1' }, content: [{ text: 'Plain words', type: 'text' }], type: 'paragraph' }],
      type: 'doc',
    };
    const plain = full('u-3', 'Plain', { content });
    await renderDialog([...library, plain]);
    await select('Plain');
    await userEvent.click(screen.getByRole('button', { name: 'Edit' }));
    await waitFor(() => expect(screen.getByLabelText('Content')).toHaveTextContent('Plain words'));
    expect(screen.getByLabelText('Content')).toHaveAttribute('contenteditable', 'true');
    expect(screen.queryByRole('status')).toBeNull();
    await userEvent.type(screen.getByPlaceholderText('Brief description to help you find this snippet later'), 'Short');
    api.saveSnippet.mockResolvedValue(plain);
    await userEvent.click(screen.getByRole('button', { name: 'Update Snippet' }));
    await waitFor(() => expect(api.saveSnippet).toHaveBeenCalledTimes(1));
    expect(api.saveSnippet.mock.calls[0][0].content).toBe(content);
  });

  it('a failed save keeps the form, logs and shows the error', async () => {
    await renderDialog();
    await userEvent.click(screen.getByRole('button', { name: 'New Snippet' }));
    await userEvent.type(screen.getByPlaceholderText('e.g. About the Author'), 'Mine');
    api.saveSnippet.mockRejectedValue('invalid args');
    await userEvent.click(screen.getByRole('button', { name: 'Create Snippet' }));
    await waitFor(() => expect(console.error).toHaveBeenCalledWith('Failed to save snippet:', 'invalid args'));
    expect(screen.getByPlaceholderText('e.g. About the Author')).toHaveValue('Mine');
    expect(screen.getByRole('alert')).toHaveTextContent('invalid args');
    expect(screen.getByRole('button', { name: 'Create Snippet' })).toBeEnabled();
  });

  it('deletes only after confirmation and clears the preview', async () => {
    await renderDialog();
    await select('Newsletter');
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false);
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(confirm).toHaveBeenCalledWith('Delete this snippet? This cannot be undone.');
    expect(api.deleteSnippet).not.toHaveBeenCalled();

    confirm.mockReturnValue(true);
    api.deleteSnippet.mockResolvedValue(null);
    api.listSnippets.mockResolvedValue([dedication, copyright].map(summaryOf));
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(api.deleteSnippet).toHaveBeenCalledWith('u-1');
    await waitFor(() => expect(screen.getAllByTestId('snippet-item')).toHaveLength(2));
    expect(screen.getByText('Select a snippet to preview')).toBeInTheDocument();
  });

  it('back returns to browsing without saving', async () => {
    await renderDialog();
    await userEvent.click(screen.getByRole('button', { name: 'New Snippet' }));
    await userEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(screen.getByRole('heading', { name: 'Snippet Library' })).toBeInTheDocument();
    expect(api.saveSnippet).not.toHaveBeenCalled();
  });
});
