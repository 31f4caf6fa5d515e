// The screen shown while no project is open: the author's books as cards,
// and the dialog that creates a new one.
import { useEffect, useRef, useState } from 'react';
import { BookOpen, Plus } from 'lucide-react';
import { commands } from '../commands/client';
import { DialogBoundary } from '../common/ErrorBoundary';
import { errorText } from '../common/errorText';
import { useAppStore } from '../store/appStore';
import type { ProjectListEntry } from '../types';
import { answeredProjectListing, createProject, openProject, takeProjectListing, type LibraryDeps } from './libraryActions';
import { NewProjectDialog } from './NewProjectDialog';
import { ProjectCard } from './ProjectCard';
import { VirtualCardGrid } from './VirtualCardGrid';
import { LIBRARY_PAINTED, markWhenPainted } from '../app/paintMark';

const deps: LibraryDeps = { commands, store: useAppStore };

export function LibraryView() {
  // The books, when the listing started with the page is already in.
  const [projects, setProjects] = useState<ProjectListEntry[] | null>(() => answeredProjectListing());
  const [dialogOpen, setDialogOpen] = useState(false);
  const [title, setTitle] = useState('');
  const [authorName, setAuthorName] = useState('');
  // Why creating failed (shown in the dialog), and why opening or listing
  // failed (shown above the cards).
  const [createError, setCreateError] = useState('');
  const [viewError, setViewError] = useState('');
  // A create or open is running; refs refuse a second click before re-render.
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const scroller = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let current = true;
    takeProjectListing(deps)
      .then(
        (list) => {
          if (current) setProjects(list);
        },
        (error: unknown) => {
          if (current) {
            setProjects([]);
            setViewError(`Failed to load projects: ${errorText(error)}`);
          }
        },
      )
      .finally(() => markWhenPainted(LIBRARY_PAINTED));
    return () => {
      current = false;
    };
  }, []);

  const run = async (step: () => Promise<void>) => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    try {
      await step();
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const closeDialog = () => {
    setDialogOpen(false);
    setCreateError('');
  };

  const open = (path: string) =>
    run(async () => {
      setViewError('');
      try {
        await openProject(path, deps);
      } catch (error) {
        setViewError(`Failed to open project: ${errorText(error)}`);
      }
    });

  const create = () =>
    run(async () => {
      setCreateError('');
      try {
        await createProject(title, authorName, deps);
      } catch (error) {
        setCreateError(errorText(error));
      }
    });

  // Until the listing has answered, the body stays blank: a large library
  // must not say "No projects yet" before its cards arrive.
  const showEmpty = projects !== null && projects.length === 0 && !dialogOpen;

  return (
    <div className="flex h-full min-h-0 flex-col">
      <header className="flex items-center justify-between border-b border-korvi-200 bg-white px-8 py-4">
        <div className="flex items-center gap-2">
          <BookOpen size={24} className="text-korvi-700" />
          <h1 className="font-serif text-2xl font-bold text-korvi-900">Korvi</h1>
        </div>
        <button
          type="button"
          onClick={() => setDialogOpen(true)}
          className="flex items-center gap-1.5 rounded-md bg-korvi-800 px-4 py-2 text-sm font-medium text-korvi-50 hover:bg-korvi-900"
        >
          <Plus size={16} /> New Project
        </button>
      </header>
      {viewError && (
        <p role="alert" className="border-b border-red-200 bg-red-50 px-8 py-2 text-sm [overflow-wrap:anywhere] text-red-700">
          {viewError}
        </p>
      )}
      <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto p-8">
        {showEmpty ? (
          <div className="flex h-full flex-col items-center justify-center text-center">
            <BookOpen size={64} className="mb-4 text-korvi-200" aria-hidden="true" />
            <p className="font-serif text-xl text-korvi-800">No projects yet</p>
            <p className="mt-1 text-sm text-korvi-700">Create your first book to get started.</p>
          </div>
        ) : (
          <VirtualCardGrid
            items={projects ?? []}
            scroller={scroller}
            renderItem={(project) => (
              <ProjectCard key={project.path} project={project} disabled={busy} onOpen={() => void open(project.path)} />
            )}
          />
        )}
      </div>
      {dialogOpen && (
        <DialogBoundary name="New Project" onClose={closeDialog}>
          <NewProjectDialog
            title={title}
            authorName={authorName}
            onTitleChange={setTitle}
            onAuthorNameChange={setAuthorName}
            busy={busy}
            error={createError}
            onCreate={() => {
              if (title.trim() !== '') void create();
            }}
            onCancel={closeDialog}
          />
        </DialogBoundary>
      )}
    </div>
  );
}
