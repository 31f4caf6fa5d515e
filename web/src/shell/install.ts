// Puts the page's side of the shell on the window once (the native side and
// the end-to-end tests reach it there). It sits above both the command call
// and the event channel, so neither has to know the other.
import { installShellGlobal } from './bridge';
import { sendToNative } from './core';
import { listen } from './event';

installShellGlobal({ invoke: sendToNative, listen: (event, handler) => listen(event, handler) });
