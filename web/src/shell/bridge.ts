// The wire between the page and the native shell. The shell defines
// `window.__KORVI_BRIDGE__` (a token and the message handler's name) before
// any page script runs; each call posts one JSON text to that handler and
// receives one JSON text back: {ok: true, value} or {ok: false, error}.
// The shell in turn calls `window.__korviShell` to deliver events and to ask
// the page to save before the window closes.

export interface BridgeHandle {
  token: string;
  handler: string;
  // The help chat's service, a setting of the native build; empty: none.
  supportBaseUrl?: string;
}

export interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

export interface EventMessage<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

// What the native side (and the end-to-end tests, which drive the page from
// outside) reach on the page.
export interface ShellGlobal {
  deliver(handler: number, event: string, id: number, payloadJson: string): void;
  closeRequested(): Promise<void>;
  invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  listen(event: string, handler: (message: EventMessage) => void): Promise<() => void>;
  onCloseRequested(handler: () => Promise<void> | void): () => void;
}

declare global {
  interface Window {
    __KORVI_BRIDGE__?: BridgeHandle;
    __korviShell?: ShellGlobal;
    webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  }
}

type Callback = (message: EventMessage) => void;
type CloseHandler = () => Promise<void> | void;

const callbacks = new Map<number, Callback>();
const closeHandlers = new Set<CloseHandler>();
let nextCallback = 1;

export function registerCallback(callback: Callback): number {
  const id = nextCallback++;
  callbacks.set(id, callback);
  return id;
}

export function unregisterCallback(id: number): void {
  callbacks.delete(id);
}

export function addCloseHandler(handler: CloseHandler): () => void {
  closeHandlers.add(handler);
  return () => {
    closeHandlers.delete(handler);
  };
}

function deliver(handler: number, event: string, id: number, payloadJson: string): void {
  const callback = callbacks.get(handler);
  if (!callback) return;
  let payload: unknown = null;
  try {
    payload = JSON.parse(payloadJson);
  } catch {
    payload = payloadJson;
  }
  callback({ event, id, payload });
}

async function closeRequested(): Promise<void> {
  // Every handler gets its turn; one that fails does not keep the others
  // from saving, nor the window from closing.
  await Promise.allSettled([...closeHandlers].map(async (h) => h()));
}

// Connects the page's side once per page; later calls keep what is there.
export function installShellGlobal(parts: Pick<ShellGlobal, 'invoke' | 'listen'>): void {
  if (typeof window === 'undefined' || window.__korviShell) return;
  const global: ShellGlobal = { deliver, closeRequested, onCloseRequested: addCloseHandler, ...parts };
  Object.defineProperty(window, '__korviShell', {
    value: Object.freeze(global),
    configurable: true,
    enumerable: false,
    writable: false,
  });
}
