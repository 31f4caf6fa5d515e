// The update check. The native updater is not part of this version: check
// rejects with its error text, which the update notification logs.
import { registerCallback, unregisterCallback } from './bridge';
import { invoke } from './core';

export interface UpdateInfo {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson?: unknown;
}

export type DownloadEvent =
  { event: 'Started'; data: { contentLength?: number } } | { event: 'Progress'; data: { chunkLength: number } } | { event: 'Finished' };

export function check(): Promise<UpdateInfo | null> {
  return invoke('plugin:updater|check');
}

export async function downloadAndInstall(rid: number, onEvent: (event: DownloadEvent) => void): Promise<void> {
  const channel = registerCallback((m) => onEvent(m.payload as DownloadEvent));
  try {
    await invoke('plugin:updater|download_and_install', { rid, onEvent: channel });
  } finally {
    unregisterCallback(channel);
  }
}
