// Placeholder: the right-hand panel with the book's details, cover, theme
// and page size. It reads the open project from the store and takes no props.

export function InspectorPanel() {
  return (
    <aside
      aria-label="Inspector"
      className="w-72 shrink-0 overflow-y-auto border-l border-korvi-200 bg-korvi-50 p-4"
    />
  );
}
