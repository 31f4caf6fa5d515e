// The one progress box of the panel: the last step any whole-book run reported.
import { LoaderCircle } from 'lucide-react';
import type { AiProgress } from '../types';

export function AiProgressBox({ progress }: { progress: AiProgress }) {
  const share = progress.total > 0 ? Math.min(100, Math.max(0, (progress.step / progress.total) * 100)) : 0;
  return (
    <div className="rounded-md border border-blue-200 bg-blue-50 p-2.5 text-xs text-blue-900" data-testid="ai-progress" role="status">
      <p className="flex items-center gap-1.5">
        <LoaderCircle className="h-3.5 w-3.5 shrink-0 animate-spin" aria-hidden="true" />
        <span className="min-w-0 [overflow-wrap:anywhere]">{progress.message}</span>
      </p>
      <div className="mt-2 h-1.5 overflow-hidden rounded-full bg-blue-100">
        <div className="h-full rounded-full bg-blue-500" style={{ width: `${share}%` }} />
      </div>
      <p className="mt-1 text-right text-[11px] text-blue-700">
        Step {progress.step} of {progress.total}
      </p>
    </div>
  );
}
