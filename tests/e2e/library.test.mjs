// The library and the spine in the real window: create a project, open it,
// add, rename, reorder and delete chapters, and find each change in the
// project's manifest on disk; leave, reopen, and find everything as left.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import {
  clickByText,
  findByText,
  invokeResult,
  readJson,
  screenshot,
  sleep,
  type,
  typeKeys,
  useApp,
  waitFor,
  waitForElement,
} from './lib/app.mjs';
import { fill } from './pages.mjs';

const SPACE = '\uE00D';
const ARROW_UP = '\uE013';
const CONTROL = '\uE009';
const END = '\uE010';
const EDITOR = '.tiptap-editor';

const projectDir = 'the-long-road';
const manifestPath = join('.korvi', 'projects', projectDir, 'korvi.json');

describe('library and spine', () => {
  let app;
  let session;
  const manifest = () => readJson(app.home, manifestPath);
  const chapterTitles = () =>
    manifest()
      .spine.filter((e) => e.type === 'chapter')
      .map((e) => e.title);
  const rowTitles = () =>
    session.execute(
      `return [...document.querySelectorAll('[data-testid^="spine-row-chapter/"] [data-spine-title]')]
         .map((title) => title.textContent.trim());`,
    );
  // Buttons that show only while the pointer is over their row are pressed by script.
  const pressInRow = (rowTitle, buttonTitle) =>
    session.execute(
      `const [rowTitle, buttonTitle] = arguments;
       const row = [...document.querySelectorAll('[data-testid^="spine-row-"]')]
         .find((r) => r.querySelector('[data-spine-title]').textContent.trim() === rowTitle);
       row.querySelector('[title="' + buttonTitle + '"]').click();`,
      rowTitle,
      buttonTitle,
    );

  // Until the program answers the project commands there is nothing to drive.
  let missing = null;
  const step = (name, fn) =>
    it(name, async (t) => {
      if (missing) return t.skip(missing);
      try {
        return await fn(t);
      } catch (error) {
        // What the window showed and where the keyboard was when the step
        // failed, for a failure that does not come back when run again.
        await screenshot(session, `library-failed-${name.replaceAll(/\W+/g, '-')}`).catch(() => {});
        const state = await session
          .execute(
            `const a = document.activeElement;
             return JSON.stringify({
               focus: a ? a.outerHTML.slice(0, 160) : null,
               dialogs: [...document.querySelectorAll('[role="dialog"],[role="alertdialog"]')].map((d) => d.getAttribute('aria-label')),
               inputs: [...document.querySelectorAll('[role="dialog"] input')].map((i) => i.value),
               alerts: [...document.querySelectorAll('[role="alert"]')].map((e) => e.textContent),
               rows: [...document.querySelectorAll('[data-spine-title]')].map((e) => e.textContent),
             });`,
          )
          .catch((e) => `unreadable: ${e.message}`);
        error.message += `\npage: ${state}`;
        throw error;
      }
    });

  // A picture once the web fonts are in and the page has painted.
  const picture = async (name) => {
    await session.executeAsync(
      `const done = arguments[0];
       document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));`,
    );
    return screenshot(session, name);
  };

  useApp('library', {
    async ready(started) {
      app = started;
      session = app.session;
      const list = await invokeResult(session, 'list_projects', {});
      if (!list.ok) missing = `list_projects fails: ${list.error}`;
      for (const cmd of ['create_chapter', 'reorder_spine']) {
        const r = await invokeResult(session, cmd, {});
        if (!r.ok && r.error === `Command ${cmd} not found`) missing = `the program has no ${cmd} yet`;
      }
    },
    // What the window showed last, for a failed run.
    beforeStop: () => picture('library-last').catch(() => {}),
  });

  step('shows the empty library', async () => {
    await findByText(session, 'No projects yet', 'p');
    await picture('library-empty');
  });

  step('creates a project and opens it on its first entry', async () => {
    await clickByText(session, 'New Project');
    const title = await waitForElement(session, 'input[placeholder="My Great Novel"]');
    await session.sendKeys(title, 'The Long Road');
    await type(session, 'input[placeholder="Jane Author"]', 'Ada Writer');
    await clickByText(session, 'Create');
    await waitForElement(session, '[data-testid="editor-view"]');
    const m = await waitFor(() => existsSync(join(app.home, manifestPath)) && manifest(), {
      what: 'the manifest',
    });
    assert.equal(m.title, 'The Long Road');
    assert.equal(m.author.name, 'Ada Writer');
    // The first entry is shown (and highlighted) without a click.
    await waitForElement(session, '[data-testid^="spine-row-"] [aria-current="true"]');
    await picture('editor-new-project');
  });

  step('adds chapters numbered after the existing ones', async () => {
    const before = chapterTitles().length;
    await session.click(await session.findElement('[title="Add Chapter"]'));
    await waitFor(() => chapterTitles().length === before + 1, { what: 'a new chapter' });
    // The button rests while a chapter is being added and opened, which goes
    // on a moment after the manifest is written.
    await waitFor(() => session.execute(`return !document.querySelector('[title="Add Chapter"]').disabled;`), {
      what: 'Add Chapter to be ready again',
    });
    await session.click(await session.findElement('[title="Add Chapter"]'));
    await waitFor(() => chapterTitles().length === before + 2, { what: 'a second chapter' });
    assert.deepEqual(chapterTitles().slice(-2), [`Chapter ${before + 1}`, `Chapter ${before + 2}`]);
    await waitFor(async () => (await rowTitles()).length === before + 2, { what: 'the new rows' });
  });

  step('renames a chapter', async () => {
    const last = chapterTitles().at(-1);
    await pressInRow(last, 'More actions');
    await clickByText(session, 'Rename');
    const field = await waitForElement(session, '[role="dialog"] input');
    // Set through an input event: a clear that the page re-renders over
    // before the first key would leave the old title in front of the new.
    await fill(session, '[role="dialog"] input', 'The Crossing');
    await session.sendKeys(field, '\uE007');
    await waitFor(() => chapterTitles().at(-1) === 'The Crossing', { what: 'the renamed chapter' });
    await waitFor(async () => (await rowTitles()).at(-1) === 'The Crossing', { what: 'the renamed row' });
  });

  step('moves a chapter up with the keyboard and stores the order', async () => {
    const order = chapterTitles();
    const handle = await session.findElement('[aria-label="Drag The Crossing"]');
    for (const key of [SPACE, ARROW_UP, SPACE]) {
      await session.sendKeys(handle, key);
      await sleep(300);
    }
    const expected = [...order.slice(0, -2), order.at(-1), order.at(-2)];
    await waitFor(() => JSON.stringify(chapterTitles()) === JSON.stringify(expected), {
      what: `the order ${expected.join(', ')}`,
    });
    assert.deepEqual(await rowTitles(), expected);
  });

  step('deletes a chapter and its file', async () => {
    const victim = manifest().spine.find((e) => e.title === 'The Crossing');
    const file = join(app.home, '.korvi', 'projects', projectDir, 'chapters', `${victim.file}.json`);
    assert.ok(existsSync(file));
    await pressInRow('The Crossing', 'More actions');
    await clickByText(session, 'Delete');
    await findByText(session, 'Delete "The Crossing"?', 'h2');
    await picture('spine-delete-dialog');
    await clickByText(session, 'Delete', '[role="dialog"] button');
    await waitFor(() => !manifest().spine.some((e) => e.file === victim.file), { what: 'the entry to go' });
    assert.equal(existsSync(file), false);
  });

  step('finds everything as left after leaving and reopening', async () => {
    const spine = manifest().spine;
    const first = spine.find((e) => e.type === 'chapter');
    const chapterFile = join(app.home, '.korvi', 'projects', projectDir, 'chapters', `${first.file}.json`);
    const editorText = () => session.execute(`return document.querySelector('${EDITOR}')?.textContent ?? ''`);

    // Typed just before leaving: written before the library shows, not 2 s later.
    await clickByText(session, first.title, '[data-testid^="spine-row-"] button');
    await waitFor(async () => (await editorText()).includes(first.title), { what: 'the chapter in the editor' });
    await session.click(await session.findElement(EDITOR));
    await session.pressKeys(CONTROL, END);
    await typeKeys(session, ' Written before leaving.');
    await session.click(await session.findElement('[title="Back to Library"]'));
    await findByText(session, 'The Long Road');
    assert.match(readFileSync(chapterFile, 'utf8'), /Written before leaving\./);

    await findByText(session, 'The Long Road');
    await findByText(session, `${spine.filter((e) => e.type === 'chapter').length} chapter`);
    await picture('library-one-project');
    await clickByText(session, 'The Long Road');
    await waitForElement(session, '[data-testid="editor-view"]');
    await waitFor(async () => (await rowTitles()).length === spine.filter((e) => e.type === 'chapter').length, {
      what: 'the rows',
    });
    assert.deepEqual(
      await rowTitles(),
      spine.filter((e) => e.type === 'chapter').map((e) => e.title),
    );
    await clickByText(session, first.title, '[data-testid^="spine-row-"] button');
    await waitFor(async () => (await editorText()).includes('Written before leaving.'), {
      what: 'the typed text after reopening',
    });
    await picture('editor-reopened');
  });
});
