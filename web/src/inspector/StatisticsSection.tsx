// The inspector's statistics. It follows the word counts on its own, so that
// a new count (one after every change) redraws these tiles and nothing else
// of the panel.
import { ChartColumn } from 'lucide-react';
import { useAppStore } from '../store/appStore';
import { SectionHeading } from './SectionHeading';
import { statisticsTiles } from './statistics';

const numberFormat = new Intl.NumberFormat();

export function StatisticsSection() {
  const manifest = useAppStore((s) => s.manifest);
  const activeEntry = useAppStore((s) => s.activeEntry);
  const wordCounts = useAppStore((s) => s.wordCounts);
  return (
    <section>
      <SectionHeading icon={ChartColumn} title="Statistics" />
      <div className="grid grid-cols-2 gap-2">
        {statisticsTiles(manifest, activeEntry, wordCounts).map((tile) => (
          <div key={tile.label} className="rounded-md border border-korvi-200 bg-white px-2 py-2" data-testid="stat-tile">
            <div className="font-mono text-lg font-medium text-korvi-900">{numberFormat.format(tile.value)}</div>
            <div className="text-[11px] text-korvi-500">{tile.label}</div>
          </div>
        ))}
      </div>
    </section>
  );
}
