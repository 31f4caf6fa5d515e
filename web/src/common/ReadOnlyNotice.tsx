// The short notice above stored content that can only be shown read-only
// (a section, a snippet or a note body holding what its editor does not
// know): what is shown there is kept as stored.
import { TriangleAlert } from 'lucide-react';
import type { ReactNode } from 'react';

export function ReadOnlyNotice({ children, className = '' }: { children: ReactNode; className?: string }) {
  return (
    <p
      role="status"
      className={`flex items-start gap-2 rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900 ${className}`}
    >
      <TriangleAlert className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
      {children}
    </p>
  );
}
