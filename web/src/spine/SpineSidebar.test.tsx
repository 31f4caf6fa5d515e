import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetAppStore, useAppStore } from '../store/appStore';
import { back, chapter, deferred, fakeBackend, front, manifestWith } from '../test/fakeBackend';
import type { SpineEntry } from '../types';
import { SpineSidebar } from './SpineSidebar';
import { reorderSection } from './spineActions';
import { entryKey } from './spineModel';

const state = () => useAppStore.getState();

function openProject(spine: SpineEntry[]) {
  state().setProject('/book', manifestWith(spine));
}

function Sidebar({ onSelect = vi.fn() }: { onSelect?: (e: SpineEntry) => void }) {
  const manifest = useAppStore((s) => s.manifest);
  const active = useAppStore((s) => s.activeEntry);
  return <SpineSidebar spine={manifest?.spine ?? []} activeFile={active?.file ?? null} onSelect={onSelect} onOpenSnippets={vi.fn()} />;
}

beforeEach(() => resetAppStore());
afterEach(() => vi.restoreAllMocks());

describe('spine sidebar', () => {
  it('shows hints for empty matter sections only, and the running word total', () => {
    openProject([chapter('01-a', 'One')]);
    state().setWordCount('chapter/01-a', { words: 1200, characters: 0, paragraphs: 0 });
    state().setWordCount('chapter/gone', { words: 34, characters: 0, paragraphs: 0 });
    render(<Sidebar />);
    expect(screen.getByText('No front matter')).toBeInTheDocument();
    expect(screen.getByText('No back matter')).toBeInTheDocument();
    // A section no longer in the spine adds nothing to the total.
    expect(screen.getByText('1,200 words')).toBeInTheDocument();
    expect(screen.getByText('1,200')).toBeInTheDocument();
  });

  it('collapses a section from its header but not from its action', async () => {
    openProject([chapter('01-a', 'One')]);
    fakeBackend({ create_chapter: () => chapter('02-chapter-2', 'Chapter 2') });
    render(<Sidebar />);
    await userEvent.click(screen.getByTitle('Add Chapter'));
    expect(screen.getByText('One')).toBeInTheDocument();
    await userEvent.click(screen.getByText('Chapters'));
    expect(screen.queryByText('One')).not.toBeInTheDocument();
  });

  it('two fast clicks on "Add Chapter" create one chapter numbered after the existing ones', async () => {
    openProject([front('title'), chapter('01-a', 'Prologue'), chapter('02-b', 'X'), chapter('03-c', 'Y')]);
    const created = deferred<SpineEntry>();
    const backend = fakeBackend({ create_chapter: () => created.promise });
    render(<Sidebar />);
    const button = screen.getByTitle('Add Chapter');
    await userEvent.click(button);
    await userEvent.click(button);
    expect(button).toBeDisabled();
    await act(async () => created.resolve(chapter('04-chapter-4', 'Chapter 4')));
    expect(backend.callsOf('create_chapter')).toEqual([{ cmd: 'create_chapter', args: { projectPath: '/book', title: 'Chapter 4' } }]);
    expect(state().manifest?.spine.map((e) => e.file)).toEqual(['title', '01-a', '02-b', '03-c', '04-chapter-4']);
    expect(button).toBeEnabled();
    // The new chapter is not selected.
    expect(state().activeEntry).toBeNull();
  });

  it('a failed "Add Chapter" leaves the spine as it was and says why', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    openProject([chapter('01-a')]);
    fakeBackend({ create_chapter: () => Promise.reject('Failed to write chapter: denied') });
    render(<Sidebar />);
    await userEvent.click(screen.getByTitle('Add Chapter'));
    expect(errors).toHaveBeenCalledWith('Failed to create chapter:', 'Failed to write chapter: denied');
    expect(state().manifest?.spine).toEqual([chapter('01-a')]);
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to create chapter: Failed to write chapter: denied');
  });

  it('"New Blank Page" numbers within its section, reloads the spine and selects the page', async () => {
    openProject([front('title-page', 'Title Page'), chapter('01-a')]);
    const page = front('untitled-page-2', 'Untitled Page 2');
    const backend = fakeBackend({
      create_matter_page: () => page,
      open_project: () => manifestWith([front('title-page', 'Title Page'), page, chapter('01-a')]),
    });
    const onSelect = vi.fn();
    render(<Sidebar onSelect={onSelect} />);
    const frontHeader = screen.getByText('Front Matter').closest('section')!;
    await userEvent.click(within(frontHeader).getByTitle('Add page'));
    await userEvent.click(screen.getByText('New Blank Page'));
    expect(backend.callsOf('create_matter_page')[0].args).toEqual({
      projectPath: '/book',
      title: 'Untitled Page 2',
      entryType: 'front-matter',
    });
    expect(state().manifest?.spine.map((e) => e.file)).toEqual(['title-page', 'untitled-page-2', '01-a']);
    expect(onSelect).toHaveBeenCalledWith(page);
  });

  it('a failed blank page names its section in the console', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    openProject([chapter('01-a')]);
    fakeBackend({ create_matter_page: () => Promise.reject('nope') });
    render(<Sidebar />);
    const backHeader = screen.getByText('Back Matter').closest('section')!;
    await userEvent.click(within(backHeader).getByTitle('Add page'));
    await userEvent.click(screen.getByText('New Blank Page'));
    expect(errors).toHaveBeenCalledWith('Failed to create back-matter page:', 'nope');
  });

  it('rename sends the trimmed title and reloads; blanks send nothing; Escape cancels, asking first after typing', async () => {
    openProject([chapter('01-a', 'Old')]);
    const backend = fakeBackend({
      rename_spine_entry: () => null,
      open_project: () => manifestWith([chapter('01-a', 'New Title')]),
    });
    render(<Sidebar />);
    const renameVia = async () => {
      await userEvent.click(screen.getByTitle('More actions'));
      await userEvent.click(screen.getByText('Rename'));
      return screen.getByLabelText('Title');
    };

    let field = await renameVia();
    expect(field).toHaveFocus();
    await userEvent.clear(field);
    await userEvent.type(field, '   ');
    expect(screen.getByRole('button', { name: 'Rename' })).toBeDisabled();
    await userEvent.keyboard('{Enter}');
    expect(screen.queryByLabelText('Title')).not.toBeInTheDocument();

    // Escape untouched closes at once; after typing it asks, and discarding sends nothing.
    field = await renameVia();
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByLabelText('Title')).not.toBeInTheDocument();
    field = await renameVia();
    await userEvent.type(field, ' changed{Escape}');
    expect(screen.getByLabelText('Title')).toHaveValue('Old changed');
    await userEvent.click(screen.getByRole('button', { name: 'Discard' }));
    expect(screen.queryByLabelText('Title')).not.toBeInTheDocument();
    expect(backend.calls).toEqual([]);

    field = await renameVia();
    await userEvent.clear(field);
    await userEvent.type(field, '  New Title  {Enter}');
    expect(backend.calls.map((c) => c.cmd)).toEqual(['rename_spine_entry', 'open_project']);
    expect(backend.calls[0].args).toEqual({ projectPath: '/book', fileName: '01-a', newTitle: 'New Title' });
    expect(screen.getByText('New Title')).toBeInTheDocument();
  });

  it.each([
    ['the open entry, others remain: the first is selected', '01-a', [chapter('02-b')], '02-b'],
    ['the open entry, none remain: nothing is shown', '01-a', [], null],
    ['another entry: the open one stays', '02-b', [chapter('01-a')], '01-a'],
  ])('deleting %s', async (_name, file, remaining, expected) => {
    openProject([chapter('01-a', 'One'), chapter('02-b', 'Two')]);
    state().setActiveEntry(chapter('01-a', 'One'), { type: 'doc' });
    const backend = fakeBackend({
      delete_chapter: () => null,
      open_project: () => manifestWith(remaining),
    });
    const onSelect = vi.fn((e: SpineEntry) => state().setActiveEntry(e, { type: 'doc' }));
    render(<Sidebar onSelect={onSelect} />);
    const row = screen.getByTestId(`spine-row-${entryKey(chapter(file))}`);
    await userEvent.click(within(row).getByTitle('More actions'));
    await userEvent.click(screen.getByText('Delete'));
    const title = file === '01-a' ? 'One' : 'Two';
    expect(screen.getByText(`Delete "${title}"?`)).toBeInTheDocument();
    expect(screen.getByText('This will permanently remove the file and its contents. This cannot be undone.')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(backend.callsOf('delete_chapter')[0].args).toEqual({
      projectPath: '/book',
      fileName: file,
      entryType: 'chapter',
    });
    expect(state().activeEntry?.file ?? null).toBe(expected);
    expect(screen.queryByText(`Delete "${title}"?`)).not.toBeInTheDocument();
  });
});

