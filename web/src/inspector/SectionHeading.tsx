// The small upper-case heading of each inspector section.
import type { LucideIcon } from 'lucide-react';

export function SectionHeading({ icon: Icon, title }: { icon: LucideIcon; title: string }) {
  return (
    <h3 className="mb-2 flex items-center gap-1.5 text-[11px] font-semibold uppercase tracking-wider text-korvi-500">
      <Icon className="h-3.5 w-3.5" aria-hidden="true" />
      {title}
    </h3>
  );
}
