// Failures said where the author looks, in the real window: a section whose
// file is gone or does not parse says so in the editing area while the rest
// of the window works on; a cover file that is no picture leaves the book in
// its place, on the card and in the inspector, which says why; a project
// that cannot be created leaves the keyboard in the dialog.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { click, clickByText, findByText, paintedScreenshot, sleep, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { ELEMENT_KEY, Session } from './lib/webdriver.mjs';
import { addChapters, createProject, projectFolder, resizeWindow, shownSection, spineRowButton } from './pages.mjs';

const SLUG = 'the-torn-pages';
const EDITOR = '.tiptap-editor';

describe('failures said where the author looks', () => {
  let app;
  let session;
  let chapters;
  useApp('failures-shown', {
    async ready(started) {
      app = started;
      session = started.session;
      await createProject(session, 'The Torn Pages');
      chapters = await addChapters(session, app.home, SLUG, 3);
    },
  });

  const press = async (entry, keyboard) => {
    const button = await spineRowButton(session, entry);
    if (!keyboard) return session.click(button);
    await session.execute('arguments[0].focus()', { [ELEMENT_KEY]: button });
    await session.pressKeys(Session.keys.Enter);
  };

  for (const [width, height, keyboard] of [
    [1280, 800, false],
    [900, 600, true],
  ]) {
    it(`a section that cannot be read says so in the editing area at ${width}x${height}, and the rest works on`, async () => {
      await resizeWindow(session, width, height);
      const [first, gone, torn] = chapters;
      const folder = join(projectFolder(app.home, SLUG), 'chapters');
      rmSync(join(folder, `${gone.file}.json`), { force: true });
      writeFileSync(join(folder, `${torn.file}.json`), '{"type": "doc", "content": [');
      await press(first, keyboard);
      await waitFor(async () => (await shownSection(session)).active === `spine-row-chapter/${first.file}`, { what: 'the first chapter' });

      for (const [entry, cause] of [
        [gone, /No such file/],
        [torn, /parse/i],
      ]) {
        await press(entry, keyboard);
        const area = await waitFor(
          async () => {
            const now = await shownSection(session);
            // The message of the section before stays until this one has answered.
            return now.alerts.some((a) => a.startsWith('Failed to load chapter: ') && cause.test(a)) ? now : null;
          },
          { what: `the failure of ${entry.title} in the editing area` },
        );
        assert.equal(area.alerts.length, 1, 'one message');
        assert.equal(area.active, `spine-row-chapter/${first.file}`, 'the section shown before stays');
        await paintedScreenshot(session, `load-failure-${entry.title.replace(/ /g, '-')}-${width}x${height}`);
      }

      // The section on screen still takes what is typed.
      await session.execute(`document.querySelector('${EDITOR}').focus()`);
      await typeKeys(session, ` still ${width}`);
      await waitFor(async () => (await shownSection(session)).text.endsWith(` still ${width}`), { what: 'the typed text' });
      // Opening a readable section again takes the message away.
      await press(first, keyboard);
      await waitFor(async () => (await shownSection(session)).alerts.length === 0, { what: 'the message gone' });
    });
  }

  it('a cover file that is no picture shows the book on the card and in the inspector, which says so', async () => {
    await resizeWindow(session, 1280, 800);
    writeFileSync(join(projectFolder(app.home, SLUG), 'assets', 'cover.png'), 'this is not a picture\n');
    await click(session, '[title="Back to Library"]');
    const card = await findByText(session, 'The Torn Pages', 'button');
    // The card's cover area: the book, no broken picture.
    const cardCover = () =>
      session.execute(
        `const area = arguments[0].firstElementChild;
         return { images: area.querySelectorAll('img').length, books: area.querySelectorAll('svg.lucide-book-open').length };`,
        { [ELEMENT_KEY]: card },
      );
    await waitFor(async () => (await cardCover()).books === 1, { what: 'the book on the card' });
    await sleep(500);
    assert.deepEqual(await cardCover(), { images: 0, books: 1 });
    await paintedScreenshot(session, 'cover-not-a-picture-library');

    await session.click(card);
    await waitForElement(session, '[data-testid="cover-fallback"]');
    const inspector = await session.execute(`const panel = document.querySelector('[data-panel="inspector"]');
      return { images: panel.querySelectorAll('img').length, alerts: [...panel.querySelectorAll('[role="alert"]')].map((a) => a.textContent),
               buttons: [...panel.querySelectorAll('button[title$="cover"]')].map((b) => b.title) };`);
    assert.equal(inspector.images, 0);
    assert.deepEqual(inspector.alerts, [
      'The cover image cannot be shown: its file is not a picture this program can read. Replace or remove it.',
    ]);
    assert.deepEqual(inspector.buttons, ['Replace cover', 'Remove cover']);
    await paintedScreenshot(session, 'cover-not-a-picture-inspector');
    await resizeWindow(session, 900, 600);
    // The inspector waits for room at this width; its switch brings it.
    if (await session.execute('return document.querySelector(\'button[aria-label="Toggle Inspector"]\').hasAttribute("data-no-room")')) {
      await click(session, 'button[aria-label="Toggle Inspector"]');
    }
    await waitFor(() => session.execute('return document.querySelector(\'[data-panel="inspector"]\').dataset.placement === "shown"'), {
      what: 'the inspector shown',
    });
    await paintedScreenshot(session, 'cover-not-a-picture-inspector-900x600');
  });
});

