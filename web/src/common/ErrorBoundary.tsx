// Keeps a fault in one part of the page (a panel, a dialog, a bar, the
// library) from taking the rest of the window down with it. The failed part
// says so in a line and can be tried again; everything else keeps working.
import { Component, type ErrorInfo, type ReactNode } from 'react';
import { Dialog, DialogButton, DialogFooter } from './Dialog';

interface Props {
  /** Names the part of the page in the message and the console. */
  name: string;
  children: ReactNode;
  /** Shown in place of the failed part (given a way to try it again); a
   *  short note with a "Try again" button when not given. */
  fallback?: ReactNode | ((retry: () => void) => ReactNode);
  /** Told once the part has failed, after it is gone from the page. */
  onError?: (error: unknown) => void;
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
    this.props.onError?.(error);
  }

  private retry = () => this.setState({ failed: false });

  render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    const { fallback, name } = this.props;
    if (typeof fallback === 'function') return fallback(this.retry);
    if (fallback !== undefined) return fallback;
    return <RegionFailure name={name} onRetry={this.retry} />;
  }
}

/** The note in place of a failed part of the page. */
export function RegionFailure({ name, onRetry, children }: { name: string; onRetry: () => void; children?: ReactNode }) {
  return (
    <div role="alert" className="flex min-w-0 flex-col items-start gap-2 p-4 text-sm text-red-700">
      <p>{name} could not be shown.</p>
      {children}
      <button
        type="button"
        onClick={onRetry}
        className="rounded-md border border-korvi-300 bg-white px-2.5 py-1 text-xs font-medium text-korvi-800 hover:bg-korvi-100"
      >
        Try again
      </button>
    </div>
  );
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

/** A dialog in its own boundary: when it fails, a small dialog says so and
 *  closes it. */
export function DialogBoundary({ name, onClose, children }: { name: string; onClose: () => void; children: ReactNode }) {
  return (
    <ErrorBoundary name={name} fallback={<DialogFailure name={name} onClose={onClose} />}>
      {children}
    </ErrorBoundary>
  );
}
