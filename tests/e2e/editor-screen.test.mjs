// The editor screen in a real window: the manuscript column keeps a readable
// width whatever panels are open, nothing leaves the window, the caret is in
// the text after opening a project, and misspelt words are marked.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { redPixels, saveLog, screenshot, sleep, startApp, typeKeys, waitFor, waitForElement } from './lib/app.mjs';
import { clickWithText, createProject } from './pages.mjs';

const EDITOR = '.tiptap-editor';

async function layout(session) {
  return session.execute(`
    const rect = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, right: r.right, width: r.width }; };
    const editor = document.querySelector('${EDITOR}');
    return {
      innerWidth: window.innerWidth,
      text: rect(editor),
      panels: [...document.querySelectorAll('aside')].map((el) => ({ id: el.getAttribute('aria-label') ?? 'Spine', ...rect(el) })),
      // The bars and the last control on each.
      bars: [...document.querySelectorAll('header, [role="toolbar"]')].flatMap((el) =>
        [rect(el), ...[...el.querySelectorAll('button')].slice(-1).map(rect)]),
    };`);
}

async function resize(session, width, height) {
  await session.setWindowRect({ width, height });
  await waitFor(async () => (await session.execute('return window.innerWidth')) === width, {
    what: `a window ${width} px wide`,
  });
  await sleep(300);
}

describe('the editor screen', () => {
  let app;
  let session;

  before(async () => {
    app = await startApp();
    session = app.session;
    await createProject(session, 'Layout Test');
    await waitForElement(session, EDITOR);
  });

  after(async () => {
    if (app) {
      saveLog(app, 'layout');
      await app.stop();
    }
  });

  it('puts the caret in the text when a project opens', async () => {
    await waitFor(() => session.execute(`return document.activeElement === document.querySelector('${EDITOR}')`), {
      what: 'the editor to have the keyboard focus',
    });
  });

  for (const [width, height] of [
    [1280, 800],
    [900, 600],
  ]) {
    it(`keeps a readable text column with spine, inspector and story bible open at ${width}x${height}`, async () => {
      await resize(session, width, height);
      const open = await session.execute(`return document.querySelector('aside[aria-label="Story Bible"]') !== null`);
      if (!open) await clickWithText(session, '', 'button[title="Toggle Story Bible"]');
      await waitForElement(session, 'aside[aria-label="Story Bible"]');
      await sleep(300);
      const seen = await layout(session);
      await screenshot(session, `layout-${width}x${height}`);
      assert.ok(seen.text.width >= 480, `text column ${seen.text.width} px: ${JSON.stringify(seen)}`);
      for (const box of [...seen.panels, ...seen.bars]) {
        assert.ok(box.left >= 0 && box.right <= seen.innerWidth + 0.5, `outside the window: ${JSON.stringify(box)}`);
      }
      assert.ok(
        seen.panels.some((p) => p.id === 'Story Bible'),
        'the story bible stays open',
      );
    });
  }

  it('marks misspelt words in the manuscript, and not correctly spelt ones', async () => {
    await resize(session, 1600, 1000);
    const editorBox = () =>
      session.execute(`const r = document.querySelector('${EDITOR}').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };`);
    await session.execute(`document.querySelector('${EDITOR}').focus()`);
    await typeKeys(session, ' The quiet river ran past the house.');
    await sleep(1500);
    const clean = redPixels(await screenshot(session, 'spelling-correct'), await editorBox());
    await typeKeys(session, ' Teh qiuet rvier rna pats.');
    await waitFor(async () => redPixels(await screenshot(session, 'spelling-misspelt'), await editorBox()) > 20, {
      what: 'misspelt words marked in red',
    });
    assert.ok(clean < 5, `red marks under correct words: ${clean}`);
  });
});
