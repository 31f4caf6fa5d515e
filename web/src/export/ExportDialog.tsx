// Exports the open book as EPUB or PDF into the project's exports folder
// and reports the file that was written.
import { CircleAlert, CircleCheck, Download, FolderOpen, LoaderCircle } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { commands } from '../commands/client';
import { Dialog, DialogBody, DialogButton, DialogFooter, DialogHeader } from '../common/Dialog';
import { normalizeThemeId, titleCaseWords } from '../inspector/themes';
import { useAppStore } from '../store/appStore';
import type { ExportFormat, ExportResult } from '../types';
import { canExport, errorText, FALLBACK_FORMATS, missingCharactersText, resultSummary, runExport } from './exportModel';

type Status = 'idle' | 'exporting' | 'success' | 'error';

export interface ExportDialogProps {
  onClose: () => void;
}

export function ExportDialog({ onClose }: ExportDialogProps) {
  const manifest = useAppStore((s) => s.manifest);
  const [formats, setFormats] = useState<ExportFormat[]>([]);
  const [selected, setSelected] = useState('epub');
  const [status, setStatus] = useState<Status>('idle');
  const [result, setResult] = useState<ExportResult | null>(null);
  const [error, setError] = useState('');
  const [showing, setShowing] = useState(false);
  const [showError, setShowError] = useState('');
  // A second click can come before the disabled button is drawn.
  const running = useRef(false);

  useEffect(() => {
    let live = true;
    commands
      .getExportFormats()
      .then((answered) => {
        if (live) setFormats(Array.isArray(answered) ? answered : [...FALLBACK_FORMATS]);
      })
      .catch(() => {
        if (live) setFormats([...FALLBACK_FORMATS]);
      });
    return () => {
      live = false;
    };
  }, []);

  const selectedFormat = formats.find((f) => f.id === selected);
  const exporting = status === 'exporting';

  const start = async () => {
    const projectPath = useAppStore.getState().projectPath;
    if (!projectPath || running.current) return;
    running.current = true;
    setStatus('exporting');
    setError('');
    setResult(null);
    try {
      setResult(await runExport(commands, selected, projectPath));
      setStatus('success');
    } catch (failure) {
      setError(errorText(failure));
      setStatus('error');
    } finally {
      running.current = false;
    }
  };

  const chapters = manifest ? manifest.spine.filter((e) => e.type === 'chapter').length : 0;
  const themeName = titleCaseWords(normalizeThemeId(manifest?.theme));

  return (
    <Dialog label="Export Book" onClose={onClose} className="w-full max-w-[32rem]">
      <DialogHeader title="Export Book" icon={Download} onClose={onClose} />

      <DialogBody className="space-y-4 px-5 py-4">
        <div className="rounded-md bg-korvi-50 px-3 py-2.5" data-testid="export-summary">
          {/* A very long title or name wraps anywhere and is cut after a
                few lines, so the dialog keeps its width and its buttons. */}
          <div
            className="line-clamp-3 font-serif text-base font-semibold [overflow-wrap:anywhere] text-korvi-900"
            title={manifest?.title ?? ''}
          >
            {manifest?.title ?? ''}
          </div>
          <div className="line-clamp-2 text-xs [overflow-wrap:anywhere] text-korvi-600">
            {`by ${manifest?.author?.name ?? ''} · ${chapters} chapters · Theme: ${themeName}`}
          </div>
        </div>

        <div>
          <div className="mb-2 text-xs font-medium text-korvi-700">Export Format</div>
          <div className="grid grid-cols-2 gap-2">
            {formats.map((format) => (
              <button
                key={format.id}
                type="button"
                aria-pressed={format.id === selected}
                disabled={!format.available}
                onClick={() => setSelected(format.id)}
                className={`rounded-md border-2 px-3 py-2.5 text-left ${
                  format.id === selected ? 'border-korvi-800' : 'border-korvi-200 hover:border-korvi-400'
                } disabled:cursor-not-allowed disabled:opacity-50`}
              >
                <div className="flex items-center gap-1.5 text-sm font-semibold text-korvi-900">
                  {format.name}
                  {!format.available && (
                    <span className="rounded bg-korvi-100 px-1.5 py-0.5 text-[10px] font-medium text-korvi-600">Soon</span>
                  )}
                </div>
                <div className="mt-0.5 text-xs text-korvi-500">{format.description}</div>
              </button>
            ))}
          </div>
        </div>

        {status === 'success' && result && (
          <div
            className="flex gap-2 rounded-md border border-emerald-200 bg-emerald-50 px-3 py-2.5"
            role="status"
            data-testid="export-result"
          >
            <CircleCheck className="mt-0.5 h-4 w-4 shrink-0 text-emerald-600" aria-hidden="true" />
            <div className="min-w-0 flex-1">
              <div className="text-sm font-medium text-emerald-800">Export successful!</div>
              <div className="break-all text-xs text-emerald-700">{resultSummary(result)}</div>
              {missingCharactersText(result) && (
                <div className="mt-1.5 text-xs [overflow-wrap:anywhere] text-amber-800" data-testid="export-missing-characters">
                  {missingCharactersText(result)}
                </div>
              )}
              <button
                type="button"
                disabled={showing}
                onClick={() => {
                  setShowing(true);
                  setShowError('');
                  commands
                    .showInFolder(result.path)
                    .catch((failure: unknown) => {
                      // The file is written either way; the author learns
                      // why the folder did not open.
                      setShowError(errorText(failure));
                    })
                    .finally(() => setShowing(false));
                }}
                className="mt-2 flex items-center gap-1.5 rounded-md border border-emerald-300 bg-white px-2.5 py-1 text-xs text-emerald-800 hover:bg-emerald-100 disabled:opacity-50"
              >
                <FolderOpen className="h-3.5 w-3.5" aria-hidden="true" />
                Show in Folder
              </button>
              {showError && (
                <div role="alert" className="mt-1.5 text-xs [overflow-wrap:anywhere] text-red-700">
                  {showError}
                </div>
              )}
            </div>
          </div>
        )}

        {status === 'error' && (
          <div className="flex gap-2 rounded-md border border-red-200 bg-red-50 px-3 py-2.5" role="alert">
            <CircleAlert className="mt-0.5 h-4 w-4 shrink-0 text-red-600" aria-hidden="true" />
            <div className="min-w-0">
              <div className="text-sm font-medium text-red-800">Export failed</div>
              <div className="whitespace-pre-wrap break-words text-xs text-red-700">{error}</div>
            </div>
          </div>
        )}
      </DialogBody>

      <DialogFooter>
        <DialogButton onClick={onClose}>{status === 'success' ? 'Done' : 'Cancel'}</DialogButton>
        <DialogButton tone="primary" disabled={!canExport(formats, selected, exporting)} onClick={() => void start()}>
          {exporting ? (
            <>
              <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden="true" />
              Exporting...
            </>
          ) : (
            <>
              <Download className="h-4 w-4" aria-hidden="true" />
              {`Export ${selectedFormat?.name ?? ''}`.trimEnd()}
            </>
          )}
        </DialogButton>
      </DialogFooter>
    </Dialog>
  );
}
