// Native file dialogs.
import { invokePlugin } from './core';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  multiple?: boolean;
  directory?: boolean;
  defaultPath?: string;
}

export interface SaveDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  defaultPath?: string;
}

// The chosen path, the chosen paths when `multiple` is set, or null when the
// dialog was cancelled.
export function open(options: OpenDialogOptions & { multiple: true }): Promise<string[] | null>;
export function open(options?: OpenDialogOptions): Promise<string | null>;
export function open(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invokePlugin('plugin:dialog|open', { options }) as Promise<string | string[] | null>;
}

export function save(options: SaveDialogOptions = {}): Promise<string | null> {
  return invokePlugin('plugin:dialog|save', { options }) as Promise<string | null>;
}
