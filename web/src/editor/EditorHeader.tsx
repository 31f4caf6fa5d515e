// Placeholder: the top bar of the editor screen.

export interface EditorHeaderProps {
  /** The editor screen's export step (writes unsaved content, then opens the dialog). */
  onExport: () => void;
  /** The editor screen's leave step (writes unsaved content, closes the project). */
  onLeave: () => void;
}

export function EditorHeader({ onExport, onLeave }: EditorHeaderProps) {
  return (
    <header className="flex h-12 items-center gap-2 border-b px-3">
      <button type="button" title="Back to Library" onClick={onLeave}>
        Back
      </button>
      <div className="flex-1" />
      <button type="button" onClick={onExport}>
        Export
      </button>
    </header>
  );
}
