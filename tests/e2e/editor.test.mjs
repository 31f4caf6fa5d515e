// The manuscript editor in the real program: typing reaches the chapter file,
// the toolbar formats, comments are stored with the text, and a section the
// editor cannot read is never written back.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { click, clickByText, find, invoke, screenshot, sleep, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { Session } from './lib/webdriver.mjs';

const EDITOR = '.tiptap-editor';

// Selects the first occurrence of `needle` in the editor's text, and waits
// until the editor itself holds that selection: the page learns of a
// selection made by script only when the browser's selectionchange event
// reaches it, which on a busy machine can come after the next WebDriver
// command (a toolbar click would then act on an empty selection). An editor
// that takes the focus puts its own selection back a moment later if it has
// not yet read the new one, so the selection is made again until it holds.
async function selectText(session, needle) {
  const select = () =>
    session.execute(
      `const [selector, needle] = arguments;
       const root = document.querySelector(selector);
       const { state } = root.editor;
       if (state.doc.textBetween(state.selection.from, state.selection.to) === needle) return 'held';
       root.focus();
       const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
       for (let node = walker.nextNode(); node; node = walker.nextNode()) {
         const at = node.data.indexOf(needle);
         if (at < 0) continue;
         const range = document.createRange();
         range.setStart(node, at);
         range.setEnd(node, at + needle.length);
         const selection = getSelection();
         selection.removeAllRanges();
         selection.addRange(range);
         return 'made';
       }
       return 'missing';`,
      EDITOR,
      needle,
    );
  if ((await select()) === 'missing') return false;
  await waitFor(async () => (await select()) === 'held', { what: `the editor's selection of "${needle}"` });
  return true;
}

const headerText = (session) => session.execute("return document.querySelector('header')?.textContent ?? ''");

async function waitForSaved(session) {
  await waitFor(async () => (await headerText(session)).includes('Saved'), { timeoutMs: 10_000, what: '"Saved"' });
}

// The text runs of a stored document with their marks.
function runs(doc) {
  const out = [];
  const visit = (node) => {
    if (typeof node.text === 'string') out.push({ text: node.text, marks: node.marks ?? [] });
    for (const child of node.content ?? []) visit(child);
  };
  visit(doc);
  return out;
}

