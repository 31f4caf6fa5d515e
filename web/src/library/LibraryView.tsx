// The screen shown while no project is open: the author's books as cards,
// and the dialog that creates a new one.
import { useEffect, useRef, useState } from 'react';
import { BookOpen, Plus } from 'lucide-react';
import { commands } from '../commands/client';
import { useAppStore } from '../store/appStore';
import type { ProjectListEntry } from '../types';
import { NewProjectDialog } from './NewProjectDialog';
import { ProjectCard } from './ProjectCard';
import { VirtualCardGrid } from './VirtualCardGrid';
import { markWhenPainted } from '../app/paintMark';

export const UNKNOWN_AUTHOR = 'Unknown Author';

export function LibraryView() {
  const setProject = useAppStore((s) => s.setProject);
  const [projects, setProjects] = useState<ProjectListEntry[]>([]);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [title, setTitle] = useState('');
  const [authorName, setAuthorName] = useState('');
  // A create or open is running; refs refuse a second click before re-render.
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const scroller = useRef<HTMLDivElement>(null);

  useEffect(() => {
    let current = true;
    commands
      .listProjects()
      .then((list) => {
        if (current) setProjects(list);
      })
      .catch((error: unknown) => console.error('Failed to load projects:', error))
      .finally(() => markWhenPainted('korvi-library-painted'));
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

  const openProject = (path: string) =>
    run(async () => {
      try {
        const manifest = await commands.openProject(path);
        setProject(path, manifest);
      } catch (error) {
        console.error('Failed to open project:', error);
      }
    });

  const createProject = () => {
    const bookTitle = title.trim();
    if (bookTitle === '') return Promise.resolve();
    const author = authorName.trim() || UNKNOWN_AUTHOR;
    return run(async () => {
      try {
        const path = await commands.createProject(bookTitle, author);
        const manifest = await commands.openProject(path);
        setProject(path, manifest);
      } catch (error) {
        console.error('Failed to create project:', error);
      }
    });
  };

  const showEmpty = projects.length === 0 && !dialogOpen;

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
      <div ref={scroller} className="min-h-0 flex-1 overflow-y-auto p-8">
        {showEmpty ? (
          <div className="flex h-full flex-col items-center justify-center text-center">
            <BookOpen size={64} className="mb-4 text-korvi-200" aria-hidden="true" />
            <p className="font-serif text-xl text-korvi-800">No projects yet</p>
            <p className="mt-1 text-sm text-korvi-700">Create your first book to get started.</p>
          </div>
        ) : (
          <VirtualCardGrid
            items={projects}
            scroller={scroller}
            renderItem={(project) => (
              <ProjectCard
                key={project.path}
                project={project}
                disabled={busy}
                onOpen={() => void openProject(project.path)}
              />
            )}
          />
        )}
      </div>
      {dialogOpen && (
        <NewProjectDialog
          title={title}
          authorName={authorName}
          onTitleChange={setTitle}
          onAuthorNameChange={setAuthorName}
          busy={busy}
          onCreate={() => void createProject()}
          onCancel={() => setDialogOpen(false)}
        />
      )}
    </div>
  );
}
