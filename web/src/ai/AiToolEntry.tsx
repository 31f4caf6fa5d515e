// One tool's card as its description in the tool list makes it: the fields
// the tool needs, its cost estimate, the run button, the views the panel
// gives it, then its result and its error.
import type { ReactNode } from 'react';
import { ErrorBoundary } from '../common/ErrorBoundary';
import { TextAreaField, TextInput } from '../common/fields';
import type { CostEstimate } from '../types';
import type { ToolCardState } from './aiActions';
import type { AiTool, PanelTexts } from './aiTools';
import { AiResultCard } from './AiResultCard';
import { AiToolCard, CardError, CardWarning, CostEstimateCard, RunButton } from './AiToolCard';

export const NEEDS_BLURB = 'Generate a blurb first';
const READY = 'Ready — using generated blurb';

/** The collapsed header's line: a blurb-derived card tells whether it can run. */
export function headerLine(tool: AiTool, blurb: string | null): string {
  if (!tool.blurbNote) return tool.description;
  return blurb !== null ? READY : NEEDS_BLURB;
}

function ToolFields({
  tool,
  texts,
  blurb,
  onType,
}: {
  tool: AiTool;
  texts: PanelTexts;
  blurb: string | null;
  onType: (key: keyof PanelTexts, value: string) => void;
}) {
  return (
    <>
      {tool.blurbNote && blurb === null && <CardWarning>{`${NEEDS_BLURB} — ${tool.blurbNote}`}</CardWarning>}
      {tool.fields.map((field) =>
        field.rows ? (
          <TextAreaField
            key={field.key}
            label={field.label}
            rows={field.rows}
            value={texts[field.key]}
            onValueChange={(value) => onType(field.key, value)}
            placeholder={field.placeholder}
          />
        ) : (
          <TextInput
            key={field.key}
            value={texts[field.key]}
            onValueChange={(value) => onType(field.key, value)}
            placeholder={field.placeholder}
            aria-label={field.label}
          />
        ),
      )}
    </>
  );
}

interface EntryProps {
  tool: AiTool;
  card: ToolCardState;
  estimate: CostEstimate | undefined;
  expanded: boolean;
  texts: PanelTexts;
  blurb: string | null;
  runnable: boolean;
  onToggle: () => void;
  onType: (key: keyof PanelTexts, value: string) => void;
  onRun: () => void;
  /** The tool's own views of its result (import, timeline). */
  children?: ReactNode;
}

export function AiToolEntry({ tool, card, estimate, expanded, texts, blurb, runnable, onToggle, onType, onRun, children }: EntryProps) {
  return (
    <AiToolCard
      id={tool.id}
      icon={tool.icon}
      label={tool.label}
      description={headerLine(tool, blurb)}
      expanded={expanded}
      hasResult={card.result !== null}
      onToggle={onToggle}
    >
      <ErrorBoundary name={tool.label}>
        <ToolFields tool={tool} texts={texts} blurb={blurb} onType={onType} />
        {estimate && <CostEstimateCard estimate={estimate} digestNote={tool.digestNote ?? null} />}
        <RunButton label={tool.runLabel} loading={card.loading} disabled={!runnable} onRun={onRun} />
        {children}
        {!tool.ownView && card.result !== null && <AiResultCard content={card.result} generatedAt={card.generatedAt} model={card.model} />}
        {card.error && <CardError>{card.error}</CardError>}
      </ErrorBoundary>
    </AiToolCard>
  );
}
