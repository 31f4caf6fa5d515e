// The window's close request, as the page's parts see it: a handler
// registered here runs (and is waited for) before the window closes. The
// page's start connects it to the shell; until then nothing is registered.
export type CloseHandler = () => Promise<void> | void;
type Register = (handler: CloseHandler) => () => void;

let register: Register = () => () => {};

export function connectCloseRequests(fn: Register): void {
  register = fn;
}

/** Returns a function that removes the handler again. */
export function onWindowCloseRequested(handler: CloseHandler): () => void {
  return register(handler);
}
