import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetAppStore, useAppStore } from '../store/appStore';
import type { ProjectManifest } from '../types';
import { connectFileDialog } from './coverFile';
import { COVER_NOT_SHOWN } from './CoverSection';
import { InspectorPanel } from './InspectorPanel';
import { deferred } from '../test/deferred';

const api = vi.hoisted(() => ({
  listExportThemes: vi.fn(),
  listTrimSizes: vi.fn(),
  getCoverImage: vi.fn(),
  setCoverImage: vi.fn(),
  removeCoverImage: vi.fn(),
  updateProjectMetadata: vi.fn(),
}));
vi.mock('../commands/client', () => ({ commands: api }));
const dialog = { open: vi.fn() };

const manifest: ProjectManifest = {
  version: '1',
  title: 'The Long Tide',
  subtitle: '',
  author: { name: 'Ana Lee', bio: 'bio' },
  language: '',
  isbn: '',
  publisher: '',
  series: null,
  spine: [
    { type: 'front-matter', file: 'title-page', title: 'Title Page' },
    { type: 'chapter', file: 'one', title: 'One' },
    { type: 'chapter', file: 'two', title: 'Two' },
  ],
  theme: 'Romance',
  trimSize: '',
  created: '',
  modified: '',
};

function setup(m: ProjectManifest = manifest) {
  useAppStore.getState().setProject('/books/tide', m);
  return render(<InspectorPanel />);
}

