// Keeps a fault in one panel or dialog from taking the rest of the screen
// (above all the editor) down with it.
import { Component, type ErrorInfo, type ReactNode } from 'react';

interface Props {
  /** Names the part of the page in the console message. */
  name: string;
  children: ReactNode;
  /** Shown in place of the failed part; a small note when not given. */
  fallback?: ReactNode;
}

interface State {
  failed: boolean;
}

export class ErrorBoundary extends Component<Props, State> {
  state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error(`${this.props.name} failed:`, error, info.componentStack);
  }

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    if (this.props.fallback !== undefined) return this.props.fallback;
    return (
      <div role="alert" className="p-4 text-sm text-red-700">
        {this.props.name} could not be shown.
      </div>
    );
  }
}

/** Stands in for a dialog that failed to render, so it can still be closed. */
export function DialogFailure({ name, onClose }: { name: string; onClose: () => void }) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40">
      <div role="alertdialog" aria-label={name} className="w-80 rounded-lg bg-white p-5 shadow-xl">
        <p className="text-sm text-red-700">{name} could not be shown.</p>
        <div className="mt-4 flex justify-end">
          <button
            type="button"
            onClick={onClose}
            className="rounded-md bg-korvi-800 px-3 py-1.5 text-sm text-korvi-50 hover:bg-korvi-900"
          >
            Close
          </button>
        </div>
      </div>
    </div>
  );
}
