// The updater plugin: one check for a newer version, then its download,
// signature check and installation, with progress on a channel.
import { registerCallback, unregisterCallback } from './bridge';
import { invokePlugin } from './core';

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
  return invokePlugin('plugin:updater|check') as Promise<UpdateInfo | null>;
}

export async function downloadAndInstall(rid: number, onEvent: (event: DownloadEvent) => void): Promise<void> {
  const channel = registerCallback((m) => onEvent(m.payload as DownloadEvent));
  try {
    await invokePlugin('plugin:updater|download_and_install', { rid, onEvent: channel });
  } finally {
    unregisterCallback(channel);
  }
}
