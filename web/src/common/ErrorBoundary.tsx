// Keeps a fault in one panel or dialog from taking the rest of the screen
// (above all the editor) down with it.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { Dialog, DialogButton, DialogFooter } from './Dialog';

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
    <Dialog label={name} role="alertdialog" onClose={onClose} className="w-80 p-5">
      <p className="text-sm text-red-700">{name} could not be shown.</p>
      <DialogFooter className="mt-4">
        <DialogButton tone="primary" onClick={onClose}>
          Close
        </DialogButton>
      </DialogFooter>
    </Dialog>
  );
}
