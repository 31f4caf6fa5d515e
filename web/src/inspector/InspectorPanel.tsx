// The right-hand panel for the book as a whole: cover, details, the active
// section, statistics, export theme and PDF page size.
import { BookOpen, FileText, Palette, Ruler } from 'lucide-react';
import { useEffect, useState } from 'react';
import { commands } from '../commands/client';
import { errorText } from '../common/errorText';
import { useAppStore } from '../store/appStore';
import type { OptionEntry } from '../types';
import { CoverSection } from './CoverSection';
import { EditableField } from './EditableField';
import { saveDetail, saveTheme, saveTrimSize, type DetailKey } from './metadataSave';
import { shownTrimSize } from './pageSizes';
import { SectionHeading } from './SectionHeading';
import { StatisticsSection } from './StatisticsSection';
import { EXPORT_THEME_OPTIONS, mergeThemeLabels, normalizeThemeId, titleCaseWords, type ThemeOption } from './themes';

const DETAIL_FIELDS: readonly { label: string; key: DetailKey; placeholder?: string }[] = [
  { label: 'Title', key: 'title' },
  { label: 'Subtitle', key: 'subtitle', placeholder: 'Optional' },
  { label: 'Author', key: 'authorName' },
  { label: 'Publisher', key: 'publisher', placeholder: 'Optional' },
  { label: 'ISBN', key: 'isbn', placeholder: 'Optional' },
  { label: 'Language', key: 'language' },
];

const selectClass =
  'w-full rounded-md border border-korvi-200 bg-white px-2 py-1.5 text-sm text-korvi-900 focus:border-korvi-500 focus:outline-none';

export function InspectorPanel() {
  const projectPath = useAppStore((s) => s.projectPath);
  const manifest = useAppStore((s) => s.manifest);
  const [themes, setThemes] = useState<ThemeOption[]>(() => [...EXPORT_THEME_OPTIONS]);
  const [trimSizes, setTrimSizes] = useState<OptionEntry[]>([]);
  // Why the last change of the book's details, or of the theme or page
  // size, could not be stored.
  const [detailError, setDetailError] = useState('');
  const [choiceError, setChoiceError] = useState('');
  const saveChoiceShown = async (save: () => Promise<string | null>) => {
    setChoiceError('');
    const error = await save();
    if (error !== null) setChoiceError(`Not saved: ${error}`);
  };

  const saveDetailShown = (key: DetailKey, value: string): Promise<void> => {
    setDetailError('');
    const saved = saveDetail(key, value);
    saved.catch((error: unknown) => setDetailError(`Not saved: ${errorText(error)}`));
    return saved;
  };

  useEffect(() => {
    let live = true;
    commands
      .listExportThemes()
      .then((answered) => {
        if (live && Array.isArray(answered)) setThemes(mergeThemeLabels(EXPORT_THEME_OPTIONS, answered));
      })
      .catch(() => {
        // The page's own labels stay.
      });
    commands
      .listTrimSizes()
      .then((answered) => {
        if (live && Array.isArray(answered)) setTrimSizes(answered);
      })
      .catch(() => {
        // Without sizes the page-size section is not shown.
      });
    return () => {
      live = false;
    };
  }, []);

  const detailValue = (key: DetailKey): string => {
    if (!manifest) return '';
    switch (key) {
      case 'authorName':
        return manifest.author?.name ?? '';
      case 'language':
        return manifest.language || 'en';
      default:
        return manifest[key] ?? '';
    }
  };

  const themeId = normalizeThemeId(manifest?.theme);
  const theme = themes.find((t) => t.id === themeId) ?? themes[0];

  return (
    <aside className="flex w-64 shrink-0 flex-col overflow-y-auto border-l border-korvi-200 bg-korvi-50" aria-label="Inspector">
      <div className="space-y-6 p-4">
        <CoverSection projectPath={projectPath} />

        <section>
          <SectionHeading icon={BookOpen} title="Book Details" />
          <div className="space-y-0.5">
            {DETAIL_FIELDS.map((field) => (
              <EditableField
                key={field.key}
                label={field.label}
                value={detailValue(field.key)}
                placeholder={field.placeholder}
                onSave={(value) => saveDetailShown(field.key, value)}
              />
            ))}
          </div>
          {detailError && (
            <p role="alert" className="mt-1 text-[11px] [overflow-wrap:anywhere] text-red-700">
              {detailError}
            </p>
          )}
        </section>

        <OpenSectionDetails />

        <StatisticsSection />

        <section>
          <SectionHeading icon={Palette} title="Export Theme" />
          <select
            aria-label="Export Theme"
            value={themeId}
            onChange={(event) => {
              const id = event.target.value;
              void saveChoiceShown(() => saveTheme(id));
            }}
            className={selectClass}
          >
            {themes.map((t) => (
              <option key={t.id} value={t.id}>
                {t.label}
              </option>
            ))}
          </select>
          <p className="mt-1.5 text-[11px] text-korvi-500">{theme.description}</p>
        </section>

        {trimSizes.length > 0 && (
          <section>
            <SectionHeading icon={Ruler} title="Page Size (PDF)" />
            <select
              aria-label="Page Size (PDF)"
              value={shownTrimSize(manifest?.trimSize, trimSizes)}
              onChange={(event) => {
                const id = event.target.value;
                void saveChoiceShown(() => saveTrimSize(id));
              }}
              className={selectClass}
            >
              <option value="">Theme default</option>
              {trimSizes.map((size) => (
                <option key={size.id} value={size.id}>
                  {size.label}
                </option>
              ))}
            </select>
            <p className="mt-1.5 text-[11px] text-korvi-500">Applies to PDF export only. EPUB adapts to each device.</p>
          </section>
        )}
        {choiceError && (
          <p role="alert" className="-mt-4 text-[11px] [overflow-wrap:anywhere] text-red-700">
            {choiceError}
          </p>
        )}
      </div>
    </aside>
  );
}

/** The open section's title and type. It follows the open section on its
 *  own, so that opening another one does not redraw the whole inspector. */
function OpenSectionDetails() {
  const activeEntry = useAppStore((s) => s.activeEntry);
  if (!activeEntry) return null;
  return (
    <section>
      <SectionHeading icon={FileText} title="Chapter" />
      <dl className="space-y-1.5 text-sm">
        <div>
          <dt className="text-[11px] font-medium text-korvi-500">Title</dt>
          <dd className="truncate text-korvi-900">{activeEntry.title}</dd>
        </div>
        <div>
          <dt className="text-[11px] font-medium text-korvi-500">Type</dt>
          <dd className="text-korvi-900">{titleCaseWords(activeEntry.type)}</dd>
        </div>
      </dl>
    </section>
  );
}
