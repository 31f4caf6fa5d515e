// Placeholder: the story bible (the project's notes). The editor screen
// gives it a 20rem column; it reads the project from the store.

export function StoryBiblePanel() {
  return <aside aria-label="Story Bible" className="flex-1 overflow-y-auto bg-korvi-50 p-4" />;
}
