// The library's commands: listing the projects, opening one and creating a
// new one. The client and the store are passed in (tests give fakes); each
// failure is logged with its step's prefix and passed on to the caller,
// which shows it to the author.
import type { CommandClient } from '../commands/client';
import type { useAppStore } from '../store/appStore';
import type { ProjectListEntry } from '../types';

export const UNKNOWN_AUTHOR = 'Unknown Author';

export interface LibraryDeps {
  commands: Pick<CommandClient, 'listProjects' | 'openProject' | 'createProject'>;
  store: Pick<typeof useAppStore, 'getState'>;
}

export async function loadProjects({ commands }: LibraryDeps): Promise<ProjectListEntry[]> {
  try {
    return await commands.listProjects();
  } catch (error) {
    console.error('Failed to load projects:', error);
    throw error;
  }
}

/** Opens a project and hands it to the store, which shows the editor. */
export async function openProject(path: string, { commands, store }: LibraryDeps): Promise<void> {
  try {
    const manifest = await commands.openProject(path);
    store.getState().setProject(path, manifest);
  } catch (error) {
    console.error('Failed to open project:', error);
    throw error;
  }
}

/** Creates a project in the library folder and opens it. A blank title
 *  sends nothing; a blank author name becomes "Unknown Author". */
export async function createProject(title: string, authorName: string, { commands, store }: LibraryDeps): Promise<void> {
  const bookTitle = title.trim();
  if (bookTitle === '') return;
  const author = authorName.trim() || UNKNOWN_AUTHOR;
  try {
    const path = await commands.createProject(bookTitle, author);
    const manifest = await commands.openProject(path);
    store.getState().setProject(path, manifest);
  } catch (error) {
    console.error('Failed to create project:', error);
    throw error;
  }
}
