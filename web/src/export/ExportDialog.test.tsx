import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { resetAppStore, useAppStore } from '../store/appStore';
import type { ExportFormat, ExportResult, ProjectManifest } from '../types';
import { ExportDialog } from './ExportDialog';
import { deferred } from '../test/deferred';

const api = vi.hoisted(() => ({
  getExportFormats: vi.fn(),
  exportEpub: vi.fn(),
  exportPdf: vi.fn(),
  showInFolder: vi.fn(),
}));
vi.mock('../commands/client', () => ({ commands: api }));

const manifest = {
  title: 'The Long Tide',
  author: { name: 'Ana Lee', bio: '' },
  theme: ' BookClub',
  spine: [
    { type: 'front-matter', file: 'title', title: 'Title' },
    { type: 'chapter', file: 'one', title: 'One' },
    { type: 'chapter', file: 'two', title: 'Two' },
    { type: 'chapter', file: 'three', title: 'Three' },
  ],
} as unknown as ProjectManifest;

const catalogue: ExportFormat[] = [
  { id: 'epub', name: 'EPUB', description: 'E-book', extension: 'epub', available: true },
  { id: 'pdf', name: 'PDF', description: 'Print', extension: 'pdf', available: true },
  { id: 'docx', name: 'Word', description: 'Manuscript', extension: 'docx', available: false },
];

const epubResult: ExportResult = {
  path: '/home/ana/.korvi/projects/the-long-tide/exports/the-long-tide.epub',
  format: 'epub',
  sizeBytes: 1536,
  chapterCount: 3,
  missingCharacters: [],
};

const exportButton = () => screen.getByRole('button', { name: /^Export/ });

async function open(formats: Promise<ExportFormat[]> = Promise.resolve(catalogue)) {
  api.getExportFormats.mockReturnValue(formats);
  const onClose = vi.fn();
  render(<ExportDialog onClose={onClose} />);
  return { onClose };
}

beforeEach(() => {
  resetAppStore();
  useAppStore.getState().setProject('/books/tide', manifest);
  for (const fn of Object.values(api)) fn.mockReset();
});