describe('a project that cannot be created', () => {
  let session;
  useApp('create-fails', {
    // The library's folder is a file: nothing can be made in it.
    prepare(home) {
      mkdirSync(join(home, '.korvi'));
      writeFileSync(join(home, '.korvi', 'projects'), 'not a folder');
    },
    async ready(started) {
      session = started.session;
    },
  });

  const focus = () =>
    session.execute(`const d = document.querySelector('[role="dialog"]');
      const at = document.activeElement;
      return { inDialog: !!d && d.contains(at), placeholder: at?.placeholder ?? null, at: at?.outerHTML.slice(0, 60) };`);
  const failure = () => session.execute('return document.querySelector(\'[role="dialog"] [role="alert"]\')?.textContent ?? null');

  it('keeps the keyboard in the dialog after a failed Create, also after "Keep Editing"', async () => {
    await clickByText(session, 'New Project');
    const title = await waitForElement(session, 'input[placeholder="My Great Novel"]');
    await session.sendKeys(title, 'Lost Letters');
    await clickByText(session, 'Create', '[role="dialog"] button');
    await waitFor(failure, { what: 'the failure in the dialog' });
    await sleep(300);
    const afterCreate = await focus();
    assert.ok(afterCreate.inDialog, `after the failed Create the keyboard is on ${afterCreate.at}`);
    assert.equal(afterCreate.placeholder, 'My Great Novel');
    await paintedScreenshot(session, 'create-failed');

    // Escape asks whether to drop the texts; "Keep Editing" goes back to them.
    await typeKeys(session, Session.keys.Escape);
    await clickByText(session, 'Keep Editing');
    await sleep(300);
    const afterKeep = await focus();
    assert.ok(afterKeep.inDialog, `after "Keep Editing" the keyboard is on ${afterKeep.at}`);
    assert.equal(afterKeep.placeholder, 'My Great Novel');

    // From the keyboard: Enter in the author field tries again and stays there.
    await typeKeys(session, Session.keys.Tab);
    await typeKeys(session, `Ana${Session.keys.Enter}`);
    await waitFor(failure, { what: 'the failure again' });
    await sleep(300);
    const afterEnter = await focus();
    assert.ok(afterEnter.inDialog, `after Enter the keyboard is on ${afterEnter.at}`);
    assert.equal(afterEnter.placeholder, 'Jane Author');
  });
});
