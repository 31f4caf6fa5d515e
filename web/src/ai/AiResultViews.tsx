// The views the story bible and timeline cards give their result instead
// of the result box: importing the extracted entries, opening the story
// bible, and the visual timeline.
import { BookMarked, Check, Download, Eye } from 'lucide-react';
import type { BibleDraftResult } from '../types';
import { CardButton } from './AiToolCard';

interface BibleProps {
  extraction: BibleDraftResult | null;
  imported: number | null;
  importing: boolean;
  /** The card has a result (fresh or saved) and is not running. */
  done: boolean;
  onImport: () => void;
  onShowBible: () => void;
}

export function BibleViews({ extraction, imported, importing, done, onImport, onShowBible }: BibleProps) {
  const total = extraction ? Number(extraction.entityCount) || 0 : 0;
  return (
    <>
      {extraction && total > 0 && imported === null && (
        <button
          type="button"
          onClick={onImport}
          disabled={importing}
          className="flex w-full items-center justify-center gap-1.5 rounded-md bg-emerald-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-emerald-700 disabled:cursor-not-allowed disabled:opacity-50"
        >
          <Download className="h-4 w-4" aria-hidden="true" />
          Import {total} Entries to Story Bible
        </button>
      )}
      {imported !== null && (
        <p className="flex items-start gap-1.5 rounded-md bg-emerald-50 px-2.5 py-2 text-xs text-emerald-800" role="status">
          <Check className="mt-0.5 h-3.5 w-3.5 shrink-0" aria-hidden="true" />
          <span>
            Imported {imported} new {imported === 1 ? 'entry' : 'entries'} to your Story Bible.
            {imported < total && <span className="text-emerald-600"> ({total - imported} already existed)</span>}
          </span>
        </p>
      )}
      {done && (
        <CardButton icon={BookMarked} onClick={onShowBible}>
          View Story Bible
        </CardButton>
      )}
    </>
  );
}

export function TimelineView({ count, onOpen }: { count: number; onOpen: () => void }) {
  return (
    <CardButton icon={Eye} onClick={onOpen}>
      {`View Visual Timeline (${count} events)`}
    </CardButton>
  );
}
