// The multi-step AI commands in the real window, against the fake LLM
// service (the fake-llm-server program) set as the custom provider: the
// sensitivity read sends its progress to the page step by step before its
// report arrives, and the report is saved with the project. When the page
// has an AI tools panel with a sensitivity read, the test also runs it from
// there and watches the progress bar and the report; until then it drives
// the page through the command bridge and the page's own event listener.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { clickByText, findByText, invoke, screenshot, useApp } from './lib/app.mjs';
import { startFakeLlm } from './lib/fake_llm.mjs';
import { createProject, missingCommand, NO_PROJECT, stepper } from './pages.mjs';

const REPORT = 'Final sensitivity report: no concerns.';

const paragraph = (text) => ({ type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text }] }] });

describe('AI progress', () => {
  let session;
  let llm;
  let project;
  const state = { missing: null };
  const step = stepper(state);

  useApp('ai-progress', {
    async setUp() {
      llm = await startFakeLlm(REPORT, { delayMs: 150 });
    },
    async ready(started) {
      session = started.session;
      state.missing = await missingCommand(session, [['ai_sensitivity_read', NO_PROJECT]]);
      await invoke(session, 'save_llm_config', {
        config: { provider: 'custom', apiKey: '', model: 'test-model', baseUrl: llm.baseUrl, maxTokens: 1024 },
      });
      project = await invoke(session, 'create_project', { title: 'Salt Road', authorName: 'Ana Lee' });
      for (const [title, text] of [
        ['The Harbour', 'Mira waits at the harbour.'],
        ['The Storm', 'The storm breaks over the bay.'],
      ]) {
        const entry = await invoke(session, 'create_chapter', { projectPath: project, title });
        await invoke(session, 'save_chapter', {
          projectPath: project,
          entryType: 'chapter',
          fileName: entry.file,
          content: paragraph(text),
        });
      }
    },
    tearDown: () => llm?.stop(),
  });

  step('the sensitivity read reports each step to the page before its report', async () => {
    // The page's own event listener gathers the payloads; the answer is noted
    // in the same list, so their order is the order the page saw.
    const seen = await session.executeAsync(
      `const [projectPath, done] = arguments;
       const shell = window.__korviShell;
       const seen = [];
       shell.listen('ai-progress', (e) => seen.push(e.payload)).then((stop) =>
         shell.invoke('ai_sensitivity_read', { projectPath }).then(
           (answer) => { seen.push({ answer }); stop(); done(seen); },
           (error) => { seen.push({ error: String(error) }); stop(); done(seen); }));`,
      project,
    );
    const chapters = await invoke(session, 'ai_manuscript_stats', { projectPath: project });
    const titles = chapters.chapters.map((c) => c.title);
    const total = titles.length + 1;
    assert.deepEqual(seen, [
      ...titles.map((title, i) => ({ step: i + 1, total, message: `Analysing chapter: ${title}...` })),
      { step: total, total, message: 'Compiling final sensitivity report...' },
      { answer: { content: REPORT } },
    ]);
    assert.equal(llm.requests().length, total, 'one call per section and one synthesis');
    const saved = await invoke(session, 'load_ai_results', { projectPath: project });
    assert.equal(saved.sensitivity.content, REPORT);
    assert.equal(saved.sensitivity.model, 'test-model');
  });

  step('the AI tools panel shows the progress and the report, when the page has it', async (t) => {
    await createProject(session, 'Harbour Lights');
    const toggle = await findByText(session, '', 'button[title="Toggle AI Tools"]', { timeoutMs: 2_000 }).catch(() => null);
    if (toggle) await session.click(toggle);
    const card = toggle && (await findByText(session, 'Sensitivity Reader', 'button', { timeoutMs: 3_000 }).catch(() => null));
    if (!card) return t.skip('the page has no sensitivity read in its AI tools panel yet');
    // Every "Step {step} of {total}" the panel shows is noted as it appears,
    // however short the step.
    await session.execute(
      `window.__stepsSeen = [];
       const note = () => {
         for (const m of document.body.textContent.matchAll(/Step (\\d+) of (\\d+)/g)) {
           if (window.__stepsSeen.at(-1) !== m[0]) window.__stepsSeen.push(m[0]);
         }
       };
       new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });`,
    );
    await session.click(card);
    await clickByText(session, 'Run Sensitivity Analysis');
    await findByText(session, REPORT, 'div, pre, p', { timeoutMs: 30_000 });
    await screenshot(session, 'ai-progress-report');
    const steps = await session.execute('return window.__stepsSeen;');
    assert.ok(steps.length >= 1, 'the progress bar showed at least one step');
    const numbers = steps.map((s) => Number(s.split(' ')[1]));
    assert.deepEqual(
      numbers,
      [...numbers].sort((a, b) => a - b),
      `steps in order: ${steps.join(', ')}`,
    );
  });
});
