// The cover picture on a project card, fetched from the project folder.
import { useEffect, useState } from 'react';
import { BookOpen } from 'lucide-react';
import { commands } from '../commands/client';

interface ProjectCoverProps {
  projectPath: string;
  /** The picture's alternative text. */
  title: string;
}

export function ProjectCover({ projectPath, title }: ProjectCoverProps) {
  const [dataUrl, setDataUrl] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    setDataUrl(null);
    commands
      .getCoverImage(projectPath)
      .then((cover) => {
        if (current) setDataUrl(cover?.dataUrl ?? null);
      })
      .catch(() => {
        // No cover to show: the card keeps its icon.
      });
    return () => {
      current = false;
    };
  }, [projectPath]);

  // Only picture data may become an image source.
  if (dataUrl === null || !dataUrl.startsWith('data:image/')) {
    return <BookOpen size={40} className="text-korvi-300" aria-hidden="true" />;
  }
  return <img src={dataUrl} alt={title} className="h-full w-full object-cover" />;
}
