// Misspellings in text as it stands, in the real window: a section saved
// with typos shows them underlined as soon as it opens and again when the
// author comes back to it, and so do a note and a snippet (their bodies and
// their one-line fields); correctly spelt words are never marked.
import { describe } from 'node:test';
import assert from 'node:assert/strict';

import { clickByText, findByText, invoke, paintedScreenshot, redPixels, sleep, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { createProject, projectFolder, stepper } from './pages.mjs';

const slug = 'spelling-test';
const TYPOS = ['qiuet', 'rvier', 'huose', 'Teh', 'gardne'];
const para = (text) => ({ content: [{ text, type: 'text' }], type: 'paragraph' });
const SECTION = {
  content: [
    para('The qiuet rvier ran past the huose where nobody had lived for years.'),
    para('Teh gardne grew wild, and the river ran on.'),
  ],
  type: 'doc',
};

/** The underlined words inside `css`, once their number stops at `count`
 *  (within the time an author would wait). */
async function markedWords(session, css, count) {
  const read = () =>
    session.execute(`return [...document.querySelectorAll(arguments[0] + ' .spelling-error')].map((el) => el.textContent)`, css);
  await waitFor(async () => (await read()).length >= count, { timeoutMs: 2000, what: `${count} underlined words in ${css}` });
  return read();
}

async function boxOf(session, css) {
  return session.execute(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };`,
    css,
  );
}

describe('misspellings of text as it stands', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const projectPath = () => projectFolder(app.home, slug);
  const openSection = async (title) => {
    await clickByText(session, title, 'aside button');
    await waitFor(
      () =>
        session.execute(
          `return document.querySelector('.tiptap-editor').textContent.includes(arguments[0])`,
          title === 'Chapter One' ? 'gardne' : 'Spelling Test',
        ),
      {
        what: `${title} in the editor`,
      },
    );
  };

  useApp('spelling', {
    async ready(started) {
      app = started;
      session = app.session;
    },
  });

  for (const [width, height] of [
    [1280, 800],
    [900, 600],
  ]) {
    step(`underlines the typos of a stored section when it opens, and again on coming back, at ${width}x${height}`, async () => {
      if (!(await session.execute(`return !!document.querySelector('.tiptap-editor')`))) {
        await createProject(session, 'Spelling Test');
        await invoke(session, 'save_chapter', {
          projectPath: projectPath(),
          entryType: 'chapter',
          fileName: '01-chapter-one',
          content: SECTION,
        });
      }
      await session.setWindowRect({ width, height });
      await sleep(300);
      await openSection('Title Page');
      await openSection('Chapter One');
      assert.deepEqual((await markedWords(session, 'main .tiptap-editor', TYPOS.length)).sort(), [...TYPOS].sort());
      const red = redPixels(
        await paintedScreenshot(session, `spelling-section-${width}x${height}`),
        await boxOf(session, 'main .tiptap-editor'),
      );
      assert.ok(red > 40, `red under the typos: ${red} pixels`);

      await openSection('Title Page');
      assert.deepEqual(await markedWords(session, 'main .tiptap-editor', 0), [], 'the title page has no typo');
      await openSection('Chapter One');
      assert.deepEqual((await markedWords(session, 'main .tiptap-editor', TYPOS.length)).sort(), [...TYPOS].sort());
    });
  }

  step('marks a typo the author types once the next word begins', async () => {
    await session.execute(`const el = document.querySelector('main .tiptap-editor'); el.focus();
      const p = el.querySelector('p:last-child'); const range = document.createRange(); range.selectNodeContents(p); range.collapse(false);
      const sel = getSelection(); sel.removeAllRanges(); sel.addRange(range);`);
    await session.sendKeys(await waitForElement(session, 'main .tiptap-editor'), ' A wodnerful day.');
    await waitFor(async () => (await markedWords(session, 'main .tiptap-editor', 0)).includes('wodnerful'), {
      what: 'the typed typo marked',
    });
  });

  step('underlines the typos of a stored note when it opens, in its body, title and details', async () => {
    await invoke(session, 'save_note', {
      args: {
        projectPath: projectPath(),
        title: 'Captain Vsos',
        category: 'character',
        fields: [{ key: 'Role', value: 'Smugler of the coast' }],
        content: { type: 'doc', content: [para('A qiuet woman with a sharp vioce.')] },
      },
    });
    await session.click(await waitForElement(session, '[title="Toggle Story Bible"]'));
    await clickByText(session, 'Captain Vsos', '[data-testid="note-row"]');
    const body = '[role="dialog"] [aria-label="Notes"][contenteditable]';
    const title = '[role="dialog"] label:has(input[placeholder="e.g. Captain Elara Voss"])';
    const details = '[role="dialog"] [data-testid="field-row"]';
    await waitForElement(session, body);
    assert.deepEqual(await markedWords(session, body, 2), ['qiuet', 'vioce']);
    assert.deepEqual(await markedWords(session, title, 1), ['Vsos']);
    assert.deepEqual(await markedWords(session, details, 1), ['Smugler']);
    const shot = await paintedScreenshot(session, 'spelling-note');
    const red = redPixels(shot, await boxOf(session, body));
    assert.ok(red > 15, `red under the typos: ${red} pixels`);
    for (const field of [`${title} input`, `${details} textarea[aria-label="Role"]`]) {
      const under = redPixels(shot, await boxOf(session, field));
      assert.ok(under > 5, `red under the typo of ${field}: ${under} pixels`);
    }
    await session.sendKeys(await waitForElement(session, body), '\uE00C'); // Escape
    await clickByText(session, 'Cancel', '[role="dialog"] button').catch(() => {});
    await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the note dialog to close' });
    // The story bible goes again, so that a narrow window has room for the spine.
    await session.click(await waitForElement(session, '[title="Toggle Story Bible"]'));
    await waitFor(
      () => session.execute(`return [...document.querySelectorAll('[title="Add page"]')].every((b) => b.getClientRects().length > 0);`),
      {
        what: 'the spine back in sight',
      },
    );
  });

  step('underlines the typos of a stored snippet when it is edited, in its content, title and description', async () => {
    await invoke(session, 'save_snippet', {
      title: 'My Thnaks',
      category: 'acknowledgements',
      description: 'For evrey reader',
      content: { type: 'doc', content: [para('Thank you all for your pateince.')] },
      target: 'back-matter',
    });
    const buttons = await session.findElements('[title="Add page"]');
    await session.click(buttons[1]);
    await clickByText(session, 'Insert from Library', '[role="menuitem"]');
    await session.click(await findByText(session, 'My Thnaks', '[data-testid="snippet-item"]'));
    await clickByText(session, 'Edit', '[role="dialog"] button');
    await waitForElement(session, '[role="dialog"] .tiptap-editor');
    const title = '[role="dialog"] label:has(input[placeholder="e.g. About the Author"])';
    const description = '[role="dialog"] label:has(input[placeholder="Brief description to help you find this snippet later"])';
    assert.deepEqual(await markedWords(session, '[role="dialog"] .tiptap-editor', 1), ['pateince']);
    assert.deepEqual(await markedWords(session, title, 1), ['Thnaks']);
    assert.deepEqual(await markedWords(session, description, 1), ['evrey']);
    const shot = await paintedScreenshot(session, 'spelling-snippet');
    for (const field of [`${title} input`, `${description} input`]) {
      const under = redPixels(shot, await boxOf(session, field));
      assert.ok(under > 5, `red under the typo of ${field}: ${under} pixels`);
    }
  });
});
