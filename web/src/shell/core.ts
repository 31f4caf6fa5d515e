// Calls a native command (the program's own, or a plugin's as
// "plugin:NAME|COMMAND") with one object of arguments. It resolves with the
// command's JSON answer and rejects with the error text, always a plain string.
// The page calls `invoke` and `invokePlugin`, whose names and arguments the
// generated contract checks; `sendToNative` takes any name, for the window's
// shell global that the end-to-end tests drive.
import { errorText } from '../common/errorText';
import type { CommandName, PluginCommandArgs, PluginCommandName } from '../commands/contract';

/** One of the program's own commands; the command client is connected here. */
export function invoke<T = unknown>(cmd: CommandName, args?: Record<string, unknown>): Promise<T> {
  return sendToNative<T>(cmd, args);
}

/** A plugin command, named and given its arguments as the plugin's rows
 *  declare them; what it answers is for the caller to read. */
export function invokePlugin<N extends PluginCommandName>(
  cmd: N,
  ...args: keyof PluginCommandArgs<N> extends never ? [] : [PluginCommandArgs<N>]
): Promise<unknown> {
  return sendToNative(cmd, args[0]);
}

export function sendToNative<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const bridge = window.__KORVI_BRIDGE__;
    const handler = bridge ? window.webkit?.messageHandlers?.[bridge.handler] : undefined;
    if (!bridge || !handler) {
      reject('The command bridge is not available');
      return;
    }
    // JSON.stringify leaves out keys whose value is undefined, so an absent
    // optional argument never reaches the native side as null.
    let message: string;
    try {
      message = JSON.stringify({ cmd, args, token: bridge.token });
    } catch (e) {
      reject(`Arguments of ${cmd} cannot be sent: ${errorText(e)}`);
      return;
    }
    handler.postMessage(message).then(
      (raw) => {
        let envelope: { ok?: unknown; value?: unknown; error?: unknown };
        try {
          envelope = JSON.parse(String(raw));
        } catch {
          reject(`Unreadable answer to ${cmd}`);
          return;
        }
        if (envelope.ok === true) resolve(envelope.value as T);
        else reject(errorText(envelope.error));
      },
      (e: unknown) => reject(errorText(e)),
    );
  });
}
