// invoke: calls a native command (the program's own, or a plugin's as
// "plugin:NAME|COMMAND") with one object of arguments. It resolves with the
// command's JSON answer and rejects with the error text, always a plain string.
import { errorText } from '../common/errorText';

export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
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
