// The AI tools panel in the real window against the fake LLM service (the
// fake-llm-server program), set up as the custom provider through the AI
// settings dialog: cost estimates, runs and their results, progress of a
// whole-book run, results restored after the panel is closed and opened,
// and the story timeline. Whole-book runs are checked only when the
// program has them; otherwise their refusal must show in the card.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { click, clickByText, findByText, invoke, invokeResult, screenshot, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { startFakeLlm } from './lib/fake_llm.mjs';
import { createProject, fill, missingCommand, NO_PROJECT, stepper, timelineEvent as storyEvent } from './pages.mjs';

const REPLY = '["harbour mystery","cozy crime","coastal village"]';
const KEY = 'sk-local-secret-9f2c';

const paragraph = (text) => ({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text }] }] });
const now = () => new Date().toISOString();
const timelineEvent = (event, chapterIndex, narrativeOrder, over = {}) =>
  storyEvent(event, chapterIndex, narrativeOrder, { chapterTitle: ['The Harbour', 'The Storm'][chapterIndex], ...over });

describe('AI tools panel', () => {
  let session;
  let llm;
  let projectPath;
  let multiStep = false;
  const state = { missing: null };
  const step = stepper(state);

  const cardText = (id) =>
    session.execute(`return document.querySelector('[data-testid="ai-card-' + arguments[0] + '"]')?.textContent ?? '';`, id);
  const openCard = async (label) => {
    await clickByText(session, label, '[data-testid="ai-tools"] section > button');
    await waitFor(
      () =>
        session.execute(
          `return [...document.querySelectorAll('[data-testid="ai-tools"] section > button')].some((b) => b.textContent.includes(arguments[0]) && b.getAttribute('aria-expanded') === 'true');`,
          label,
        ),
      { what: `card ${label} to open` },
    );
  };
  const togglePanel = () => click(session, '[title="Toggle AI Tools"]');
  // The window paints a frame after the page changed; a picture taken at
  // once would show the frame before.
  const picture = async (name) => {
    await session.executeAsync(
      'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 100)));',
    );
    await screenshot(session, name);
  };

  useApp('ai-panel', {
    async setUp() {
      llm = await startFakeLlm(REPLY, { delayMs: 150 });
    },
    async ready(started) {
      session = started.session;
      state.missing = await missingCommand(session, [
        ['is_llm_configured'],
        ['ai_generate_keywords', { blurb: 'b', genre: 'g', projectPath: null }],
      ]);
      multiStep = (await missingCommand(session, [['ai_sensitivity_read', NO_PROJECT]])) === null;
    },
    tearDown: () => llm?.stop(),
  });

  step('a project with two chapters and a saved timeline', async () => {
    await createProject(session, 'Salt Road');
    const projects = await invoke(session, 'list_projects');
    projectPath = projects.find((p) => p.title === 'Salt Road').path;
    for (const [title, text] of [
      ['The Harbour', 'Mira waits at the harbour for the boats.'],
      ['The Storm', 'The storm breaks over the bay at night.'],
    ]) {
      const entry = await invoke(session, 'create_chapter', { projectPath, title });
      await invoke(session, 'save_chapter', { projectPath, entryType: 'chapter', fileName: entry.file, content: paragraph(text) });
    }
    const events = [
      timelineEvent('Mira waits at the harbour', 0, 0, {
        storyTime: 'Day 1',
        characters: ['Mira'],
        location: 'Harbour',
        significance: 'high',
      }),
      timelineEvent('The boats do not return', 0, 1, { storyTime: 'Day 1' }),
      timelineEvent('The storm breaks', 1, 0, { storyTime: 'Night of Day 2', significance: 'high', quote: 'The sky split.' }),
      timelineEvent('Mira remembers her father', 1, 1, { storyTime: 'Years before', isFlashback: true, significance: 'low' }),
    ];
    const data = { timeline: { content: JSON.stringify(events), generatedAt: now(), model: 'seed-model' } };
    // Without the whole-book runs a saved blurb stands in for a generated one.
    if (!multiStep) {
      data.blurb = { content: 'A harbour town waits for its boats.', generatedAt: now(), model: 'seed-model' };
      data.genre = 'cozy mystery';
    }
    await invoke(session, 'save_ai_results_data', { projectPath, data });
  });

  step('the panel asks for settings; the custom provider is set in the dialog', async () => {
    await togglePanel();
    await findByText(session, 'Add your API key to enable AI features.', 'p');
    await findByText(session, 'sections', '[data-testid="ai-stats"]');
    await click(session, 'button[title="AI Settings"]');
    await waitForElement(session, '[role="dialog"][aria-label="AI Settings"]');
    await clickByText(session, 'Custom / Local', 'label');
    const key = await waitForElement(session, 'input[aria-label="API Key"]');
    assert.deepEqual(
      await session.execute(
        `const k = document.querySelector('input[aria-label="API Key"]'); return [k.type, k.autocomplete, k.spellcheck];`,
      ),
      ['password', 'off', false],
    );
    await session.sendKeys(key, KEY);
    await fill(session, 'input[placeholder="e.g. llama3, mistral, gemma2"]', 'test-model');
    await fill(session, 'input[placeholder="http://localhost:11434"]', llm.baseUrl);
    await picture('ai-settings');
    await clickByText(session, 'Save', '[role="dialog"] button');
    await findByText(session, 'Settings saved', '[role="dialog"] p');
    await clickByText(session, 'Cancel', '[role="dialog"] button');
    await waitFor(
      async () => !(await session.execute(`return document.body.textContent.includes('Add your API key to enable AI features.');`)),
      {
        what: 'the not-configured notice to go',
      },
    );
  });

  step('the reopened dialog shows the mask, never the key, and keeps the key when saved untouched', async () => {
    await click(session, 'button[title="AI Settings"]');
    await waitFor(() => session.execute(`return document.querySelector('input[aria-label="API Key"]')?.value.endsWith('9f2c') ?? false;`), {
      what: 'the masked key',
    });
    await click(session, 'button[aria-label="Show key"]');
    const shown = await session.execute(`return document.querySelector('input[aria-label="API Key"]').value;`);
    assert.ok(!shown.includes('sk-local'), `the field shows ${shown}`);
    assert.ok(!(await session.execute('return document.body.textContent;')).includes(KEY));
    await clickByText(session, 'Save', '[role="dialog"] button');
    await findByText(session, 'Settings saved', '[role="dialog"] p');
    await clickByText(session, 'Cancel', '[role="dialog"] button');
    const before = llm.requests().length;
    const r = await invokeResult(session, 'ai_realism_check', { passage: 'p', question: 'q' });
    assert.ok(r.ok, r.error);
    const sent = llm.requests().slice(before);
    assert.ok(
      sent.some((q) => q.headers.some(([name, value]) => /authorization/i.test(name) && value.includes(KEY))),
      'the stored key is still sent',
    );
  });

  step('the blurb card shows its estimate and runs (or shows why it cannot)', async () => {
    await openCard('Blurb Generator');
    await findByText(session, 'Estimated cost:', '[data-testid="ai-card-blurb"] p');
    await fill(session, '[data-testid="ai-card-blurb"] input[aria-label="Genre"]', 'cozy mystery');
    await clickByText(session, 'Generate Blurb from Manuscript', '[data-testid="ai-card-blurb"] button');
    if (multiStep) {
      await findByText(session, 'harbour mystery', '[data-testid="ai-card-blurb"] [data-testid="ai-result"]', { timeoutMs: 60_000 });
    } else {
      await findByText(session, 'not available in this build', '[data-testid="ai-card-blurb"] [role="alert"]');
    }
    await waitFor(async () => (await cardText('keywords')).includes('Ready — using generated blurb'), {
      what: 'the keywords card to be ready',
    });
  });

  step('keywords run against the service and render as a numbered list', async () => {
    const before = llm.requests().length;
    await openCard('KDP Keywords');
    await clickByText(session, 'Generate Keywords', '[data-testid="ai-card-keywords"] button');
    await waitFor(async () => (await session.findElements('[data-testid="ai-card-keywords"] [data-testid="ai-result"] li')).length === 3, {
      what: 'three keywords',
      timeoutMs: 30_000,
    });
    assert.ok(llm.requests().length > before, 'the service was asked');
    assert.match(await cardText('keywords'), /Just now/);
  });

  step('the sensitivity read shows its progress and report', async (t) => {
    if (!multiStep) return t.skip('the program has no whole-book runs yet');
    await session.execute(
      `window.__aiProgressSeen = [];
       new MutationObserver(() => {
         const box = document.querySelector('[data-testid="ai-progress"]');
         if (box) window.__aiProgressSeen.push(box.textContent);
       }).observe(document.body, { subtree: true, childList: true, characterData: true });`,
    );
    await openCard('Sensitivity Reader');
    await findByText(session, 'Estimated cost:', '[data-testid="ai-card-sensitivity"] p');
    await clickByText(session, 'Run Sensitivity Analysis', '[data-testid="ai-card-sensitivity"] button');
    await findByText(session, 'harbour mystery', '[data-testid="ai-card-sensitivity"] [data-testid="ai-result"]', { timeoutMs: 60_000 });
    const seen = await session.execute('return window.__aiProgressSeen;');
    assert.ok(
      seen.some((s) => /Step \d+ of \d+/.test(s)),
      `progress seen: ${JSON.stringify(seen)}`,
    );
  });

  step('closing and opening the panel restores the results with their times and models', async () => {
    await togglePanel();
    await waitFor(async () => (await session.findElements('[data-testid="ai-tools"]')).length === 0, { what: 'the panel to close' });
    await togglePanel();
    await waitFor(async () => (await session.findElements('[data-testid="ai-card-keywords"] [title="Result saved"]')).length === 1, {
      what: 'the saved keywords',
    });
    await openCard('KDP Keywords');
    const text = await cardText('keywords');
    assert.match(text, /Just now/);
    assert.match(text, /test-model/);
    assert.equal(
      await session.execute(`return document.querySelector('[data-testid="ai-card-keywords"] input[aria-label="Genre"]').value;`),
      'cozy mystery',
    );
    assert.equal((await session.findElements('[data-testid="ai-card-keywords"] [data-testid="ai-result"] li')).length, 3);
    await picture('ai-panel');
  });

  step('the saved timeline opens as narrated and chronologically', async () => {
    await openCard('Timeline Tracker');
    await clickByText(session, 'View Visual Timeline (4 events)', '[data-testid="ai-card-timeline"] button');
    await waitForElement(session, '[role="dialog"][aria-label="Story Timeline"]');
    const summary = await session.execute(`return document.querySelector('[data-testid="timeline-summary"]').textContent;`);
    assert.equal(summary, '4 events across 2 chapters · 1 flashback · 2 key moments');
    const labels = () =>
      session.execute(`return [...document.querySelectorAll('[data-testid="timeline-group"] h3')].map((h) => h.textContent);`);
    assert.deepEqual(await labels(), ['Ch. 1 — The Harbour', 'Ch. 2 — The Storm']);
    await clickByText(session, 'Mira waits at the harbour', '[data-testid="timeline-event"] [role="button"]');
    await picture('ai-timeline');
    await clickByText(session, 'Chronological', '[role="dialog"] button');
    assert.deepEqual(await labels(), ['Day 1', 'Night of Day 2', 'Years before']);
    await picture('ai-timeline-chronological');
    await clickByText(session, 'Close', '[role="dialog"] footer button');
    await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the timeline to close' });
  });
});
