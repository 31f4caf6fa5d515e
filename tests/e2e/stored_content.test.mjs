// Stored content that a form cannot edit, in the real window: a snippet
// whose content holds a mark its editor does not know, and a note whose body
// holds a list, open read-only with a notice that is in sight, and a save
// from the keyboard after a title change keeps the stored content whole.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { clickByText, findByText, invoke, paintedScreenshot, sleep, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { createProject, projectFolder, stepper } from './pages.mjs';
import { Session } from './lib/webdriver.mjs';

const slug = 'stored-content';
const SIZES = [
  [1280, 800],
  [900, 600],
];
const SNIPPET_CONTENT = {
  content: [
    {
      content: [
        { marks: [{ attrs: { commentId: 'c-1', commentText: 'check' }, type: 'inlineComment' }], text: 'Signed copy', type: 'text' },
      ],
      type: 'paragraph',
    },
  ],
  type: 'doc',
};
const NOTE_CONTENT = {
  content: [
    { content: [{ text: 'Born at sea.', type: 'text' }], type: 'paragraph' },
    { content: [{ content: [{ content: [{ text: 'a scar', type: 'text' }], type: 'paragraph' }], type: 'listItem' }], type: 'bulletList' },
  ],
  type: 'doc',
};

describe('stored content a form cannot edit', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const snippetFile = (title) =>
    readdirSync(join(app.home, '.korvi', 'snippets'))
      .map((f) => JSON.parse(readFileSync(join(app.home, '.korvi', 'snippets', f), 'utf8')))
      .find((s) => s.title.startsWith(title));
  const noteFile = (title) => {
    const dir = join(projectFolder(app.home, slug), 'notes');
    return readdirSync(dir)
      .map((f) => JSON.parse(readFileSync(join(dir, f), 'utf8')))
      .find((n) => n.title.startsWith(title));
  };
  // The notice is drawn inside the window, above the content it is about.
  const noticeInSight = (contentCss) =>
    session.execute(
      `const notice = document.querySelector('[role="dialog"] [role="status"]');
       const content = document.querySelector(arguments[0]);
       if (!notice || !content) return 'missing';
       const n = notice.getBoundingClientRect();
       const c = content.getBoundingClientRect();
       if (n.top < 0 || n.bottom > innerHeight || n.left < 0 || n.right > innerWidth) return 'outside the window';
       return n.bottom <= c.top ? notice.textContent : 'not above the content';`,
      contentCss,
    );
  const focusedLabel = () =>
    session.execute(`return document.activeElement?.textContent?.trim() || document.activeElement?.getAttribute('placeholder')`);
  // Tab until the button labelled `label` has the focus, then Enter.
  const pressByKeyboard = async (label) => {
    for (let i = 0; i < 20 && (await focusedLabel()) !== label; i += 1) await session.pressKeys(Session.keys.Tab);
    assert.equal(await focusedLabel(), label);
    await session.pressKeys(Session.keys.Enter);
  };

  useApp('stored-content', {
    async ready(started) {
      app = started;
      session = app.session;
    },
  });

  step('sets up a project with an own snippet and a note of rich content', async () => {
    await createProject(session, 'Stored Content');
    await invoke(session, 'save_snippet', {
      title: 'Signed',
      category: 'custom',
      description: '',
      content: SNIPPET_CONTENT,
      target: 'back-matter',
    });
    await invoke(session, 'save_note', {
      args: { projectPath: projectFolder(app.home, slug), title: 'Elara', category: 'character', content: NOTE_CONTENT, fields: [] },
    });
  });

  for (const [width, height] of SIZES) {
    step(`a snippet with an unknown mark opens read-only and keeps it through a save, at ${width}x${height}`, async () => {
      await session.setWindowRect({ width, height });
      await sleep(300);
      const buttons = await session.findElements('[title="Add page"]');
      await session.click(buttons[1]);
      await clickByText(session, 'Insert from Library', '[role="menuitem"]');
      await session.click(await findByText(session, 'Signed', '[data-testid="snippet-item"]'));
      await clickByText(session, 'Edit', '[role="dialog"] button');
      const box = '[role="dialog"] .tiptap-editor';
      await waitFor(() => session.execute(`return document.querySelector(arguments[0])?.textContent === 'Signed copy'`, box), {
        what: 'the stored text in the form',
      });
      assert.equal(await session.execute(`return document.querySelector(arguments[0]).isContentEditable`, box), false);
      assert.match(await noticeInSight(box), /cannot show/);
      await paintedScreenshot(session, `stored-content-snippet-${width}x${height}`);
      // The title has the focus: type a new one over it, then save from the keyboard.
      await session.pressKeys(Session.keys.Control, 'a');
      await session.sendKeys(await session.findElement('input[placeholder="e.g. About the Author"]'), `Signed ${width}`);
      await pressByKeyboard('Update Snippet');
      await findByText(session, `Signed ${width}`, 'h3');
      const stored = await waitFor(() => snippetFile(`Signed ${width}`), { what: 'the saved snippet' });
      assert.deepEqual(stored.content, SNIPPET_CONTENT);
      await session.pressKeys(Session.keys.Escape);
      await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the library to close' });
    });

    step(`a note whose body holds a list opens read-only and keeps it through a save, at ${width}x${height}`, async () => {
      await session.setWindowRect({ width, height });
      await sleep(300);
      if ((await session.findElements('[data-testid="note-row"]')).length === 0) {
        await session.click(await waitForElement(session, '[title="Toggle Story Bible"]'));
      }
      await clickByText(session, 'Elara', '[data-testid="note-row"]');
      const body = '[role="dialog"] [aria-label="Notes"][contenteditable]';
      await waitForElement(session, body);
      assert.equal(await session.execute(`return document.querySelector(arguments[0]).contentEditable`, body), 'false');
      assert.deepEqual(
        await session.execute(`return [...document.querySelectorAll(arguments[0] + ' p')].map((p) => p.textContent)`, body),
        ['Born at sea.', 'a scar'],
      );
      assert.match(await noticeInSight(body), /cannot show/);
      await paintedScreenshot(session, `stored-content-note-${width}x${height}`);
      await session.pressKeys(Session.keys.Control, 'a');
      await session.sendKeys(await session.findElement('input[placeholder="e.g. Captain Elara Voss"]'), `Elara ${width}`);
      await pressByKeyboard('Save Changes');
      await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the note to close' });
      const stored = await waitFor(() => noteFile(`Elara ${width}`), { what: 'the saved note' });
      assert.deepEqual(stored.content, NOTE_CONTENT);
      await session.click(await waitForElement(session, '[title="Toggle Story Bible"]'));
    });
  }
});