describe('the manuscript editor', () => {
  let session;
  let chapterFile;

  useApp('editor', {
    async ready(started) {
      session = started.session;
      await clickByText(session, 'New Project');
      const title = await waitForElement(session, 'input[placeholder="My Great Novel"]');
      await session.sendKeys(title, 'The Editor Test');
      await clickByText(session, 'Create');
      await waitForElement(session, EDITOR);
      const [project] = await invoke(session, 'list_projects');
      const manifest = await invoke(session, 'open_project', { path: project.path });
      const chapter = manifest.spine.find((entry) => entry.type === 'chapter');
      chapterFile = join(project.path, 'chapters', `${chapter.file}.json`);
      await clickByText(session, chapter.title);
      await waitFor(async () => (await session.execute(`return document.querySelector('${EDITOR}').textContent`)).includes('Chapter One'), {
        what: 'the first chapter in the editor',
      });
      await waitForSaved(session);
    },
  });

  const stored = () => JSON.parse(readFileSync(chapterFile, 'utf8'));

  it('saves what is typed, with smart typography, and the header says "Saved" again', async () => {
    await click(session, EDITOR);
    await session.pressKeys(Session.keys.Control, '\uE010'); // Ctrl+End: the end of the text
    await typeKeys(session, `${Session.keys.Enter}The quick brown fox -- it jumped...`);
    assert.match(await headerText(session), /Saving\.\.\./);
    await waitForSaved(session);
    const texts = runs(stored()).map((run) => run.text);
    assert.ok(texts.includes('The quick brown fox \u2014 it jumped\u2026'), JSON.stringify(texts));
    // The editor's own base styles reached the page (spaces are kept as typed).
    const whiteSpace = await session.execute(`return getComputedStyle(document.querySelector('${EDITOR}')).whiteSpace`);
    assert.match(whiteSpace, /pre-wrap|break-spaces/);
  });

  it('makes text bold and italic from the toolbar', async () => {
    assert.ok(await selectText(session, 'quick'));
    await click(session, 'button[title="Bold (Ctrl+B)"]');
    assert.ok(await selectText(session, 'brown'));
    await click(session, 'button[title="Italic (Ctrl+I)"]');
    await waitForSaved(session);
    await waitFor(() => runs(stored()).some((run) => run.text === 'brown' && run.marks.some((m) => m.type === 'italic')), {
      what: 'italic in the file',
    });
    const marked = runs(stored()).filter((run) => run.marks.length > 0);
    assert.deepEqual(
      marked.map((run) => [run.text, run.marks.map((m) => m.type)]),
      [
        ['quick', ['bold']],
        ['brown', ['italic']],
      ],
    );
  });

  it('adds a comment that is stored with the text', async () => {
    assert.ok(await selectText(session, 'fox'));
    await click(session, 'button[title="Add Comment (Ctrl+Shift+M)"]');
    const field = await waitForElement(session, 'textarea[placeholder="Write your note here..."]');
    await session.sendKeys(field, 'Is it a fox or a hare?');
    await screenshot(session, 'editor-comment-popover');
    await clickByText(session, 'Add', '[role="dialog"] button');
    await waitForSaved(session);
    await waitFor(() => runs(stored()).some((run) => run.marks.some((m) => m.type === 'inlineComment')), {
      what: 'the comment in the file',
    });
    const commented = runs(stored()).find((run) => run.marks.some((m) => m.type === 'inlineComment'));
    const mark = commented.marks.find((m) => m.type === 'inlineComment');
    assert.equal(commented.text, 'fox');
    assert.equal(mark.attrs.commentText, 'Is it a fox or a hare?');
    assert.match(mark.attrs.commentId, /^c-\d+-[0-9a-z]{0,5}$/);
    const span = await find(session, `${EDITOR} span.inline-comment`);
    assert.equal(await session.elementAttribute(span, 'data-comment'), 'Is it a fox or a hare?');
    await screenshot(session, 'editor');

    // Hiding comments changes only the look: the mark stays in the text and the file.
    await click(session, 'button[title="Hide Comments"]');
    assert.equal(await session.execute("return !!document.querySelector('.hide-comments .inline-comment')"), true);
    await sleep(2500);
    assert.ok(runs(stored()).some((run) => run.marks.some((m) => m.type === 'inlineComment')));
    await click(session, 'button[title="Show Comments"]');
  });

  it('shows a section with content it cannot read as read-only and never writes it back', async () => {
    const withImage = JSON.stringify(
      {
        content: [
          { content: [{ text: 'Words before the picture.', type: 'text' }], type: 'paragraph' },
          { attrs: { src: 'assets/images/map.png' }, type: 'image' },
        ],
        type: 'doc',
      },
      null,
      2,
    );
    writeFileSync(chapterFile, withImage);
    await clickByText(session, 'Title Page');
    await waitFor(async () => (await session.execute(`return document.querySelector('${EDITOR}').textContent`)) === 'The Editor Test', {
      what: 'the title page',
    });
    await clickByText(session, 'Chapter One');
    await waitForElement(session, '[data-section-state="unreadable"] [role="status"]');
    const message = await session.execute(`return document.querySelector('[data-section-state="unreadable"] [role="status"]').textContent`);
    assert.match(message, /cannot show/);
    assert.equal(await session.execute(`return document.querySelector('${EDITOR}').getAttribute('contenteditable')`), 'false');
    await screenshot(session, 'editor-read-only');
    await sleep(3000);
    assert.equal(readFileSync(chapterFile, 'utf8'), withImage);
    assert.match(await headerText(session), /Saved/);
  });
});