describe('ExportDialog', () => {
  it('summarises the book', async () => {
    await open();
    expect(screen.getByTestId('export-summary')).toHaveTextContent('The Long Tideby Ana Lee · 3 chapters · Theme: Book Club');
    await screen.findByRole('button', { name: /^EPUB/ });
  });

  it('shows no format and cannot export until the formats arrive', async () => {
    const formats = deferred<ExportFormat[]>();
    await open(formats.promise);
    expect(screen.queryByRole('button', { pressed: true })).toBeNull();
    expect(exportButton()).toBeDisabled();
    await act(async () => formats.resolve(catalogue));
    expect(screen.getByRole('button', { name: /^EPUB/, pressed: true })).toBeInTheDocument();
    expect(exportButton()).toHaveTextContent('Export EPUB');
    expect(exportButton()).toBeEnabled();
  });

  it('falls back to EPUB and PDF when the catalogue fails', async () => {
    await open(Promise.reject('no catalogue'));
    expect(await screen.findByRole('button', { name: /EPUB.*Standard ebook format/ })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: /PDF.*Print-ready PDF with trim sizes and margins/ })).toBeEnabled();
  });

  it('an unavailable format is marked and cannot be chosen', async () => {
    await open();
    const word = await screen.findByRole('button', { name: /Word/ });
    expect(word).toHaveTextContent('Soon');
    expect(word).toBeDisabled();
  });

  it('exports once while running, then reports size and file name', async () => {
    const { onClose } = await open();
    await userEvent.click(await screen.findByRole('button', { name: /^PDF/ }));
    expect(exportButton()).toHaveTextContent('Export PDF');
    const run = deferred<ExportResult>();
    api.exportPdf.mockReturnValue(run.promise);
    fireEvent.click(exportButton());
    fireEvent.click(exportButton());
    expect(api.exportPdf).toHaveBeenCalledTimes(1);
    expect(api.exportPdf).toHaveBeenCalledWith('/books/tide');
    expect(exportButton()).toHaveTextContent('Exporting...');
    expect(exportButton()).toBeDisabled();
    await act(async () =>
      run.resolve({ ...epubResult, format: 'pdf', path: 'C:\\Users\\ana\\book\\exports\\the-long-tide.pdf', sizeBytes: 1_048_576 }),
    );
    expect(screen.getByText('Export successful!')).toBeInTheDocument();
    expect(screen.getByText('3 chapters · 1.0 MB· the-long-tide.pdf')).toBeInTheDocument();
    expect(exportButton()).toBeEnabled();
    await userEvent.click(screen.getByRole('button', { name: 'Done' }));
    expect(onClose).toHaveBeenCalled();
  });

  it('names the characters no font has beside the success line', async () => {
    await open();
    await userEvent.click(await screen.findByRole('button', { name: /^PDF/ }));
    expect(screen.queryByTestId('export-missing-characters')).toBeNull();
    api.exportPdf.mockResolvedValue({
      ...epubResult,
      format: 'pdf',
      missingCharacters: [{ character: '\u{E000}', codePoint: 'U+E000', section: 'Two' }],
    });
    fireEvent.click(exportButton());
    expect(await screen.findByTestId('export-missing-characters')).toHaveTextContent(
      'No font has this character, so it prints as an empty box: \u{E000} (U+E000) in “Two”.',
    );
    expect(screen.getByText('Export successful!')).toBeInTheDocument();
  });

  it('shows the folder of the written file, and tells why when that fails', async () => {
    await open();
    api.exportEpub.mockResolvedValue(epubResult);
    await userEvent.click(await screen.findByRole('button', { name: 'Export EPUB' }));
    const shown = deferred<null>();
    api.showInFolder.mockReturnValue(shown.promise);
    const button = await screen.findByRole('button', { name: 'Show in Folder' });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(api.showInFolder).toHaveBeenCalledTimes(1);
    expect(api.showInFolder).toHaveBeenCalledWith(epubResult.path);
    await act(async () => shown.reject('File not found: x'));
    expect(screen.getByRole('alert')).toHaveTextContent('File not found: x');
    expect(screen.getByText('Export successful!')).toBeInTheDocument();
    expect(button).toBeEnabled();
  });

  it('a failed export shows the native error and stays usable', async () => {
    await open();
    api.exportEpub.mockResolvedValueOnce(epubResult);
    await userEvent.click(await screen.findByRole('button', { name: 'Export EPUB' }));
    api.exportEpub.mockRejectedValueOnce('Failed to read project manifest: missing field `title`');
    await userEvent.click(exportButton());
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('Export failed');
    expect(alert).toHaveTextContent('Failed to read project manifest: missing field `title`');
    expect(screen.queryByText('Export successful!')).toBeNull();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeInTheDocument();
    expect(exportButton()).toBeEnabled();
  });

  it('a format the page cannot run fails with its own text', async () => {
    const odd: ExportFormat[] = [...catalogue, { id: 'mobi', name: 'MOBI', description: '', extension: 'mobi', available: true }];
    await open(Promise.resolve(odd));
    await userEvent.click(await screen.findByRole('button', { name: /MOBI/ }));
    await userEvent.click(exportButton());
    expect(await screen.findByRole('alert')).toHaveTextContent('Export format "mobi" is not yet available');
  });

  it('does nothing without an open project', async () => {
    await open();
    await screen.findByRole('button', { name: 'Export EPUB' });
    act(() => useAppStore.setState({ projectPath: null }));
    await userEvent.click(exportButton());
    expect(api.exportEpub).not.toHaveBeenCalled();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('the backdrop does not close it', async () => {
    const { onClose } = await open();
    await userEvent.click(screen.getByRole('dialog').parentElement!);
    expect(onClose).not.toHaveBeenCalled();
    await waitFor(() => expect(api.getExportFormats).toHaveBeenCalledTimes(1));
  });
});
