// Tells the window which language the open book is written in, so that the
// web view checks spelling against that language's dictionary (American
// English when none is installed for it). Outside the program nothing happens.
export const SPELL_LANGUAGE_HANDLER = 'korviSpellLanguage';

export function setSpellCheckLanguage(language: string): void {
  const handler = window.webkit?.messageHandlers?.[SPELL_LANGUAGE_HANDLER];
  try {
    void handler?.postMessage(language);
  } catch (error) {
    console.error('Failed to set the spelling language:', error);
  }
}
