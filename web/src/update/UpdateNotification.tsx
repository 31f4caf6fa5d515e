// The notice of a new version, loaded lazily and shown above both screens so
// it keeps its state while the author moves between them. One check, five
// seconds after it is first shown; nothing is shown until an update exists.
import { Loader2, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { errorText } from '../common/errorText';
import { relaunch } from '../shell/process';
import { check, downloadAndInstall, type DownloadEvent, type UpdateInfo } from '../shell/updater';
import { percentOf, sizeLine } from './updateProgress';

export const CHECK_DELAY_MS = 5_000;

type Status = 'none' | 'checking' | 'available' | 'downloading' | 'ready' | 'error';

// The card's heading says "Update failed": the line under it gives the reason
// alone, also when the updater's text begins with the same words.
function failureReason(text: string): string {
  const reason = text.replace(/^Update failed:\s*/, '');
  return reason.charAt(0).toUpperCase() + reason.slice(1);
}

function CloseButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      aria-label="Dismiss"
      onClick={onClick}
      className="rounded p-0.5 text-korvi-400 hover:bg-korvi-100 hover:text-korvi-700"
    >
      <X className="h-4 w-4" aria-hidden />
    </button>
  );
}

export default function UpdateNotification() {
  const [status, setStatus] = useState<Status>('none');
  const update = useRef<UpdateInfo | null>(null);
  const [version, setVersion] = useState('');
  const [notes, setNotes] = useState('');
  const [downloaded, setDownloaded] = useState(0);
  const [total, setTotal] = useState(0);
  const [dismissed, setDismissed] = useState(false);
  const [error, setError] = useState('');

  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => {
      setStatus('checking');
      check().then(
        (found) => {
          if (!live) return;
          if (found) {
            update.current = found;
            setVersion(found.version);
            setNotes(found.body ?? '');
            setStatus('available');
          } else {
            setStatus('none');
          }
        },
        (e: unknown) => {
          console.warn('Update check failed:', e);
          if (live) setStatus('none');
        },
      );
    }, CHECK_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, []);

  const install = async () => {
    const held = update.current;
    if (!held) return;
    setStatus('downloading');
    setDownloaded(0);
    setTotal(0);
    try {
      await downloadAndInstall(held.rid, (event: DownloadEvent) => {
        if (event.event === 'Started') setTotal(event.data.contentLength ?? 0);
        else if (event.event === 'Progress') setDownloaded((n) => n + event.data.chunkLength);
      });
      setStatus('ready');
    } catch (e) {
      console.error('Update download failed:', e);
      setError(failureReason(errorText(e)));
      setStatus('error');
    }
  };

  if (dismissed || status === 'none' || status === 'checking') return null;
  const percent = percentOf(downloaded, total);

  return (
    <div
      role="status"
      data-testid="update-card"
      className="fixed right-4 bottom-4 z-[100] w-full max-w-sm overflow-hidden rounded-lg border border-korvi-200 bg-white text-sm shadow-lg"
    >
      {status === 'downloading' && (
        <div className="h-1 w-full bg-korvi-100">
          <div data-testid="update-progress" className="h-full bg-korvi-700 transition-all" style={{ width: `${percent}%` }} />
        </div>
      )}
      <div className="p-4">
        {status === 'available' && (
          <>
            <div className="flex items-start justify-between gap-2">
              <p className="font-medium text-korvi-900">Update available: v{version}</p>
              <CloseButton onClick={() => setDismissed(true)} />
            </div>
            {notes !== '' && <p className="mt-1 line-clamp-2 text-korvi-600">{notes}</p>}
            <div className="mt-3 flex gap-2">
              <button
                type="button"
                onClick={() => void install()}
                className="rounded bg-korvi-800 px-3 py-1.5 font-medium text-korvi-50 hover:bg-korvi-900"
              >
                Download & install
              </button>
              <button type="button" onClick={() => setDismissed(true)} className="rounded px-3 py-1.5 text-korvi-700 hover:bg-korvi-100">
                Later
              </button>
            </div>
          </>
        )}
        {status === 'downloading' && (
          <div className="flex items-start gap-2">
            <Loader2 className="mt-0.5 h-4 w-4 animate-spin text-korvi-600" aria-hidden />
            <div>
              <p className="text-korvi-900">Downloading v{version}...</p>
              {total > 0 && <p className="text-korvi-500">{sizeLine(downloaded, total)}</p>}
            </div>
          </div>
        )}
        {status === 'ready' && (
          <>
            <p className="text-korvi-900">v{version} ready — restart to apply.</p>
            <button
              type="button"
              onClick={() => void relaunch()}
              className="mt-3 rounded bg-korvi-800 px-3 py-1.5 font-medium text-korvi-50 hover:bg-korvi-900"
            >
              Restart now
            </button>
          </>
        )}
        {status === 'error' && (
          <>
            <div className="flex items-start justify-between gap-2">
              <p className="font-medium text-red-600">Update failed</p>
              <CloseButton onClick={() => setDismissed(true)} />
            </div>
            <p className="mt-1 line-clamp-2 text-korvi-600">{error}</p>
            {/* The update the check found is still held: only the download
                and installation run again. */}
            <button
              type="button"
              onClick={() => void install()}
              className="mt-3 rounded bg-korvi-800 px-3 py-1.5 font-medium text-korvi-50 hover:bg-korvi-900"
            >
              Try again
            </button>
          </>
        )}
      </div>
    </div>
  );
}
