// The export dialog's formats, the texts of its result, and which native
// export a format runs.
import type { CommandClient } from '../commands/client';
import type { ExportFormat, ExportResult } from '../types';

/** Shown when the native catalogue cannot be read. */
export const FALLBACK_FORMATS: readonly ExportFormat[] = [
  {
    id: 'epub',
    name: 'EPUB',
    description: 'Standard ebook format, compatible with most e-readers',
    extension: 'epub',
    available: true,
  },
  {
    id: 'pdf',
    name: 'PDF',
    description: 'Print-ready PDF with trim sizes and margins',
    extension: 'pdf',
    available: true,
  },
];

/** 1023 B, 1.5 KB, 1024.0 KB (below one MiB), 1.0 MB. */
export function formatFileSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

/** The last part of a path written with either kind of slash. */
export function exportFileName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

/** The result line: "12 chapters · 1.5 KB· book.epub". */
export function resultSummary(result: ExportResult): string {
  return `${result.chapterCount} chapters · ${formatFileSize(result.sizeBytes)}· ${exportFileName(result.path)}`;
}

/** Names the characters of a printed book that no font has, each with the
 *  section it is first in ("… ͸ (U+0378) in “One”."); empty when every
 *  character printed. */
export function missingCharactersText(result: ExportResult): string {
  const missing = result.missingCharacters ?? [];
  if (missing.length === 0) return '';
  const named = missing.map((m) => `${m.character} (${m.codePoint}) ${m.section === '' ? 'on the title page' : `in “${m.section}”`}`);
  return `No font has ${missing.length === 1 ? 'this character' : 'these characters'}, so ${
    missing.length === 1 ? 'it prints as an empty box' : 'they print as empty boxes'
  }: ${named.join('; ')}.`;
}

/** Whether the selected format can be exported now. */
export function canExport(formats: readonly ExportFormat[], selected: string, exporting: boolean): boolean {
  if (exporting) return false;
  return formats.some((f) => f.id === selected && f.available);
}

type ExportCommands = Pick<CommandClient, 'exportEpub' | 'exportPdf'>;

/** Runs the export of a format id; any other id fails with its own text. */
export function runExport(commands: ExportCommands, formatId: string, projectPath: string): Promise<ExportResult> {
  if (formatId === 'epub') return commands.exportEpub(projectPath);
  if (formatId === 'pdf') return commands.exportPdf(projectPath);
  return Promise.reject(new Error(`Export format "${formatId}" is not yet available`));
}

export { errorText } from '../common/errorText';
