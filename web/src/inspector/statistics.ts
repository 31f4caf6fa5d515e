// The figures of the inspector's statistics section.
import { bookWords, sectionWords } from '../store/wordCounts';
import type { ProjectManifest, SpineEntry, WordStats } from '../types';

export interface StatisticsTile {
  label: string;
  value: number;
}

export function statisticsTiles(
  manifest: ProjectManifest | null,
  activeEntry: SpineEntry | null,
  wordCounts: Readonly<Record<string, WordStats>>,
): StatisticsTile[] {
  const tiles: StatisticsTile[] = [];
  const active = activeEntry ? (sectionWords(wordCounts, activeEntry) ?? null) : null;
  if (active) {
    tiles.push({ label: 'Words', value: active.words }, { label: 'Characters', value: active.characters });
  }
  const total = manifest ? bookWords(manifest.spine, wordCounts) : 0;
  tiles.push({ label: 'Total Words', value: total });
  tiles.push({ label: 'Chapters', value: manifest ? manifest.spine.filter((e) => e.type === 'chapter').length : 0 });
  return tiles;
}
