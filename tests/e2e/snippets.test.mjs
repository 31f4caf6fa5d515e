// The snippet library in the real window: insert a built-in snippet as a new
// page, and create, edit and delete an own snippet, each checked on disk.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { click, clickByText, findByText, screenshot, sleep, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { createProject, fill, manifestOf, missingCommand, NO_PROJECT, projectFolder, stepper } from './pages.mjs';

const slug = 'harbour-lights';

describe('snippet library', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const snippetsDir = () => join(app.home, '.korvi', 'snippets');
  const ownSnippets = () =>
    existsSync(snippetsDir())
      ? readdirSync(snippetsDir())
          .filter((f) => f.endsWith('.json'))
          .map((f) => ({ file: f, ...JSON.parse(readFileSync(join(snippetsDir(), f), 'utf8')) }))
      : [];
  const openLibrary = async (section) => {
    const buttons = await session.findElements('[title="Add page"]');
    await session.click(buttons[section === 'front-matter' ? 0 : 1]);
    await clickByText(session, 'Insert from Library', '[role="menuitem"]');
    await findByText(session, 'Snippet Library', 'h2');
  };
  const itemTitled = (title) => findByText(session, title, '[data-testid="snippet-item"]');
  const editorText = () =>
    session.execute(`const el = document.querySelector('main .tiptap-editor') ?? document.querySelector('main [contenteditable]');
      return el ? el.textContent : null;`);
  // The editor's content box of the snippet form.
  const formEditor = () => waitForElement(session, '[role="dialog"] .tiptap-editor');

  useApp('snippets', {
    async ready(started) {
      app = started;
      session = app.session;
      state.missing = await missingCommand(session, [
        ['list_projects'],
        ['list_snippets'],
        ['insert_snippet_into_project', { ...NO_PROJECT, snippetId: 'x' }],
      ]);
    },
  });

  step('lists the eight built-in snippets', async () => {
    await createProject(session, 'Harbour Lights');
    await openLibrary('front-matter');
    await waitFor(async () => (await session.findElements('[data-testid="snippet-item"]')).length === 8, {
      what: 'eight built-in snippets',
    });
    await findByText(session, 'All Snippets', 'nav button');
    await session.click(await itemTitled('Dedication'));
    await findByText(session, 'Built-in template — edit after inserting into your book', 'p');
    await screenshot(session, 'snippet-library');
  });

  step('inserts the dedication as a new page that opens in the editor', async () => {
    const before = manifestOf(app.home, slug).spine;
    await clickByText(session, 'Insert into Book');
    await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the dialog to close' });
    const spine = await waitFor(
      () => {
        const s = manifestOf(app.home, slug).spine;
        return s.length === before.length + 1 ? s : null;
      },
      { what: 'the manifest to gain the page' },
    );
    const added = spine.find((e) => !before.some((b) => b.file === e.file));
    assert.equal(added.type, 'front-matter');
    assert.match(added.title, /Dedication/);
    assert.ok(existsSync(join(projectFolder(app.home, slug), 'front-matter', `${added.file}.json`)));
    // The new page is the one shown in the editor, with the snippet's text.
    const stored = JSON.parse(readFileSync(join(projectFolder(app.home, slug), 'front-matter', `${added.file}.json`), 'utf8'));
    const firstText = JSON.stringify(stored).match(/"text":"([^"]+)"/)?.[1];
    assert.ok(firstText, 'the inserted page has text');
    await waitFor(async () => (await editorText())?.includes(firstText), { what: 'the inserted text in the editor' });
    await findByText(session, added.title, '[data-testid^="spine-row-"]');
  });

  step('keeps a snippet being written when the backdrop is clicked', async () => {
    await openLibrary('back-matter');
    await clickByText(session, 'New Snippet');
    const title = await waitForElement(session, 'input[placeholder="e.g. About the Author"]');
    await session.sendKeys(title, 'Newsletter');
    // A click at the window's corner lands on the dimmed backdrop.
    await session.cmd('POST', '/actions', {
      actions: [
        {
          type: 'pointer',
          id: 'mouse',
          parameters: { pointerType: 'mouse' },
          actions: [
            { type: 'pointerMove', x: 5, y: 5, origin: 'viewport' },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
          ],
        },
      ],
    });
    await session.cmd('DELETE', '/actions');
    await sleep(200);
    assert.equal(
      await session.execute(`return document.querySelector('input[placeholder="e.g. About the Author"]')?.value ?? null`),
      'Newsletter',
    );
  });

  step('creates an own snippet in the snippets folder', async () => {
    await session.sendKeys(
      await waitForElement(session, 'input[placeholder="Brief description to help you find this snippet later"]'),
      'Sign-up page',
    );
    const editor = await formEditor();
    await session.click(editor);
    await session.sendKeys(editor, 'Join my readers list.');
    const select = await session.execute(`return [...document.querySelectorAll('[role="dialog"] select')].map((s) => s.value)`);
    assert.deepEqual(select, ['custom', 'back-matter']);
    await screenshot(session, 'snippet-form');
    await clickByText(session, 'Create Snippet');
    await findByText(session, 'Custom · back matter', 'p');
    const [own] = await waitFor(() => (ownSnippets().length === 1 ? ownSnippets() : null), { what: 'the snippet file' });
    assert.equal(own.file, `${own.id}.json`);
    assert.equal(own.title, 'Newsletter');
    assert.equal(own.description, 'Sign-up page');
    assert.equal(own.target, 'back-matter');
    assert.equal(own.builtIn, false);
    assert.match(JSON.stringify(own.content), /Join my readers list\./);
    await waitFor(async () => (await session.findElements('[data-testid="snippet-item"]')).length === 9, { what: 'nine snippets' });
  });

  step('edits the own snippet', async () => {
    await clickByText(session, 'Edit');
    const title = 'input[placeholder="e.g. About the Author"]';
    await waitForElement(session, title);
    await fill(session, title, 'Newsletter Sign-up');
    await clickByText(session, 'Update Snippet');
    await findByText(session, 'Newsletter Sign-up', 'h3');
    await waitFor(() => ownSnippets()[0]?.title === 'Newsletter Sign-up', { what: 'the edited file' });
    assert.equal(ownSnippets().length, 1);
  });

  step('deletes the own snippet after confirmation', async () => {
    const [own] = ownSnippets();
    await clickByText(session, 'Delete');
    const prompt = await waitFor(() => session.cmd('GET', '/alert/text'), { what: 'the confirmation box' });
    assert.equal(prompt, 'Delete this snippet? This cannot be undone.');
    await session.cmd('POST', '/alert/accept', {});
    await waitFor(() => !existsSync(join(snippetsDir(), `${own.id}.json`)), { what: 'the file to go' });
    await findByText(session, 'Select a snippet to preview', 'div');
    await waitFor(async () => (await session.findElements('[data-testid="snippet-item"]')).length === 8, { what: 'eight snippets' });
    await click(session, 'button[aria-label="Close"]');
  });
});
