// The inspector's cover commands. The client and the file dialog are passed
// in (tests give fakes); each failure is logged with its step's prefix and
// passed on, so that the cover section shows it to the author.
import type { CommandClient } from '../commands/client';
import { logged } from '../common/logged';

export type CoverCommands = Pick<CommandClient, 'getCoverImage' | 'setCoverImage' | 'removeCoverImage'>;

/** The stored cover as a data address, or '' when there is none. */
export async function loadCover(commands: CoverCommands, projectPath: string): Promise<string> {
  const cover = await commands.getCoverImage(projectPath);
  return cover?.dataUrl ?? '';
}

/** Asks for a picture file and makes it the cover. Answers the new cover's
 *  data address, or null when the author cancelled the file dialog;
 *  `onChosen` runs once a file was chosen, before it is sent. */
export async function chooseCover(
  commands: CoverCommands,
  projectPath: string,
  chooseFile: () => Promise<string | null>,
  onChosen: () => void = () => {},
): Promise<string | null> {
  return logged('Failed to set cover image', async () => {
    const source = await chooseFile();
    if (!source) return null;
    onChosen();
    return (await commands.setCoverImage(projectPath, source)).dataUrl;
  });
}

export async function removeCover(commands: CoverCommands, projectPath: string): Promise<void> {
  await logged('Failed to remove cover image', () => commands.removeCoverImage(projectPath));
}
