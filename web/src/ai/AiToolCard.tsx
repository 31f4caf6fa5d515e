// The parts of one tool card: the collapsible box, its run button and the
// cost estimate shown before a whole-book run.
import { ChevronDown, ChevronRight, DollarSign, LoaderCircle, Sparkles, TriangleAlert, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import type { CostEstimate } from '../types';
import { asText } from './resultFormat';

interface CardProps {
  id: string;
  icon: LucideIcon;
  label: string;
  description: string;
  expanded: boolean;
  hasResult: boolean;
  onToggle: () => void;
  children: ReactNode;
}

export function AiToolCard({ id, icon: Icon, label, description, expanded, hasResult, onToggle, children }: CardProps) {
  const Chevron = expanded ? ChevronDown : ChevronRight;
  return (
    <section className="rounded-md border border-korvi-200 bg-white" data-testid={`ai-card-${id}`}>
      <button
        type="button"
        aria-expanded={expanded}
        onClick={onToggle}
        className="flex w-full items-center gap-2 px-3 py-2 text-left hover:bg-korvi-50"
      >
        <Chevron className="h-3.5 w-3.5 shrink-0 text-korvi-500" aria-hidden="true" />
        <Icon className="h-4 w-4 shrink-0 text-indigo-600" aria-hidden="true" />
        <span className="min-w-0 flex-1">
          <span className="block text-sm font-medium text-korvi-900">{label}</span>
          {!expanded && <span className="block truncate text-[11px] text-korvi-600">{description}</span>}
        </span>
        {!expanded && hasResult && (
          <span title="Result saved" aria-label="Result saved" className="h-2 w-2 shrink-0 rounded-full bg-emerald-500" />
        )}
      </button>
      {expanded && <div className="space-y-2 border-t border-korvi-100 px-3 py-3">{children}</div>}
    </section>
  );
}

export function RunButton({
  label = 'Generate',
  loading,
  disabled,
  onRun,
}: {
  label?: string;
  loading: boolean;
  disabled: boolean;
  onRun: () => void;
}) {
  return (
    <button
      type="button"
      onClick={onRun}
      disabled={disabled || loading}
      className="flex w-full items-center justify-center gap-1.5 rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-50"
    >
      {loading ? (
        <>
          <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden="true" />
          Processing...
        </>
      ) : (
        <>
          <Sparkles className="h-4 w-4" aria-hidden="true" />
          {label}
        </>
      )}
    </button>
  );
}

const grouped = (n: unknown) => (typeof n === 'number' && Number.isFinite(n) ? n.toLocaleString() : asText(n));

export function CostEstimateCard({ estimate, digestNote }: { estimate: CostEstimate; digestNote: string | null }) {
  const calls = typeof estimate.llmCalls === 'number' ? estimate.llmCalls : Number(estimate.llmCalls);
  return (
    <div className="rounded-md border border-emerald-200 bg-emerald-50 p-2.5 text-xs text-emerald-900" data-testid="ai-estimate">
      <p className="flex items-center gap-1 font-medium">
        <DollarSign className="h-3.5 w-3.5 shrink-0" aria-hidden="true" />
        Estimated cost: {asText(estimate.costDisplay)}
      </p>
      <p className="mt-1 text-emerald-800">{asText(estimate.explanation)}</p>
      <p className="mt-1 text-emerald-700">
        ~{grouped(estimate.inputTokens)} input tokens · {grouped(estimate.llmCalls)} API call{calls > 1 ? 's' : ''}
      </p>
      {estimate.needsDigest === true && digestNote && (
        <p className="mt-1 flex items-start gap-1 text-amber-700">
          <TriangleAlert className="mt-0.5 h-3 w-3 shrink-0" aria-hidden="true" />
          {digestNote}
        </p>
      )}
    </div>
  );
}

/** A secondary full-width button of a card (views of a card's result). */
export function CardButton({ icon: Icon, onClick, children }: { icon: LucideIcon; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="flex w-full items-center justify-center gap-1.5 rounded-md border border-korvi-200 px-3 py-1.5 text-sm text-korvi-800 hover:bg-korvi-50"
    >
      <Icon className="h-4 w-4" aria-hidden="true" />
      {children}
    </button>
  );
}

export function CardWarning({ children }: { children: ReactNode }) {
  return (
    <p className="flex items-start gap-1.5 rounded-md bg-amber-50 px-2.5 py-2 text-xs text-amber-800">
      <TriangleAlert className="mt-0.5 h-3.5 w-3.5 shrink-0" aria-hidden="true" />
      {children}
    </p>
  );
}

export function CardError({ children }: { children: string }) {
  return (
    <p
      role="alert"
      className="max-h-40 overflow-y-auto rounded-md border border-red-200 bg-red-50 px-2.5 py-2 text-xs whitespace-pre-wrap [overflow-wrap:anywhere] text-red-700"
    >
      {children}
    </p>
  );
}
