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
  // The cover file is no picture the web view can draw.
  const [broken, setBroken] = useState(false);

  useEffect(() => {
    let current = true;
    setDataUrl(null);
    setBroken(false);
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

  // Only picture data may become an image source; one that does not draw
  // leaves the book in its place, not a broken-image mark.
  if (dataUrl === null || broken || !dataUrl.startsWith('data:image/')) {
    return <BookOpen size={40} className="text-korvi-300" aria-hidden="true" />;
  }
  return <img src={dataUrl} alt={title} onError={() => setBroken(true)} className="h-full w-full object-cover" />;
}
