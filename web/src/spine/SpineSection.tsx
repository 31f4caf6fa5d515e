// One collapsible section of the spine: header line, its action, its rows.
import type { KeyboardEvent, ReactNode } from 'react';
import { ChevronDown, ChevronRight, type LucideIcon } from 'lucide-react';

interface SpineSectionProps {
  label: string;
  icon: LucideIcon;
  expanded: boolean;
  onToggle: () => void;
  /** The section's add button or menu, at the right of the header. */
  action: ReactNode;
  children: ReactNode;
}

export function SpineSection({ label, icon: Icon, expanded, onToggle, action, children }: SpineSectionProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onToggle();
    }
  };
  const Chevron = expanded ? ChevronDown : ChevronRight;
  return (
    <section className="mb-2">
      <div
        role="button"
        tabIndex={0}
        aria-expanded={expanded}
        onClick={onToggle}
        onKeyDown={onKeyDown}
        className="flex cursor-pointer items-center gap-1.5 rounded px-2 py-1.5 text-xs font-semibold tracking-wide text-korvi-700 uppercase hover:bg-korvi-100"
      >
        <Chevron size={14} className="shrink-0 text-korvi-600" />
        <Icon size={14} className="shrink-0 text-korvi-600" />
        <span className="flex-1 truncate">{label}</span>
        {/* The action must not toggle the section. */}
        <div onClick={(e) => e.stopPropagation()} onKeyDown={(e) => e.stopPropagation()}>
          {action}
        </div>
      </div>
      {expanded && <div className="mt-0.5">{children}</div>}
    </section>
  );
}
