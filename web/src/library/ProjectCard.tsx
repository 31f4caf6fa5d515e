// One book in the library grid.
import { BookOpen } from 'lucide-react';
import type { ProjectListEntry } from '../types';
import { ProjectCover } from './ProjectCover';

export function chapterCountLabel(count: number): string {
  return `${count} chapter${count === 1 ? '' : 's'}`;
}

interface ProjectCardProps {
  project: ProjectListEntry;
  disabled: boolean;
  onOpen: () => void;
}

export function ProjectCard({ project, disabled, onOpen }: ProjectCardProps) {
  return (
    <button
      type="button"
      onClick={onOpen}
      disabled={disabled}
      className="group flex flex-col overflow-hidden rounded-lg border border-korvi-200 bg-white text-left shadow-sm transition hover:border-korvi-300 hover:shadow-md disabled:cursor-wait"
    >
      <div className="flex aspect-[2/3] w-full items-center justify-center overflow-hidden bg-korvi-100">
        {project.hasCover ? (
          <ProjectCover projectPath={project.path} title={project.title} />
        ) : (
          <BookOpen size={40} className="text-korvi-300" aria-hidden="true" />
        )}
      </div>
      <div className="p-3">
        <div className="truncate font-serif font-semibold text-korvi-900">{project.title}</div>
        <div className="truncate text-sm text-korvi-700">{project.author}</div>
        <div className="mt-1 text-xs text-korvi-700">{chapterCountLabel(project.chapterCount)}</div>
      </div>
    </button>
  );
}
