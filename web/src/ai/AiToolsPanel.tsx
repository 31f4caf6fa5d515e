// Placeholder: the AI tools column (20rem wide). It reads the project from
// the store and takes no props.

export function AiToolsPanel() {
  return (
    <aside
      aria-label="AI Tools"
      className="w-80 shrink-0 overflow-y-auto border-l border-korvi-200 bg-korvi-50 p-4"
    />
  );
}