beforeEach(() => {
  resetAppStore();
  for (const fn of [...Object.values(api), dialog.open]) fn.mockReset();
  connectFileDialog(dialog.open);
  api.listExportThemes.mockResolvedValue([]);
  api.listTrimSizes.mockResolvedValue([
    { id: '5x8', label: '5" × 8"' },
    { id: '6x9', label: '6" × 9"' },
  ]);
  api.getCoverImage.mockResolvedValue(null);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('details', () => {
  it('shows the manifest, with "en" for a missing language', async () => {
    setup();
    const fields = screen.getAllByTitle('Click to edit').map((f) => f.textContent);
    expect(fields).toEqual(['TitleThe Long Tide', 'SubtitleOptional', 'AuthorAna Lee', 'PublisherOptional', 'ISBNOptional', 'Languageen']);
    await screen.findByRole('combobox', { name: 'Page Size (PDF)' });
  });

  it('saves a changed author name as authorName and merges the answer', async () => {
    setup();
    api.updateProjectMetadata.mockResolvedValue({ ...manifest, author: { name: 'A. Lee', bio: 'bio' }, modified: 'now' });
    await userEvent.click(screen.getAllByTitle('Click to edit')[2]);
    const input = screen.getByRole('textbox', { name: 'Author' });
    await userEvent.clear(input);
    await userEvent.type(input, 'A. Lee{Enter}');
    expect(api.updateProjectMetadata).toHaveBeenCalledWith({ projectPath: '/books/tide', authorName: 'A. Lee' });
    await waitFor(() => expect(useAppStore.getState().manifest!.modified).toBe('now'));
    expect(screen.getAllByTitle('Click to edit')[2]).toHaveTextContent('A. Lee');
  });

  it('Escape sends nothing and shows the old value', async () => {
    setup();
    await userEvent.click(screen.getAllByTitle('Click to edit')[0]);
    await userEvent.type(screen.getByRole('textbox', { name: 'Title' }), ' Returns{Escape}');
    expect(api.updateProjectMetadata).not.toHaveBeenCalled();
    expect(screen.getAllByTitle('Click to edit')[0]).toHaveTextContent('The Long Tide');
    expect(useAppStore.getState().manifest!.title).toBe('The Long Tide');
  });
});

describe('active section and statistics', () => {
  it('without counts shows only Total Words 0 and Chapters', () => {
    setup();
    const tiles = screen.getAllByTestId('stat-tile').map((t) => t.textContent);
    expect(tiles).toEqual(['0Total Words', '2Chapters']);
    expect(screen.queryByText('Chapter')).toBeNull();
  });

  it('shows the active section and its counts, grouped by the locale', () => {
    setup();
    act(() => {
      const s = useAppStore.getState();
      s.setActiveEntry(manifest.spine[0], { type: 'doc' });
      s.setWordCount('front-matter/title-page', { words: 12, characters: 70, paragraphs: 2 });
      s.setWordCount('chapter/one', { words: 12345, characters: 67890, paragraphs: 40 });
    });
    expect(screen.getByText('Title Page')).toBeInTheDocument();
    expect(screen.getByText('Front Matter')).toBeInTheDocument();
    const fmt = new Intl.NumberFormat();
    expect(screen.getAllByTestId('stat-tile').map((t) => t.textContent)).toEqual([
      '12Words',
      '70Characters',
      `${fmt.format(12357)}Total Words`,
      '2Chapters',
    ]);
  });
});

describe('theme and page size', () => {
  it.each<[string, string, string]>([
    ['Romance', 'classic', 'Classic'],
    ['  BookClub ', 'book-club', 'Book Club'],
    ['gothic', 'classic', 'Classic'],
    ['', 'classic', 'Classic'],
  ])('a manifest theme %j shows %s without saving', async (theme, id, label) => {
    setup({ ...manifest, theme });
    const select = screen.getByRole('combobox', { name: 'Export Theme' });
    expect(select).toHaveValue(id);
    expect(within(select).getByRole('option', { selected: true })).toHaveTextContent(label);
    await screen.findByRole('combobox', { name: 'Page Size (PDF)' });
    expect(api.updateProjectMetadata).not.toHaveBeenCalled();
  });

  it('takes theme labels from the catalogue but keeps its own descriptions', async () => {
    api.listExportThemes.mockResolvedValue([{ id: 'classic', label: 'Classic (Garamond)' }]);
    setup();
    expect(await screen.findByRole('option', { name: 'Classic (Garamond)' })).toBeInTheDocument();
    expect(screen.getByText('EB Garamond — traditional serif, centred bold headings')).toBeInTheDocument();
  });

  it('picking a theme shows it at once and saves it', async () => {
    setup();
    api.updateProjectMetadata.mockResolvedValue({ ...manifest, theme: 'modern' });
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Export Theme' }), 'modern');
    expect(api.updateProjectMetadata).toHaveBeenCalledWith({ projectPath: '/books/tide', theme: 'modern' });
    expect(screen.getByText('Inter — clean sans-serif, block paragraphs, ruled headings')).toBeInTheDocument();
  });

  it('a details, theme or page-size change that cannot be stored says so', async () => {
    setup();
    await screen.findByRole('combobox', { name: 'Page Size (PDF)' });
    api.updateProjectMetadata.mockRejectedValue('Failed to write project manifest: Permission denied');
    await userEvent.click(screen.getAllByTitle('Click to edit')[1]);
    await userEvent.type(screen.getByRole('textbox', { name: 'Subtitle' }), 'Waves{Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent('Not saved: Failed to write project manifest: Permission denied');
    expect(screen.getAllByTitle('Click to edit')[1]).toHaveTextContent('Waves');

    fireEvent.change(screen.getByRole('combobox', { name: 'Export Theme' }), { target: { value: 'modern' } });
    await waitFor(() => expect(screen.getAllByRole('alert')).toHaveLength(2));
    expect(screen.getByRole('combobox', { name: 'Export Theme' })).toHaveValue('classic');
  });

  it('"Theme default" sends the empty text', async () => {
    setup({ ...manifest, trimSize: '6x9' });
    const select = await screen.findByRole('combobox', { name: 'Page Size (PDF)' });
    expect(select).toHaveValue('6x9');
    api.updateProjectMetadata.mockResolvedValue({ ...manifest, trimSize: '' });
    await userEvent.selectOptions(select, '');
    expect(api.updateProjectMetadata).toHaveBeenCalledWith({ projectPath: '/books/tide', trimSize: '' });
    expect(screen.getByText('Applies to PDF export only. EPUB adapts to each device.')).toBeInTheDocument();
  });

  it('shows the page size the export prints, however the manifest writes it', async () => {
    api.listTrimSizes.mockResolvedValue([
      { id: 'pocket', label: 'Pocket (5" × 8")' },
      { id: 'us-trade', label: 'US Trade (6" × 9")' },
    ]);
    setup({ ...manifest, trimSize: 'US_Trade' });
    const select = await screen.findByRole('combobox', { name: 'Page Size (PDF)' });
    await waitFor(() => expect(select).toHaveValue('us-trade'));
    expect(within(select).getByRole('option', { selected: true })).toHaveTextContent('US Trade (6" × 9")');
  });

  it('hides the page size section when the sizes cannot be read', async () => {
    api.listTrimSizes.mockRejectedValue('no catalogue');
    setup();
    await waitFor(() => expect(api.listTrimSizes).toHaveBeenCalled());
    await act(async () => {});
    expect(screen.queryByRole('combobox', { name: 'Page Size (PDF)' })).toBeNull();
  });
});

describe('cover', () => {
  const png = 'data:image/png;base64,AAAA';

  it('adds a cover through the file dialog with the image filter', async () => {
    setup();
    await waitFor(() => expect(api.getCoverImage).toHaveBeenCalledWith('/books/tide'));
    dialog.open.mockResolvedValue('/home/ana/cover.png');
    const answer = deferred<{ dataUrl: string }>();
    api.setCoverImage.mockReturnValue(answer.promise);
    await userEvent.click(screen.getByRole('button', { name: /Add Cover Image/ }));
    expect(dialog.open).toHaveBeenCalledWith({
      title: 'Choose Cover Image',
      filters: [{ name: 'Images', extensions: ['jpg', 'jpeg', 'png', 'webp'] }],
      multiple: false,
    });
    const busy = await screen.findByRole('button', { name: /Loading\.\.\./ });
    expect(busy).toBeDisabled();
    expect(api.setCoverImage).toHaveBeenCalledWith('/books/tide', '/home/ana/cover.png');
    await act(async () => answer.resolve({ dataUrl: png }));
    expect(screen.getByRole('img', { name: 'Book cover' })).toHaveAttribute('src', png);
    expect(screen.getByText('Used in ePub export. JPG, PNG, or WebP.')).toBeInTheDocument();
  });

  it('a cancelled dialog changes nothing and never shows busy', async () => {
    setup();
    dialog.open.mockResolvedValue(null);
    await userEvent.click(screen.getByRole('button', { name: /Add Cover Image/ }));
    expect(api.setCoverImage).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: /Add Cover Image/ })).toBeEnabled();
  });

  it('shows the stored cover, replaces it and removes it', async () => {
    api.getCoverImage.mockResolvedValue({ dataUrl: png });
    setup();
    expect(await screen.findByRole('img', { name: 'Book cover' })).toHaveAttribute('src', png);
    dialog.open.mockResolvedValue('/home/ana/new.jpg');
    api.setCoverImage.mockResolvedValue({ dataUrl: 'data:image/jpeg;base64,BBBB' });
    await userEvent.click(screen.getByRole('button', { name: 'Replace cover' }));
    await waitFor(() => expect(screen.getByRole('img', { name: 'Book cover' })).toHaveAttribute('src', 'data:image/jpeg;base64,BBBB'));
    api.removeCoverImage.mockResolvedValue(null);
    await userEvent.click(screen.getByRole('button', { name: 'Remove cover' }));
    expect(api.removeCoverImage).toHaveBeenCalledWith('/books/tide');
    expect(await screen.findByRole('button', { name: /Add Cover Image/ })).toBeInTheDocument();
  });

  it('a cover file that does not draw shows the book, says so, and can be replaced', async () => {
    api.getCoverImage.mockResolvedValue({ dataUrl: png });
    setup();
    fireEvent.error(await screen.findByRole('img', { name: 'Book cover' }));
    expect(screen.queryByRole('img', { name: 'Book cover' })).toBeNull();
    expect(screen.getByTestId('cover-fallback')).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent(COVER_NOT_SHOWN);
    dialog.open.mockResolvedValue('/home/ana/new.jpg');
    api.setCoverImage.mockResolvedValue({ dataUrl: 'data:image/jpeg;base64,BBBB' });
    await userEvent.click(screen.getByRole('button', { name: 'Replace cover' }));
    expect(await screen.findByRole('img', { name: 'Book cover' })).toHaveAttribute('src', 'data:image/jpeg;base64,BBBB');
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('a failed cover change keeps the image, logs and tells the author', async () => {
    api.getCoverImage.mockResolvedValue({ dataUrl: png });
    setup();
    await screen.findByRole('img', { name: 'Book cover' });
    dialog.open.mockResolvedValue('/home/ana/broken.png');
    api.setCoverImage.mockRejectedValue('Unsupported image');
    fireEvent.click(screen.getByRole('button', { name: 'Replace cover' }));
    await waitFor(() => expect(console.error).toHaveBeenCalledWith('Failed to set cover image', 'Unsupported image'));
    expect(screen.getByRole('img', { name: 'Book cover' })).toHaveAttribute('src', png);
    expect(screen.getByRole('alert')).toHaveTextContent('Failed to set cover image: Unsupported image');
    api.removeCoverImage.mockRejectedValue('locked');
    fireEvent.click(screen.getByRole('button', { name: 'Remove cover' }));
    await waitFor(() => expect(console.error).toHaveBeenCalledWith('Failed to remove cover image', 'locked'));
    expect(screen.getByRole('img', { name: 'Book cover' })).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('Failed to remove cover image: locked');
  });
});
