// Switching sections quickly in the real window: the keys typed at once
// after a click on a spine row (or Enter on it) go into the section that
// opens, every one of them and in order, while its file is still being read.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { paintedScreenshot, sleep, useApp, waitFor } from './lib/app.mjs';
import { ELEMENT_KEY, Session } from './lib/webdriver.mjs';
import { addChapters, createProject, manifestOf, projectFolder, resizeWindow, shownSection, spineRowButton } from './pages.mjs';

const SLUG = 'the-quick-switch';
const keyActions = (text) =>
  [...text].flatMap((value) => [
    { type: 'keyDown', value },
    { type: 'keyUp', value },
  ]);

/** One batch of input, as a quick typist gives it: a click on `button`
 *  (or, from the keyboard, Enter on it) and at once the keys of `text`. */
async function openAndType(session, button, text, keyboard) {
  const keys = keyActions(text);
  let actions;
  if (keyboard) {
    await session.execute('arguments[0].focus()', { [ELEMENT_KEY]: button });
    actions = [{ type: 'key', id: 'keyboard', actions: [...keyActions(Session.keys.Enter), ...keys] }];
  } else {
    const pointer = [
      { type: 'pointerMove', origin: { [ELEMENT_KEY]: button }, x: 0, y: 0 },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerUp', button: 0 },
    ];
    actions = [
      { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [...pointer, ...keys.map(() => ({ type: 'pause' }))] },
      { type: 'key', id: 'keyboard', actions: [...pointer.map(() => ({ type: 'pause' })), ...keys] },
    ];
  }
  await session.cmd('POST', '/actions', { actions });
  await session.cmd('DELETE', '/actions');
}

describe('keys typed while a section opens', () => {
  let app;
  let session;
  let chapters;
  useApp('typing-ahead', {
    async ready(started) {
      app = started;
      session = started.session;
      await createProject(session, 'The Quick Switch');
      chapters = await addChapters(session, app.home, SLUG, 3);
    },
  });

  for (const [width, height, keyboard] of [
    [1280, 800, false],
    [900, 600, true],
  ]) {
    it(`go into that section, in order, at ${width}x${height} with the ${keyboard ? 'keyboard' : 'mouse'}`, async () => {
      await resizeWindow(session, width, height);
      await session.execute("document.querySelector('.tiptap-editor').focus()");
      const typed = new Map(chapters.map((c) => [c.file, '']));
      // Back and forth through the three chapters, each switch at once
      // followed by a few words.
      const order = [1, 2, 0, 2, 1, 0, 1, 2];
      for (const [step, index] of order.entries()) {
        const entry = chapters[index];
        const words = ` ${keyboard ? 'key' : 'mouse'} ${step} quick`;
        // The keyboard is in the text of the section shown before.
        await waitFor(() => session.execute("return document.activeElement === document.querySelector('.tiptap-editor')"), {
          what: 'the keyboard in the text',
        });
        await openAndType(session, await spineRowButton(session, entry), words, keyboard);
        typed.set(entry.file, typed.get(entry.file) + words);
        const want = typed.get(entry.file);
        const seen = await waitFor(
          async () => {
            const now = await shownSection(session);
            return now.active === `spine-row-chapter/${entry.file}` && now.text.endsWith(want) ? now : null;
          },
          { timeoutMs: 5_000, what: `${entry.title} ending in "${want}"` },
        ).catch(async (error) => {
          const now = await shownSection(session);
          throw new Error(`${error.message}; shown: ${JSON.stringify(now)}`);
        });
        assert.ok(seen.text.endsWith(want));
      }
      await paintedScreenshot(session, `typing-ahead-${width}x${height}`);
      // What was typed is what is stored.
      await waitFor(
        async () => (await session.execute('return document.querySelector(\'[data-testid="save-state"]\').textContent')) === 'Saved',
        { what: 'everything saved' },
      );
      await sleep(200);
      for (const entry of manifestOf(app.home, SLUG).spine.filter((e) => e.type === 'chapter')) {
        const stored = readFileSync(join(projectFolder(app.home, SLUG), 'chapters', `${entry.file}.json`), 'utf8');
        assert.ok(stored.includes(typed.get(entry.file)), `${entry.title} holds "${typed.get(entry.file)}"`);
      }
    });
  }
});
