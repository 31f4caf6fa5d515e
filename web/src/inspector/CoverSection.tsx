// The inspector's cover: shows the project's cover image and lets the
// author add, replace or remove it.
import { BookOpen, Image, ImagePlus, Trash2, type LucideIcon } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { commands } from '../commands/client';
import { errorText } from '../common/errorText';
import { chooseCover, loadCover, removeCover } from './coverActions';
import { chooseCoverFile } from './coverFile';
import { SectionHeading } from './SectionHeading';

export const COVER_NOT_SHOWN = 'The cover image cannot be shown: its file is not a picture this program can read. Replace or remove it.';

export function CoverSection({ projectPath }: { projectPath: string | null }) {
  const [dataUrl, setDataUrl] = useState('');
  // The stored cover file is no picture that can be drawn.
  const [broken, setBroken] = useState(false);
  const [busy, setBusy] = useState(false);
  const [removing, setRemoving] = useState(false);
  const [error, setError] = useState('');
  // The project an answer belongs to: answers for another are dropped.
  const current = useRef(projectPath);
  current.current = projectPath;

  useEffect(() => {
    setDataUrl('');
    setBroken(false);
    setError('');
    if (!projectPath) return;
    let live = true;
    loadCover(commands, projectPath)
      .then((url) => {
        if (live) setDataUrl(url);
      })
      .catch(() => {
        // No cover is shown.
      });
    return () => {
      live = false;
    };
  }, [projectPath]);

  const choose = async () => {
    const path = projectPath;
    if (!path || busy) return;
    setError('');
    try {
      const url = await chooseCover(commands, path, chooseCoverFile, () => setBusy(true));
      if (url !== null && current.current === path) {
        setDataUrl(url);
        setBroken(false);
      }
    } catch (failure) {
      if (current.current === path) setError(`Failed to set cover image: ${errorText(failure)}`);
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    const path = projectPath;
    if (!path || removing) return;
    setRemoving(true);
    setError('');
    try {
      await removeCover(commands, path);
      if (current.current === path) setDataUrl('');
    } catch (failure) {
      if (current.current === path) setError(`Failed to remove cover image: ${errorText(failure)}`);
    } finally {
      setRemoving(false);
    }
  };

  return (
    <section>
      <SectionHeading icon={Image} title="Cover" />
      {dataUrl ? (
        <div className="group relative overflow-hidden rounded-md border border-korvi-200">
          {broken ? (
            <div className="flex aspect-[2/3] max-h-[280px] w-full items-center justify-center bg-korvi-100" data-testid="cover-fallback">
              <BookOpen size={40} className="text-korvi-300" aria-hidden="true" />
            </div>
          ) : (
            <img src={dataUrl} alt="Book cover" onError={() => setBroken(true)} className="max-h-[280px] w-full object-contain" />
          )}
          {/* Over a cover that cannot be shown the buttons stay in sight:
              replacing or removing it is what the author has to do. */}
          <div
            className={`absolute inset-0 flex justify-center gap-3 transition ${
              broken
                ? 'items-end pb-4'
                : 'items-center bg-black/0 opacity-0 group-hover:bg-black/40 group-hover:opacity-100 group-focus-within:bg-black/40 group-focus-within:opacity-100'
            }`}
          >
            <CoverAction title="Replace cover" icon={ImagePlus} tone="text-korvi-800" disabled={busy} onClick={() => void choose()} />
            <CoverAction title="Remove cover" icon={Trash2} tone="text-red-600" disabled={removing} onClick={() => void remove()} />
          </div>
        </div>
      ) : (
        <button
          type="button"
          disabled={busy}
          onClick={() => void choose()}
          className="flex w-full flex-col items-center justify-center gap-1.5 rounded-md border-2 border-dashed border-korvi-200 py-6 text-xs text-korvi-500 hover:border-korvi-400 hover:text-korvi-700 disabled:cursor-wait disabled:opacity-60"
        >
          <ImagePlus className="h-5 w-5" aria-hidden="true" />
          {busy ? 'Loading...' : 'Add Cover Image'}
        </button>
      )}
      {dataUrl && broken && (
        <p role="alert" className="mt-1.5 text-[11px] text-red-700">
          {COVER_NOT_SHOWN}
        </p>
      )}
      {error && (
        <p role="alert" className="mt-1.5 text-[11px] [overflow-wrap:anywhere] text-red-700">
          {error}
        </p>
      )}
      <p className="mt-1.5 text-[11px] text-korvi-400">Used in ePub export. JPG, PNG, or WebP.</p>
    </section>
  );
}

interface CoverActionProps {
  title: string;
  icon: LucideIcon;
  /** Text colour class of the icon. */
  tone: string;
  disabled: boolean;
  onClick: () => void;
}

/** A round button laid over the cover picture. */
function CoverAction({ title, icon: Icon, tone, disabled, onClick }: CoverActionProps) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      disabled={disabled}
      onClick={onClick}
      className={`rounded-full bg-white/90 p-2 shadow-sm ${tone} hover:bg-white disabled:opacity-50`}
    >
      <Icon className="h-4 w-4" aria-hidden="true" />
    </button>
  );
}
