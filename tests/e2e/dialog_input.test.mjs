// What the author typed in a dialog, in the real window at 1280×800 and
// 900×600: Escape never throws it away (the dialog asks first, and the AI
// settings and the story timeline ignore Escape), the note editor's
// Category select looks like its text fields, the keyboard returns to a
// note's row after a cancelled delete, the AI settings show the stored
// key's mask after Save, and the timeline's events are one Tab stop each.
import { describe } from 'node:test';
import assert from 'node:assert/strict';

import { click, clickByText, findByText, invoke, paintedScreenshot, sleep, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { ELEMENT_KEY, Session } from './lib/webdriver.mjs';
import { fill, focusedIn, manifestOf, missingCommand, NO_PROJECT, stepper, timelineEvent } from './pages.mjs';

const slug = 'the-salt-road';
const SIZES = [
  [1280, 800],
  [900, 600],
];
const KEY = 'sk-typed-secret-4d1e';
const now = () => new Date().toISOString();

describe('dialogs keep what was typed', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);

  const press = (key) => typeKeys(session, key);
  const dialogNamed = (name) =>
    session.execute(
      `return [...document.querySelectorAll('[role="dialog"]')].some((d) => d.getAttribute('aria-label') === arguments[0]);`,
      name,
    );
  const valueOf = (css) => session.execute('return document.querySelector(arguments[0])?.value ?? null;', css);
  const activeIs = (css) => session.execute('return document.activeElement?.matches(arguments[0]) ?? false;', css);
  const noDialog = () =>
    waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'every dialog to close' });

  /** Each step starts from the editor screen of the book with no dialog
   *  open, whatever the step before left behind. */
  async function fresh() {
    for (let i = 0; i < 5 && (await session.findElements('[role="dialog"]')).length > 0; i += 1) {
      await session.execute(
        `const box = [...document.querySelectorAll('[role="dialog"]')].at(-1);
         const names = ['Discard', 'Cancel', 'Close'];
         [...box.querySelectorAll('button')].find((b) => names.includes(b.textContent.trim()) || names.includes(b.getAttribute('aria-label')))?.click();`,
      );
      await sleep(300);
    }
    if ((await session.findElements('[title="Toggle Story Bible"]')).length > 0) return;
    // Still in the library (a step before failed): the book, from fields set whole.
    await clickByText(session, 'New Project');
    await waitForElement(session, 'input[placeholder="My Great Novel"]');
    await fill(session, 'input[placeholder="My Great Novel"]', 'The Salt Road');
    await fill(session, 'input[placeholder="Jane Author"]', 'Ana Lee');
    await clickByText(session, 'Create', '[role="dialog"] button');
    await waitForElement(session, '[title="Toggle Story Bible"]', { timeoutMs: 20_000 });
  }
  const projectPath = async () => (await invoke(session, 'list_projects')).find((p) => p.title === 'The Salt Road').path;

  /** Escape in a dialog holding typed text: the question, which keeps the
   *  text on Escape; the dialog and the field are as they were. */
  async function escapeAsksAndKeeps(dialog, field, typed, picture) {
    await press(Session.keys.Escape);
    await waitFor(() => dialogNamed('Discard changes?'), { what: 'the question' });
    assert.ok(await activeIs('[aria-label="Discard changes?"] button'), 'the question has the focus');
    assert.equal(await session.execute('return document.activeElement.textContent;'), 'Keep Editing');
    if (picture) await paintedScreenshot(session, picture);
    await press(Session.keys.Escape);
    await waitFor(async () => !(await dialogNamed('Discard changes?')), { what: 'the question to go' });
    assert.ok(await dialogNamed(dialog), `${dialog} is still open`);
    assert.ok(await focusedIn(session, `[role="dialog"][aria-label="${dialog}"]`), 'the focus is back in the dialog');
    const kept = await session.execute(`const el = document.querySelector(arguments[0]); return el.value ?? el.textContent;`, field);
    assert.ok(kept.includes(typed), `the field still holds ${JSON.stringify(typed)}: ${JSON.stringify(kept)}`);
  }

  useApp('dialog-input', {
    async ready(started) {
      app = started;
      session = app.session;
      state.missing = await missingCommand(session, [['list_projects'], ['list_notes', NO_PROJECT]]);
    },
  });

  step('New Project: Escape asks before the typed title goes; the book is then created from it', async () => {
    await clickByText(session, 'New Project');
    const title = await waitForElement(session, 'input[placeholder="My Great Novel"]');
    await session.sendKeys(title, 'The Salt Road');
    await escapeAsksAndKeeps('New Project', 'input[placeholder="My Great Novel"]', 'The Salt Road', 'dialog-input-question');
    await session.sendKeys(await waitForElement(session, 'input[placeholder="Jane Author"]'), 'Ana Lee');
    await clickByText(session, 'Create', '[role="dialog"] button');
    await waitForElement(session, '[title="Toggle Story Bible"]', { timeoutMs: 20_000 });
    assert.equal(manifestOf(app.home, slug).title, 'The Salt Road');
  });

  step('Rename: Escape asks; Enter on the question keeps the text, which is then saved', async () => {
    await fresh();
    await session.execute(`document.querySelector('[data-testid^="spine-row-chapter/"] [title="More actions"]').click();`);
    await clickByText(session, 'Rename', '[role="menuitem"]');
    const field = await waitForElement(session, '[role="dialog"] input[aria-label="Title"]');
    await session.sendKeys(field, ' — Landfall');
    await press(Session.keys.Escape);
    await waitFor(() => dialogNamed('Discard changes?'), { what: 'the question' });
    await press(Session.keys.Enter);
    await waitFor(async () => !(await dialogNamed('Discard changes?')), { what: 'the question to go' });
    assert.match(await valueOf('[role="dialog"] input[aria-label="Title"]'), /— Landfall$/);
    await clickByText(session, 'Rename', '[role="dialog"] button');
    await noDialog();
    assert.ok(
      manifestOf(app.home, slug).spine.some((e) => e.title.endsWith('— Landfall')),
      'the new title is on disk',
    );
    // Untouched, the dialog still closes on Escape.
    await session.execute(`document.querySelector('[data-testid^="spine-row-chapter/"] [title="More actions"]').click();`);
    await clickByText(session, 'Rename', '[role="menuitem"]');
    await waitForElement(session, '[role="dialog"] input[aria-label="Title"]');
    await press(Session.keys.Escape);
    await noDialog();
  });

  for (const [width, height] of SIZES) {
    step(`note editor at ${width}×${height}: Escape asks; the Category select looks like the text fields`, async () => {
      await fresh();
      await session.setWindowRect({ width, height });
      if ((await session.findElements('[aria-label="Story Bible"]')).length === 0) await click(session, '[title="Toggle Story Bible"]');
      await clickByText(session, 'New Note', '[aria-label="Story Bible"] footer button');
      const title = await waitForElement(session, '[role="dialog"] input[placeholder="e.g. Captain Elara Voss"]');
      await session.sendKeys(title, `Mira ${width}`);
      await session.sendKeys(
        await waitForElement(session, '[role="dialog"] [aria-label="Notes"][contenteditable]'),
        'Keeps the lighthouse.',
      );

      const look = await session.execute(`
        const pick = (el) => { const s = getComputedStyle(el); const r = el.getBoundingClientRect();
          return { height: Math.round(r.height), appearance: s.appearance || s.webkitAppearance, border: s.borderTopColor,
                   radius: s.borderTopLeftRadius, background: s.backgroundColor, backgroundImage: s.backgroundImage,
                   font: s.fontSize + ' ' + s.fontFamily, color: s.color }; };
        const d = document.querySelector('[role="dialog"]');
        d.querySelector('select').scrollIntoView({ block: 'center' });
        return { select: pick(d.querySelector('select')), input: pick(d.querySelector('input[placeholder="Add tag and press Enter"]')) };`);
      await paintedScreenshot(session, `dialog-input-note-${width}`);
      const differ = ['height', 'border', 'radius', 'background', 'backgroundImage', 'font', 'color'].filter(
        (key) => look.select[key] !== look.input[key],
      );
      assert.deepEqual(differ, [], `the select differs from the tag field: ${JSON.stringify(look)}`);
      assert.equal(look.select.appearance, 'none', 'the select is not drawn by the toolkit');

      await escapeAsksAndKeeps(
        'New Note',
        '[role="dialog"] [aria-label="Notes"]',
        'Keeps the lighthouse.',
        `dialog-input-note-question-${width}`,
      );

      await clickByText(session, 'Create Note', '[role="dialog"] button');
      await noDialog();
      await findByText(session, `Mira ${width}`, '[data-testid="note-row"]');
    });
  }

  step('a cancelled note delete gives the keyboard back to the note row', async () => {
    await fresh();
    await session.setWindowRect({ width: 1280, height: 800 });
    const title = 'Mira 1280';
    if (!(await invoke(session, 'list_notes', { projectPath: await projectPath() })).some((n) => n.title === title)) {
      await invoke(session, 'save_note', {
        args: {
          projectPath: await projectPath(),
          title,
          category: 'character',
          fields: [],
          content: { type: 'doc', content: [{ type: 'paragraph' }] },
        },
      });
      await click(session, '[title="Toggle Story Bible"]');
    }
    if ((await session.findElements('[aria-label="Story Bible"]')).length === 0) await click(session, '[title="Toggle Story Bible"]');
    const row = await findByText(session, title, '[data-testid="note-row"]');
    // From the keyboard: the row, Tab to its delete button, Enter.
    await session.execute('arguments[0].focus();', { [ELEMENT_KEY]: row });
    await press(Session.keys.Tab);
    assert.ok(await activeIs('[title="Delete note"]'), 'Tab reaches the delete button');
    await press(Session.keys.Enter);
    await waitFor(() => dialogNamed('Delete "Mira 1280"?'), { what: 'the delete question' });
    await press(Session.keys.Escape);
    await noDialog();
    assert.ok(await session.execute('return document.activeElement === arguments[0];', { [ELEMENT_KEY]: row }), 'the row has the focus');
    // The same with the mouse on Cancel.
    await session.execute(`arguments[0].querySelector('[title="Delete note"]').click();`, { [ELEMENT_KEY]: row });
    await clickByText(session, 'Cancel', '[role="dialog"] button');
    await noDialog();
    assert.ok(await session.execute('return document.activeElement === arguments[0];', { [ELEMENT_KEY]: row }), 'the row has the focus');
    assert.ok(await findByText(session, 'Mira 1280', '[data-testid="note-row"]'), 'the note is still listed');
  });

  step("snippet form: Escape is the editor's in the content, and asks in the fields before the content goes", async () => {
    await fresh();
    // The story bible of the steps before goes, so the spine has room at any size.
    if ((await session.findElements('[aria-label="Story Bible"]')).length > 0) await click(session, '[title="Toggle Story Bible"]');
    await waitFor(
      () => session.execute(`return [...document.querySelectorAll('[title="Add page"]')].every((b) => b.getClientRects().length > 0);`),
      { what: 'the spine in sight' },
    );
    const buttons = await session.findElements('[title="Add page"]');
    await session.click(buttons[0]);
    await clickByText(session, 'Insert from Library', '[role="menuitem"]');
    await clickByText(session, 'New Snippet', '[role="dialog"] button');
    const editor = await waitForElement(session, '[role="dialog"] .tiptap-editor');
    await session.click(editor);
    await session.sendKeys(editor, 'Join my readers list.');
    await press(Session.keys.Escape);
    await sleep(300);
    assert.ok(await dialogNamed('Snippet Library'), 'Escape in the content closes nothing');
    assert.ok(!(await dialogNamed('Discard changes?')));
    await session.click(await waitForElement(session, 'input[placeholder="e.g. About the Author"]'));
    await escapeAsksAndKeeps('Snippet Library', '[role="dialog"] .tiptap-editor', 'Join my readers list.');
    await press(Session.keys.Escape);
    await waitFor(() => dialogNamed('Discard changes?'), { what: 'the question' });
    await clickByText(session, 'Discard', '[aria-label="Discard changes?"] button');
    await noDialog();
  });

  step('AI settings: Escape leaves it open with the typed key; after Save the field holds the mask', async () => {
    await fresh();
    if ((await session.findElements('[data-testid="ai-tools"]')).length === 0) await click(session, '[title="Toggle AI Tools"]');
    await click(session, 'button[title="AI Settings"]');
    await waitForElement(session, '[role="dialog"][aria-label="AI Settings"]');
    const overlay = await session.execute(
      `return getComputedStyle(document.querySelector('[data-testid="ai-settings"]')).backgroundColor;`,
    );
    assert.match(overlay, /^(rgba\(0, 0, 0, 0\.5\)|oklab\(0 0 0 \/ 0\.5\))$/, 'black at 50 %');
    await session.sendKeys(await waitForElement(session, 'input[aria-label="API Key"]'), KEY);
    await press(Session.keys.Escape);
    await session.execute('document.activeElement.blur();');
    await press(Session.keys.Escape);
    assert.ok(await dialogNamed('AI Settings'), 'Escape does not close it');
    assert.equal(await valueOf('input[aria-label="API Key"]'), KEY);
    await clickByText(session, 'Save', '[role="dialog"] button');
    await findByText(session, 'Settings saved', '[role="dialog"] p');
    await waitFor(async () => (await valueOf('input[aria-label="API Key"]')) !== KEY, { what: 'the mask in the key field' });
    const field = await session.execute(
      `const k = document.querySelector('input[aria-label="API Key"]');
       return { value: k.value, type: k.type, show: document.querySelector('[aria-label="Show key"]').disabled };`,
    );
    await paintedScreenshot(session, 'dialog-input-ai-settings-saved');
    assert.ok(field.value.endsWith(KEY.slice(-4)) && !field.value.includes('sk-typed'), `the field shows ${field.value}`);
    assert.equal(field.type, 'password');
    assert.equal(field.show, true, 'Show key has nothing to show');
    assert.ok(!(await session.execute('return document.body.innerHTML;')).includes(KEY), 'the typed key is gone from the page');
    await clickByText(session, 'Cancel', '[role="dialog"] button');
    await noDialog();
  });

  step('a saved timeline that does not parse stays the card result, with its dot and no message', async () => {
    await fresh();
    await invoke(session, 'save_ai_results_data', {
      projectPath: await projectPath(),
      data: { timeline: { content: 'Day one: the storm.', generatedAt: now(), model: 'seed-model' } },
    });
    await click(session, '[title="Toggle AI Tools"]');
    await waitFor(async () => (await session.findElements('[data-testid="ai-tools"]')).length === 0, { what: 'the panel to close' });
    await click(session, '[title="Toggle AI Tools"]');
    await waitForElement(session, '[data-testid="ai-card-timeline"] [title="Result saved"]');
    await clickByText(session, 'Timeline Tracker', '[data-testid="ai-tools"] section > button');
    await findByText(session, 'Generate Timeline', '[data-testid="ai-card-timeline"] button');
    await paintedScreenshot(session, 'dialog-input-timeline-unreadable');
    assert.equal((await session.findElements('[data-testid="ai-card-timeline"] [role="alert"]')).length, 0, 'no message');
  });

  step('the story timeline ignores Escape, and each event is one Tab stop', async () => {
    await fresh();
    const event = (text, narrativeOrder) => timelineEvent(text, 0, narrativeOrder, { storyTime: 'Day 1', chapterTitle: 'Landfall' });
    const events = [event('The boats leave', 0), event('The storm breaks', 1), event('Mira waits', 2)];
    await invoke(session, 'save_ai_results_data', {
      projectPath: await projectPath(),
      data: { timeline: { content: JSON.stringify(events), generatedAt: now(), model: 'seed-model' } },
    });
    await click(session, '[title="Toggle AI Tools"]');
    await waitFor(async () => (await session.findElements('[data-testid="ai-tools"]')).length === 0, { what: 'the panel to close' });
    await click(session, '[title="Toggle AI Tools"]');
    await clickByText(session, 'Timeline Tracker', '[data-testid="ai-tools"] section > button');
    await clickByText(session, 'View Visual Timeline (3 events)', '[data-testid="ai-card-timeline"] button');
    await waitForElement(session, '[role="dialog"][aria-label="Story Timeline"]');

    // Tab from the first event's card reaches the next card, then the third.
    await session.execute(`document.querySelector('[data-testid="timeline-event"] [role="button"]').focus();`);
    const focusedEvent = () =>
      session.execute(
        `const a = document.activeElement;
         return [...document.querySelectorAll('[data-testid="timeline-event"]')].findIndex((e) => e.contains(a))
           + (a.getAttribute('role') === 'button' ? '' : ' (not its card)');`,
      );
    assert.equal(await focusedEvent(), '0');
    await press(Session.keys.Tab);
    assert.equal(await focusedEvent(), '1');
    await press(Session.keys.Tab);
    assert.equal(await focusedEvent(), '2');
    await press(Session.keys.Enter);
    await findByText(session, 'medium significance', '[role="dialog"] p');
    await paintedScreenshot(session, 'dialog-input-timeline');

    await press(Session.keys.Escape);
    await session.execute('document.activeElement.blur();');
    await press(Session.keys.Escape);
    assert.ok(await dialogNamed('Story Timeline'), 'Escape does not close the timeline');
    await clickByText(session, 'Close', '[role="dialog"] footer button');
    await noDialog();
  });
});
