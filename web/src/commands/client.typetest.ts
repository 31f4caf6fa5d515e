// Compiled by the page's type check, never run: each @ts-expect-error line
// is a misuse of the command map that must not compile (the check fails
// when it does), and the lines without one are uses that must.
import type { CoverImage, Note, NoteSummary } from '../types';
import { invoke, invokePlugin } from '../shell/core';
import { commandCaller, createCommandClient } from './client';

const call = commandCaller(() => Promise.reject(new Error('not run')));
const client = createCommandClient(() => Promise.reject(new Error('not run')));

export async function typeChecks(): Promise<void> {
  const note: Note = await call('get_note', { projectPath: '/p', id: 'n1' });
  const notes: NoteSummary[] = await client.listNotes('/p');
  const cover: CoverImage | null = await client.getCoverImage('/p');
  const nothing: null = await call('delete_note', { projectPath: '/p', id: 'n1' });
  await call('list_projects');
  await call('create_chapter', { projectPath: '/p', title: 'T' });
  await call('ai_generate_blurb', { projectPath: null, synopsis: 's', genre: 'g' });
  void [note, notes, cover, nothing];
  await invokePlugin('plugin:event|unlisten', { event: 'ai-progress', eventId: 1 });
  await invokePlugin('plugin:updater|check');

  // @ts-expect-error: no command has this name
  await call('get_notes', { projectPath: '/p' });
  // @ts-expect-error: get_note reads no key `noteId`
  await call('get_note', { projectPath: '/p', noteId: 'n1' });
  // @ts-expect-error: get_note's `id` is required
  await call('get_note', { projectPath: '/p' });
  // @ts-expect-error: list_projects takes no arguments
  await call('list_projects', { path: '/p' });
  // @ts-expect-error: an entry type is one of the enumeration's values
  await call('delete_chapter', { projectPath: '/p', fileName: 'f', entryType: 'preface' });
  // @ts-expect-error: afterIndex is a number
  await call('create_chapter', { projectPath: '/p', title: 'T', afterIndex: '1' });
  // @ts-expect-error: only the AI tools' project may be sent as null
  await call('export_epub', { projectPath: '/p', outputPath: null });

  // @ts-expect-error: no plugin command has this name
  await invokePlugin('plugin:event|lisen', { event: 'ai-progress', handler: 1 });
  // @ts-expect-error: unlisten reads no key `id`
  await invokePlugin('plugin:event|unlisten', { event: 'ai-progress', id: 1 });
  // @ts-expect-error: listen's `handler` is a number
  await invokePlugin('plugin:event|listen', { event: 'ai-progress', handler: 'h' });
  // @ts-expect-error: a plugin command goes through invokePlugin, with its arguments checked
  await invoke('plugin:dialog|open', { options: {} });

  // @ts-expect-error: a note has no `name`
  void (await call('get_note', { projectPath: '/p', id: 'n1' })).name;
  // @ts-expect-error: list_notes answers a list, not one summary
  void (await client.listNotes('/p')).id;
  // @ts-expect-error: the cover may be null
  void (await client.getCoverImage('/p')).dataUrl;
  // @ts-expect-error: delete_note answers nothing to read
  void (await client.deleteNote('/p', 'n1')).id;
  // @ts-expect-error: is_llm_configured answers a boolean
  const configured: string = await client.isLlmConfigured();
  void configured;
}
