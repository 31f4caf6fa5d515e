// Restart and exit of the program.
import { invokePlugin } from './core';

// Closes the window (the page saves first, like on the close button) and
// starts the program again.
export async function relaunch(): Promise<void> {
  await invokePlugin('plugin:process|restart');
}

export async function exit(code = 0): Promise<void> {
  await invokePlugin('plugin:process|exit', { code });
}
