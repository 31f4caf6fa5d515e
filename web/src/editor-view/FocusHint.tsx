// The thin strip that replaces the header and toolbar in focus mode; it
// shows how to leave only while the pointer rests on it.
export function FocusHint() {
  return (
    <div className="flex h-6 w-full shrink-0 items-center justify-center bg-korvi-950 text-xs text-korvi-400 opacity-0 transition-opacity duration-300 hover:opacity-100">
      <span>
        Press <kbd className="rounded border border-korvi-700 bg-korvi-900 px-1.5 py-0.5 font-mono text-[0.65rem] text-korvi-200">Esc</kbd>{' '}
        to exit focus mode
      </span>
    </div>
  );
}
