import type { ExportFormat } from '../types';
import {
  canExport,
  errorText,
  exportFileName,
  FALLBACK_FORMATS,
  formatFileSize,
  missingCharactersText,
  resultSummary,
  runExport,
} from './exportModel';

describe('formatFileSize', () => {
  it.each<[number, string]>([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1100, '1.1 KB'],
    [1_048_575, '1024.0 KB'],
    [1_048_576, '1.0 MB'],
    [5_347_737, '5.1 MB'],
  ])('%i bytes read %s', (bytes, expected) => {
    expect(formatFileSize(bytes)).toBe(expected);
  });
});

describe('exportFileName', () => {
  it.each<[string, string]>([
    ['/home/ana/.korvi/projects/book/exports/my-book.epub', 'my-book.epub'],
    ['C:\\Users\\ana\\book\\exports\\my-book.pdf', 'my-book.pdf'],
    ['C:\\Users/ana\\mixed/my-book.pdf', 'my-book.pdf'],
    ['plain.epub', 'plain.epub'],
  ])('%s', (path, expected) => {
    expect(exportFileName(path)).toBe(expected);
  });

  it('builds the result line', () => {
    expect(resultSummary({ path: '/x/exports/book.epub', format: 'epub', sizeBytes: 1536, chapterCount: 12, missingCharacters: [] })).toBe(
      '12 chapters · 1.5 KB· book.epub',
    );
  });
});

describe('missingCharactersText', () => {
  const pdf = { path: '/x/book.pdf', format: 'pdf', sizeBytes: 1, chapterCount: 1 };
  it('names every character with its section, or says nothing', () => {
    expect(missingCharactersText({ ...pdf, missingCharacters: [] })).toBe('');
    expect(missingCharactersText({ ...pdf, missingCharacters: [{ character: '\u{E000}', codePoint: 'U+E000', section: 'One' }] })).toBe(
      'No font has this character, so it prints as an empty box: \u{E000} (U+E000) in “One”.',
    );
    expect(
      missingCharactersText({
        ...pdf,
        missingCharacters: [
          { character: '\u0378', codePoint: 'U+0378', section: '' },
          { character: '\u{E000}', codePoint: 'U+E000', section: 'Two' },
        ],
      }),
    ).toBe('No font has these characters, so they print as empty boxes: \u0378 (U+0378) on the title page; \u{E000} (U+E000) in “Two”.');
  });
});

describe('canExport', () => {
  const soon: ExportFormat = { id: 'docx', name: 'Word', description: '', extension: 'docx', available: false };
  it.each<[string, readonly ExportFormat[], string, boolean, boolean]>([
    ['before formats arrive', [], 'epub', false, false],
    ['a listed available format', FALLBACK_FORMATS, 'epub', false, true],
    ['while exporting', FALLBACK_FORMATS, 'pdf', true, false],
    ['an unavailable format', [...FALLBACK_FORMATS, soon], 'docx', false, false],
    ['an id not among the formats', FALLBACK_FORMATS, 'mobi', false, false],
  ])('%s', (_name, formats, selected, exporting, expected) => {
    expect(canExport(formats, selected, exporting)).toBe(expected);
  });
});

describe('runExport', () => {
  const result = { path: '/p/exports/b.epub', format: 'epub' as const, sizeBytes: 10, chapterCount: 1 };

  it.each<[string, 'exportEpub' | 'exportPdf']>([
    ['epub', 'exportEpub'],
    ['pdf', 'exportPdf'],
  ])('%s runs %s with the project path only', async (id, command) => {
    const commands = { exportEpub: vi.fn().mockResolvedValue(result), exportPdf: vi.fn().mockResolvedValue(result) };
    await expect(runExport(commands, id, '/p')).resolves.toBe(result);
    expect(commands[command]).toHaveBeenCalledWith('/p');
    expect(commands[command].mock.calls[0]).toHaveLength(1);
  });

  it('another id fails with its own text and calls nothing', async () => {
    const commands = { exportEpub: vi.fn(), exportPdf: vi.fn() };
    const failure = await runExport(commands, 'docx', '/p').catch(errorText);
    expect(failure).toBe('Export format "docx" is not yet available');
    expect(commands.exportEpub).not.toHaveBeenCalled();
    expect(commands.exportPdf).not.toHaveBeenCalled();
  });

  it.each<[unknown, string]>([
    [new Error('boom'), 'boom'],
    ['Failed to read project manifest: gone', 'Failed to read project manifest: gone'],
    [42, '42'],
  ])('error text of %j', (error, expected) => {
    expect(errorText(error)).toBe(expected);
  });
});
