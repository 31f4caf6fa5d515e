// The window's close request: before the window closes, the native side
// waits (a few seconds at most) for every handler registered here, so the
// page can save what has not been saved yet.
import { addCloseHandler } from './bridge';
import './install';

// Returns a function that removes the handler again.
export function onCloseRequested(handler: () => Promise<void> | void): () => void {
  return addCloseHandler(handler);
}
