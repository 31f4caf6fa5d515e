// The application's identity as the native side holds it.
import { invoke } from './core';

export function getName(): Promise<string> {
  return invoke('plugin:app|name');
}

export function getVersion(): Promise<string> {
  return invoke('plugin:app|version');
}
