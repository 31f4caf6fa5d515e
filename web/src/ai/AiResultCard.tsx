// A tool's result: copy button, when and by which model it was made, and the
// content, drawn as a list when it is a JSON array and as text otherwise.
// Every value a model gave is drawn as text.
import { Check, Clock, Copy } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { ErrorBoundary } from '../common/ErrorBoundary';
import { asText, parseResultArray, relativeTime } from './resultFormat';

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null;
const present = (v: unknown) => v !== undefined && v !== null && v !== '' && v !== 0;

function NumberedList({ items }: { items: unknown[] }) {
  return (
    <ol className="space-y-1">
      {items.map((item, i) => (
        <li key={i} className="flex gap-2">
          <span className="flex h-5 w-5 shrink-0 items-center justify-center rounded-full bg-indigo-100 text-[10px] font-semibold text-indigo-700">
            {i + 1}
          </span>
          <span>{asText(item)}</span>
        </li>
      ))}
    </ol>
  );
}

function StructuredResultView({ items }: { items: unknown[] }) {
  if (items.every((i) => typeof i === 'string')) return <NumberedList items={items} />;
  if (items.every((i) => isObject(i) && 'title' in i && 'author' in i)) {
    return (
      <div className="space-y-2">
        {(items as Record<string, unknown>[]).map((c, i) => (
          <div key={i} className="rounded border border-indigo-100 bg-white p-2">
            <p>
              <span className="font-semibold">{asText(c.title)}</span>
              {present(c.year) && <span className="text-korvi-600"> ({asText(c.year)})</span>}
            </p>
            <p className="text-korvi-700">{asText(c.author)}</p>
            {present(c.reason) && <p className="mt-1 text-[11px] text-korvi-600">{asText(c.reason)}</p>}
          </div>
        ))}
      </div>
    );
  }
  if (items.every((i) => isObject(i) && 'category' in i)) {
    return (
      <div className="space-y-2">
        {(items as Record<string, unknown>[]).map((c, i) => (
          <div key={i} className="rounded border border-indigo-100 bg-white p-2">
            <p>{asText(c.category)}</p>
            {c.bisac !== undefined && c.bisac !== null && <p className="font-mono text-[11px] text-korvi-600">{asText(c.bisac)}</p>}
            {c.reason !== undefined && c.reason !== null && <p className="mt-1 text-[11px] text-korvi-600">{asText(c.reason)}</p>}
          </div>
        ))}
      </div>
    );
  }
  if (items.every(isObject)) {
    return (
      <div className="space-y-2">
        {(items as Record<string, unknown>[]).map((record, i) => (
          <div key={i} className="space-y-1 rounded border border-indigo-100 bg-white p-2">
            {Object.entries(record).map(([key, value]) => (
              <div key={key}>
                <p className="text-[10px] font-semibold tracking-wide text-korvi-500 uppercase">{key}</p>
                <p className="[overflow-wrap:anywhere]">{asText(value)}</p>
              </div>
            ))}
          </div>
        ))}
      </div>
    );
  }
  return <pre className="font-sans whitespace-pre-wrap">{JSON.stringify(items, null, 2)}</pre>;
}

const COPIED_MS = 2000;

export function AiResultCard({ content, generatedAt, model }: { content: string; generatedAt: string | null; model: string | null }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(content);
    } catch (error) {
      console.error('Failed to copy to clipboard:', error);
      return;
    }
    setCopied(true);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  const items = parseResultArray(content);
  const when = generatedAt ? relativeTime(generatedAt) : '';
  return (
    <div className="relative rounded-md border border-indigo-100 bg-indigo-50/60 p-3 text-xs text-korvi-900" data-testid="ai-result">
      <button
        type="button"
        title="Copy to clipboard"
        aria-label="Copy to clipboard"
        onClick={() => void copy()}
        className="absolute top-2 right-2 rounded p-1 text-indigo-500 hover:bg-indigo-100"
      >
        {copied ? <Check className="h-3.5 w-3.5" aria-hidden="true" /> : <Copy className="h-3.5 w-3.5" aria-hidden="true" />}
      </button>
      {(generatedAt || model) && (
        <p className="mb-2 flex items-center gap-1.5 pr-7 text-[11px] text-korvi-600" data-testid="ai-result-meta">
          <Clock className="h-3 w-3 shrink-0" aria-hidden="true" />
          {when && <span>{when}</span>}
          {model && <span className="truncate rounded bg-indigo-100 px-1.5 py-0.5 text-indigo-700">{model}</span>}
        </p>
      )}
      <div className="max-h-64 overflow-y-auto pr-6">
        <ErrorBoundary name="Result">
          {items ? <StructuredResultView items={items} /> : <p className="whitespace-pre-wrap [overflow-wrap:anywhere]">{content}</p>}
        </ErrorBoundary>
      </div>
    </div>
  );
}
