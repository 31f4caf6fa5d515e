// The page's single state store: the open project, the entry in the editor,
// the panel switches and the word counts. Every change builds a new state
// object; changed values are replaced, never mutated in place.
import { create } from 'zustand';
import type { DocumentNode, NoteSummary, ProjectManifest, SpineEntry, WordStats } from '../types';

export type View = 'library' | 'editor';

export interface AppState {
  projectPath: string | null;
  manifest: ProjectManifest | null;
  activeEntry: SpineEntry | null;
  activeContent: DocumentNode | null;
  isDirty: boolean;
  /** Why the last save of the open section failed; null once a save of
   *  its latest change has succeeded. */
  saveError: string | null;
  /** Why the entry the author last asked for could not be opened; null
   *  once another one opens. */
  loadError: string | null;
  view: View;
  sidebarOpen: boolean;
  inspectorOpen: boolean;
  storyBibleOpen: boolean;
  aiToolsOpen: boolean;
  focusMode: boolean;
  commentsVisible: boolean;
  wordCounts: Record<string, WordStats>;
  notes: NoteSummary[];
}

export interface AppActions {
  setProject: (path: string, manifest: ProjectManifest) => void;
  closeProject: () => void;
  setActiveEntry: (entry: SpineEntry | null, content: DocumentNode | null) => void;
  setActiveContent: (content: DocumentNode | null) => void;
  markDirty: () => void;
  markClean: () => void;
  setSaveError: (error: string | null) => void;
  setLoadError: (error: string | null) => void;
  toggleSidebar: () => void;
  toggleInspector: () => void;
  toggleStoryBible: () => void;
  toggleAiTools: () => void;
  /** The story bible takes the AI tools' place on the right. */
  showStoryBible: () => void;
  toggleFocusMode: () => void;
  toggleComments: () => void;
  updateSpine: (spine: SpineEntry[]) => void;
  /** `key` names the section by its type and file (`entryKey`). */
  setWordCount: (key: string, stats: WordStats) => void;
  setManifest: (manifest: ProjectManifest) => void;
  setNotes: (notes: NoteSummary[]) => void;
}

export type AppStore = AppState & AppActions;

export const initialAppState: AppState = {
  projectPath: null,
  manifest: null,
  activeEntry: null,
  activeContent: null,
  isDirty: false,
  saveError: null,
  loadError: null,
  view: 'library',
  sidebarOpen: true,
  inspectorOpen: true,
  storyBibleOpen: false,
  aiToolsOpen: false,
  focusMode: false,
  commentsVisible: true,
  wordCounts: {},
  notes: [],
};

export const useAppStore = create<AppStore>()((set) => ({
  ...initialAppState,

  setProject: (path, manifest) =>
    set({
      projectPath: path,
      manifest,
      view: 'editor',
      activeEntry: null,
      activeContent: null,
      notes: [],
    }),

  // Panel switches the author set (sidebar, inspector, comments) survive a
  // return to the library; everything tied to the project does not.
  closeProject: () =>
    set(({ sidebarOpen, inspectorOpen, commentsVisible }) => ({
      ...initialAppState,
      sidebarOpen,
      inspectorOpen,
      commentsVisible,
    })),

  setActiveEntry: (entry, content) => set({ activeEntry: entry, activeContent: content, isDirty: false }),
  setActiveContent: (content) => set({ activeContent: content }),
  // Every change marks the section; once marked, nothing changes and no one is told.
  markDirty: () => set((s) => (s.isDirty ? s : { isDirty: true })),
  markClean: () => set({ isDirty: false }),
  setSaveError: (error) => set({ saveError: error }),
  setLoadError: (error) => set({ loadError: error }),

  toggleSidebar: () => set((s) => ({ sidebarOpen: !s.sidebarOpen })),
  toggleInspector: () => set((s) => ({ inspectorOpen: !s.inspectorOpen })),
  toggleStoryBible: () => set((s) => ({ storyBibleOpen: !s.storyBibleOpen })),
  toggleAiTools: () => set((s) => ({ aiToolsOpen: !s.aiToolsOpen })),
  showStoryBible: () => set({ storyBibleOpen: true, aiToolsOpen: false }),
  toggleFocusMode: () =>
    set((s) =>
      s.focusMode
        ? { focusMode: false }
        : {
            focusMode: true,
            sidebarOpen: false,
            inspectorOpen: false,
            storyBibleOpen: false,
            aiToolsOpen: false,
          },
    ),
  toggleComments: () => set((s) => ({ commentsVisible: !s.commentsVisible })),

  updateSpine: (spine) => set((s) => (s.manifest ? { manifest: { ...s.manifest, spine } } : {})),
  // The same figures again (most keystrokes leave the word count as it was)
  // change nothing, so nothing that shows them redraws.
  setWordCount: (key, stats) =>
    set((s) => {
      const known = Object.hasOwn(s.wordCounts, key) ? s.wordCounts[key] : undefined;
      if (known && known.words === stats.words && known.characters === stats.characters && known.paragraphs === stats.paragraphs) return s;
      return { wordCounts: { ...s.wordCounts, [key]: stats } };
    }),
  setManifest: (manifest) => set({ manifest }),
  setNotes: (notes) => set({ notes }),
}));

/** Puts the store back to its initial state (used between tests). */
export function resetAppStore(): void {
  useAppStore.setState(initialAppState);
}