describe('dialog failures', () => {
  it.each([
    ['Rename', 'rename_spine_entry', 'Failed to rename:'],
    ['Delete', 'delete_chapter', 'Failed to delete:'],
  ])('a failed %s is logged and shown in its dialog, which stays open', async (item, cmd, prefix) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    openProject([chapter('01-a', 'One')]);
    fakeBackend({ [cmd]: () => Promise.reject('Permission denied'), open_project: () => manifestWith([chapter('01-a', 'One')]) });
    render(<Sidebar />);
    await userEvent.click(screen.getByTitle('More actions'));
    await userEvent.click(screen.getByText(item));
    const dialog = screen.getByRole('dialog');
    if (item === 'Rename') await userEvent.type(within(dialog).getByLabelText('Title'), ' again');
    await userEvent.click(within(dialog).getByRole('button', { name: item }));
    expect(errors).toHaveBeenCalledWith(prefix, 'Permission denied');
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Permission denied');
    expect(within(dialog).getByRole('button', { name: item })).toBeEnabled();
    errors.mockRestore();
  });
});

describe('reorder', () => {
  const spine = [front('t'), chapter('01-a'), chapter('02-b'), back('z')];

  it('shows and stores the new order', async () => {
    openProject(spine);
    const backend = fakeBackend({ reorder_spine: () => null });
    await reorderSection('chapter', entryKey(chapter('02-b')), entryKey(chapter('01-a')));
    const expected = [front('t'), chapter('02-b'), chapter('01-a'), back('z')];
    expect(state().manifest?.spine).toEqual(expected);
    expect(backend.calls).toEqual([{ cmd: 'reorder_spine', args: { projectPath: '/book', spine: expected } }]);
  });

  it('a failed save puts the previous order back on screen', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    openProject(spine);
    const saving = deferred<null>();
    fakeBackend({ reorder_spine: () => saving.promise });
    const done = reorderSection('chapter', entryKey(chapter('02-b')), entryKey(chapter('01-a')));
    expect(state().manifest?.spine.map((e) => e.file)).toEqual(['t', '02-b', '01-a', 'z']);
    saving.reject('Failed to write manifest: read-only');
    await expect(done).rejects.toThrow('Failed to save spine order: Failed to write manifest: read-only');
    expect(errors).toHaveBeenCalledWith('Failed to save spine order:', 'Failed to write manifest: read-only');
    expect(state().manifest?.spine).toEqual(spine);
  });

  it('a drop on itself sends nothing', async () => {
    openProject(spine);
    const backend = fakeBackend({ reorder_spine: () => null });
    await reorderSection('chapter', entryKey(chapter('01-a')), entryKey(chapter('01-a')));
    expect(backend.calls).toEqual([]);
  });
});
