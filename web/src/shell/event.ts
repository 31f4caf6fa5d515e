// The app-wide event channel: the native side sends events such as
// "ai-progress" to every listener the page registered for that name.
import { registerCallback, unregisterCallback, type EventMessage } from './bridge';
import { invokePlugin } from './core';

export type Event<T> = EventMessage<T>;
export type EventCallback<T> = (event: Event<T>) => void;
export type UnlistenFn = () => void;

export async function unlisten(event: string, eventId: number): Promise<void> {
  await invokePlugin('plugin:event|unlisten', { event, eventId });
}

// Resolves with a function that stops the listener; after it is called the
// handler sees no further event, even one already on its way.
export async function listen<T>(event: string, handler: EventCallback<T>): Promise<UnlistenFn> {
  const handlerId = registerCallback(handler as EventCallback<unknown>);
  let eventId: number;
  try {
    eventId = (await invokePlugin('plugin:event|listen', { event, handler: handlerId })) as number;
  } catch (e) {
    unregisterCallback(handlerId);
    throw e;
  }
  return () => {
    unregisterCallback(handlerId);
    unlisten(event, eventId).catch(() => {});
  };
}

export async function emit(event: string, payload?: unknown): Promise<void> {
  await invokePlugin('plugin:event|emit', { event, payload });
}
