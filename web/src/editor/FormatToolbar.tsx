// Placeholder: the formatting bar below the header. It reads the editor
// instance from the manuscript editor's context and takes no props.

export function FormatToolbar() {
  return <div className="h-10 border-b" />;
}
