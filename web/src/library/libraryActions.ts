// The library's commands: listing the projects, opening one and creating a
// new one. The client and the store are passed in (tests give fakes); each
// failure is logged with its step's prefix and passed on to the caller,
// which shows it to the author.
import type { CommandClient } from '../commands/client';
import { logged } from '../common/logged';
import type { useAppStore } from '../store/appStore';
import type { ProjectListEntry } from '../types';

export const UNKNOWN_AUTHOR = 'Unknown Author';

export interface LibraryDeps {
  commands: Pick<CommandClient, 'listProjects' | 'openProject' | 'createProject'>;
  store: Pick<typeof useAppStore, 'getState'>;
}

export function loadProjects({ commands }: LibraryDeps): Promise<ProjectListEntry[]> {
  return logged('Failed to load projects:', () => commands.listProjects());
}

// The listing asked for as soon as the page's code runs, so that a large
// library is read while the first screen is still being drawn; its answer,
// once there, so that the first screen can be drawn with the books.
let listingAtStart: Promise<ProjectListEntry[]> | null = null;
let answeredAtStart: ProjectListEntry[] | null = null;

/** Starts the listing; settles (never fails) once it has answered. */
export function startListingProjects(deps: LibraryDeps): Promise<void> {
  const listing = loadProjects(deps);
  listingAtStart = listing;
  // Its failure is logged above and reaches whoever takes it.
  return listing.then(
    (list) => {
      if (listingAtStart === listing) answeredAtStart = list;
    },
    () => {},
  );
}

/** The books of the listing started with the page, when it has answered
 *  and has not been taken yet. */
export function answeredProjectListing(): ProjectListEntry[] | null {
  return answeredAtStart;
}

/** The listing started with the page, the first time; a fresh one after. */
export function takeProjectListing(deps: LibraryDeps): Promise<ProjectListEntry[]> {
  const listing = listingAtStart ?? loadProjects(deps);
  listingAtStart = null;
  answeredAtStart = null;
  return listing;
}

/** Opens a project and hands it to the store, which shows the editor. */
export async function openProject(path: string, { commands, store }: LibraryDeps): Promise<void> {
  const manifest = await logged('Failed to open project:', () => commands.openProject(path));
  store.getState().setProject(path, manifest);
}

/** Creates a project in the library folder and opens it. A blank title
 *  sends nothing; a blank author name becomes "Unknown Author". */
export async function createProject(title: string, authorName: string, { commands, store }: LibraryDeps): Promise<void> {
  const bookTitle = title.trim();
  if (bookTitle === '') return;
  const author = authorName.trim() || UNKNOWN_AUTHOR;
  const opened = await logged('Failed to create project:', async () => {
    const path = await commands.createProject(bookTitle, author);
    return { path, manifest: await commands.openProject(path) };
  });
  store.getState().setProject(opened.path, opened.manifest);
}
