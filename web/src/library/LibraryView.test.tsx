import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetAppStore, useAppStore } from '../store/appStore';
import { chapter, deferred, fakeBackend, manifestWith } from '../test/fakeBackend';
import type { ProjectListEntry } from '../types';
import { commands } from '../commands/client';
import { startListingProjects } from './libraryActions';
import { LibraryView } from './LibraryView';

const project = (over: Partial<ProjectListEntry>): ProjectListEntry => ({
  path: '/lib/book',
  title: 'Book',
  author: 'Jane',
  wordCount: 0,
  chapterCount: 1,
  modified: '2026-01-01T00:00:00+00:00',
  hasCover: false,
  ...over,
});

beforeEach(() => resetAppStore());
afterEach(() => vi.restoreAllMocks());

describe('library view', () => {
  it('shows the listing the page started before it was drawn, and lists anew when shown again', async () => {
    const early = deferred<ProjectListEntry[]>();
    let asked = 0;
    const backend = fakeBackend({ list_projects: () => (++asked === 1 ? early.promise : [project({ title: 'Later' })]) });
    startListingProjects({ commands, store: useAppStore });
    const first = render(<LibraryView />);
    // A library still being read says nothing of being empty.
    expect(screen.queryByText('No projects yet')).not.toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Korvi' })).toBeInTheDocument();
    early.resolve([project({ title: 'Early' })]);
    expect(await screen.findByText('Early')).toBeInTheDocument();
    expect(screen.queryByText('No projects yet')).not.toBeInTheDocument();
    expect(backend.callsOf('list_projects')).toHaveLength(1);
    first.unmount();
    render(<LibraryView />);
    expect(await screen.findByText('Later')).toBeInTheDocument();
    expect(backend.callsOf('list_projects')).toHaveLength(2);
  });

  it('draws the books of a listing that answered before it was drawn in its first frame, without the empty state', async () => {
    fakeBackend({ list_projects: () => [project({ title: 'Early' })] });
    await startListingProjects({ commands, store: useAppStore });
    const first = render(<LibraryView />);
    expect(screen.getByText('Early')).toBeInTheDocument();
    expect(screen.queryByText('No projects yet')).not.toBeInTheDocument();
    first.unmount();
    // Shown again, the library asks anew and shows nothing stale meanwhile.
    render(<LibraryView />);
    expect(screen.queryByText('Early')).not.toBeInTheDocument();
    expect(await screen.findByText('Early')).toBeInTheDocument();
  });

  it('an empty library shows the empty state, hidden while the dialog is open', async () => {
    fakeBackend({ list_projects: () => [] });
    render(<LibraryView />);
    expect(await screen.findByText('No projects yet')).toBeInTheDocument();
    expect(screen.getByText('Create your first book to get started.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: /New Project/ }));
    expect(screen.queryByText('No projects yet')).not.toBeInTheDocument();
    expect(screen.getByPlaceholderText('My Great Novel')).toHaveFocus();
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByText('No projects yet')).toBeInTheDocument();
  });

  it('cards show title, author and chapter count; covers are asked for only when there is one', async () => {
    const backend = fakeBackend({
      list_projects: () => [
        project({ path: '/lib/a', title: 'Alpha', chapterCount: 1, hasCover: true }),
        project({ path: '/lib/b', title: 'Beta', chapterCount: 0 }),
        project({ path: '/lib/c', title: 'Gamma', chapterCount: 12 }),
      ],
      get_cover_image: () => ({ dataUrl: 'data:image/png;base64,AAAA' }),
    });
    render(<LibraryView />);
    expect(await screen.findByText('Alpha')).toBeInTheDocument();
    expect(screen.getByText('1 chapter')).toBeInTheDocument();
    expect(screen.getByText('0 chapters')).toBeInTheDocument();
    expect(screen.getByText('12 chapters')).toBeInTheDocument();
    expect(await screen.findByAltText('Alpha')).toHaveAttribute('src', 'data:image/png;base64,AAAA');
    expect(backend.callsOf('get_cover_image')).toEqual([{ cmd: 'get_cover_image', args: { projectPath: '/lib/a' } }]);
  });

  it('a cover answer that is not picture data is not used as an image', async () => {
    fakeBackend({
      list_projects: () => [project({ title: 'Alpha', hasCover: true })],
      get_cover_image: () => ({ dataUrl: 'javascript:alert(1)' }),
    });
    render(<LibraryView />);
    await screen.findByText('Alpha');
    await waitFor(() => expect(screen.queryByAltText('Alpha')).not.toBeInTheDocument());
  });

  it('a cover file that does not draw leaves the book in its place', async () => {
    fakeBackend({
      list_projects: () => [project({ title: 'Alpha', hasCover: true })],
      get_cover_image: () => ({ dataUrl: 'data:image/png;base64,bm90IGEgcGljdHVyZQ==' }),
    });
    render(<LibraryView />);
    fireEvent.error(await screen.findByAltText('Alpha'));
    expect(screen.queryByAltText('Alpha')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Alpha/ }).querySelector('svg.lucide-book-open')).not.toBeNull();
  });

  it('a failed list is logged and shows the empty state', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    fakeBackend({ list_projects: () => Promise.reject('Failed to read library directory: x') });
    render(<LibraryView />);
    await waitFor(() => expect(errors).toHaveBeenCalledWith('Failed to load projects:', 'Failed to read library directory: x'));
    expect(screen.getByText('No projects yet')).toBeInTheDocument();
  });

  it('opening a card hands the project to the store', async () => {
    const manifest = manifestWith([chapter('01-a')]);
    fakeBackend({ list_projects: () => [project({ path: '/lib/a', title: 'Alpha' })], open_project: () => manifest });
    render(<LibraryView />);
    await userEvent.click(await screen.findByText('Alpha'));
    expect(useAppStore.getState()).toMatchObject({ projectPath: '/lib/a', manifest, view: 'editor' });
  });

  it('a card that fails to open is logged, shown, and the library stays', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    fakeBackend({ list_projects: () => [project({ title: 'Alpha' })], open_project: () => Promise.reject('bad') });
    render(<LibraryView />);
    await userEvent.click(await screen.findByText('Alpha'));
    expect(errors).toHaveBeenCalledWith('Failed to open project:', 'bad');
    expect(screen.getByRole('alert')).toHaveTextContent('Failed to open project: bad');
    expect(useAppStore.getState().view).toBe('library');
  });

  it('creates with trimmed texts and "Unknown Author" for a blank author, then opens the project', async () => {
    const manifest = manifestWith([chapter('01-chapter-one')]);
    const backend = fakeBackend({
      list_projects: () => [],
      create_project: () => '/lib/my-book',
      open_project: () => manifest,
    });
    render(<LibraryView />);
    await userEvent.click(await screen.findByRole('button', { name: /New Project/ }));
    await userEvent.type(screen.getByPlaceholderText('My Great Novel'), '  My Book  ');
    await userEvent.type(screen.getByPlaceholderText('Jane Author'), '   {Enter}');
    expect(backend.callsOf('create_project')).toEqual([
      { cmd: 'create_project', args: { title: 'My Book', authorName: 'Unknown Author' } },
    ]);
    expect(backend.callsOf('open_project')[0].args).toEqual({ path: '/lib/my-book' });
    expect(useAppStore.getState()).toMatchObject({ projectPath: '/lib/my-book', manifest, view: 'editor' });
  });

  it('a blank title cannot be submitted by the button or by Enter', async () => {
    const backend = fakeBackend({ list_projects: () => [] });
    render(<LibraryView />);
    await userEvent.click(await screen.findByRole('button', { name: /New Project/ }));
    await userEvent.type(screen.getByPlaceholderText('My Great Novel'), '   {Enter}');
    expect(screen.getByRole('button', { name: 'Create' })).toBeDisabled();
    expect(backend.callsOf('create_project')).toEqual([]);
  });

  it('"Create" is disabled while creating, so a double click creates once', async () => {
    const creating = deferred<string>();
    const backend = fakeBackend({
      list_projects: () => [],
      create_project: () => creating.promise,
      open_project: () => manifestWith([]),
    });
    render(<LibraryView />);
    await userEvent.click(await screen.findByRole('button', { name: /New Project/ }));
    await userEvent.type(screen.getByPlaceholderText('My Great Novel'), 'Book');
    const create = screen.getByRole('button', { name: 'Create' });
    await userEvent.dblClick(create);
    expect(create).toBeDisabled();
    creating.resolve('/lib/book');
    await waitFor(() => expect(useAppStore.getState().view).toBe('editor'));
    expect(backend.callsOf('create_project')).toHaveLength(1);
  });

  it('a failed create keeps the dialog open with its texts and shows the error there until the next try', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    fakeBackend({
      list_projects: () => [],
      create_project: () => Promise.reject('Project directory already exists: /lib/book'),
    });
    render(<LibraryView />);
    await userEvent.click(await screen.findByRole('button', { name: /New Project/ }));
    await userEvent.type(screen.getByPlaceholderText('My Great Novel'), 'Book{Enter}');
    expect(errors).toHaveBeenCalledWith('Failed to create project:', 'Project directory already exists: /lib/book');
    expect(screen.getByPlaceholderText('My Great Novel')).toHaveValue('Book');
    const dialog = screen.getByRole('dialog', { name: 'New Project' });
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Project directory already exists: /lib/book');
    await userEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await userEvent.click(screen.getByRole('button', { name: /New Project/ }));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
