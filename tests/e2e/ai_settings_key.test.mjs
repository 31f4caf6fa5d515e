// A saved API key whose sealing key file is removed or damaged, in the real
// window: the AI settings say in one sentence that the key must be entered
// again, the AI tools stay off and nothing is sent; the right file put back
// makes the old key work again; saving the settings with the key field empty
// lets the lost key go, so a service without a key works; and a new key saved
// over a damaged file moves that file aside. At 1280 by 800 and at 900 by
// 600, with the keyboard.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  click,
  clickByText,
  findByText,
  invoke,
  invokeResult,
  paintedScreenshot,
  sleep,
  typeKeys,
  useApp,
  waitFor,
  waitForElement,
} from './lib/app.mjs';
import { startFakeLlm } from './lib/fake_llm.mjs';
import { createProject, fill, focusedIn, resizeWindow, stepper } from './pages.mjs';

const SENTENCE = 'The saved API key can no longer be read and must be entered again.';
const KEY = 'sk-local-secret-9f2c';
const NEW_KEY = 'sk-second-key-77aa';

describe('AI settings: a saved key that can no longer be read', () => {
  let app;
  let session;
  let llm;
  let settingsDir;
  let goodKeyFile;
  const state = { missing: null };
  const step = stepper(state);

  const keyFile = () => join(settingsDir, 'llm.key');
  const dialog = '[role="dialog"][aria-label="AI Settings"]';
  const openSettings = async () => {
    await click(session, 'button[title="AI Settings"]');
    await waitForElement(session, dialog);
  };
  const closeSettings = async () => {
    await clickByText(session, 'Cancel', `${dialog} button`);
    await waitFor(async () => !(await session.execute(`return !!document.querySelector(arguments[0]);`, dialog)), {
      what: 'the dialog to close',
    });
  };
  const sentenceShown = () =>
    session.execute(
      `return [...document.querySelectorAll(arguments[0] + ' p')].some((p) => p.textContent === arguments[1]);`,
      dialog,
      SENTENCE,
    );
  const keyValue = () => session.execute(`return document.querySelector('input[aria-label="API Key"]').value;`);
  const sentKeys = (since) =>
    llm
      .requests()
      .slice(since)
      .map((q) => q.headers.find(([name]) => /authorization/i.test(name))?.[1] ?? null);
  const resize = async (width, height) => {
    await resizeWindow(session, width, height);
    await sleep(300);
  };
  // The sentence lies inside the dialog's visible part at this size.
  const sentenceInView = () =>
    session.execute(
      `const p = [...document.querySelectorAll(arguments[0] + ' p')].find((el) => el.textContent === arguments[1]);
       const r = p.getBoundingClientRect();
       return r.width > 0 && r.top >= 0 && r.bottom <= window.innerHeight && r.right <= window.innerWidth;`,
      dialog,
      SENTENCE,
    );

  useApp('ai-settings-key', {
    async setUp() {
      llm = await startFakeLlm('a reply');
    },
    async ready(started) {
      app = started;
      session = app.session;
      settingsDir = join(app.env.XDG_CONFIG_HOME, 'korvi');
      const probe = await invokeResult(session, 'is_llm_configured');
      if (!probe.ok) state.missing = probe.error;
    },
    tearDown: () => llm?.stop(),
  });

  step('a key is saved and works', async () => {
    await createProject(session, 'Lost Keys');
    await invoke(session, 'save_llm_config', {
      config: { provider: 'openai', apiKey: KEY, model: 'gpt-4o', baseUrl: llm.baseUrl, maxTokens: 2048 },
    });
    goodKeyFile = readFileSync(keyFile());
    const before = llm.requests().length;
    assert.ok((await invokeResult(session, 'ai_realism_check', { passage: 'p', question: 'q' })).ok);
    assert.deepEqual(sentKeys(before), [`Bearer ${KEY}`]);
  });

  step('with the key file removed the dialog says so, at both sizes, and nothing is sent', async () => {
    rmSync(keyFile());
    await click(session, '[title="Toggle AI Tools"]');
    await findByText(session, 'Add your API key to enable AI features.', 'p');
    await openSettings();
    await waitFor(sentenceShown, { what: 'the sentence' });
    assert.equal(await keyValue(), '', 'no mask stands for a key that cannot be read');
    for (const [width, height] of [
      [1280, 800],
      [900, 600],
    ]) {
      await resize(width, height);
      assert.ok(await sentenceInView(), `the sentence is in view at ${width}x${height}`);
      await paintedScreenshot(session, `ai-settings-key-unreadable-${width}x${height}`);
    }
    await resize(1280, 800);
    const before = llm.requests().length;
    const run = await invokeResult(session, 'ai_realism_check', { passage: 'p', question: 'q' });
    assert.equal(run.ok, false);
    assert.match(run.error, /^LLM not configured/);
    assert.equal(llm.requests().length, before, 'nothing is sent');
  });

  step('the right file brings the key back; saving with the key field empty drops it: a service without a key works', async () => {
    await closeSettings();
    writeFileSync(keyFile(), goodKeyFile, { mode: 0o600 });
    await openSettings();
    await waitFor(async () => (await keyValue()).endsWith('9f2c'), { what: 'the mask of the old key' });
    assert.equal(await sentenceShown(), false);
    await closeSettings();
    rmSync(keyFile());
    await openSettings();
    await waitFor(sentenceShown, { what: 'the sentence' });

    await clickByText(session, 'Custom / Local', `${dialog} label`);
    await session.click(await waitForElement(session, 'input[aria-label="API Key"]'));
    assert.ok(
      await session.execute(
        `const k = document.querySelector('input[aria-label="API Key"]'); return document.getElementById(k.getAttribute('aria-describedby'))?.textContent === arguments[0];`,
        SENTENCE,
      ),
      'the key field is described by the sentence',
    );
    await fill(session, `${dialog} input[placeholder="e.g. llama3, mistral, gemma2"]`, 'llama3');
    await fill(session, `${dialog} input[placeholder="http://localhost:11434"]`, llm.baseUrl);
    // From the key field to Save with Tab, then Enter.
    await session.click(await waitForElement(session, 'input[aria-label="API Key"]'));
    for (let i = 0; i < 8 && !(await session.execute(`return document.activeElement?.textContent === 'Save';`)); i++) {
      await typeKeys(session, '\uE004');
    }
    assert.ok(await session.execute(`return document.activeElement?.textContent === 'Save';`), 'Tab reaches Save');
    await typeKeys(session, '\uE007');
    await findByText(session, 'Settings saved', `${dialog} p`);
    assert.equal(await sentenceShown(), false, 'no key is saved, so none is unreadable');
    assert.equal(await keyValue(), '');
    assert.ok(await focusedIn(session, dialog));
    await paintedScreenshot(session, 'ai-settings-keyless-after-lost-key');
    await closeSettings();
    assert.equal(await invoke(session, 'is_llm_configured'), true);
    const before = llm.requests().length;
    assert.ok((await invokeResult(session, 'ai_realism_check', { passage: 'p', question: 'q' })).ok);
    assert.deepEqual(sentKeys(before), [null], 'no key is sent');

    // The old sealing key coming back brings no key back: it was let go.
    writeFileSync(keyFile(), goodKeyFile, { mode: 0o600 });
    await openSettings();
    await waitFor(
      async () =>
        (await session.execute(
          `return document.querySelector(arguments[0])?.value ?? null;`,
          `${dialog} input[placeholder="e.g. llama3, mistral, gemma2"]`,
        )) === 'llama3',
      {
        what: 'the saved settings',
      },
    );
    assert.equal(await keyValue(), '');
    assert.equal(await sentenceShown(), false);
    await closeSettings();
  });

  step('a new key typed over a damaged key file is saved; the damaged file is kept aside', async () => {
    await invoke(session, 'save_llm_config', {
      config: { provider: 'openai', apiKey: KEY, model: 'gpt-4o', baseUrl: llm.baseUrl, maxTokens: 2048 },
    });
    writeFileSync(keyFile(), 'damaged\n', { mode: 0o600 });
    await openSettings();
    await waitFor(sentenceShown, { what: 'the sentence' });
    await session.click(await waitForElement(session, 'input[aria-label="API Key"]'));
    await typeKeys(session, NEW_KEY);
    assert.equal(await sentenceShown(), false, 'the sentence goes once a key is typed');
    await clickByText(session, 'Save', `${dialog} button`);
    await findByText(session, 'Settings saved', `${dialog} p`);
    await closeSettings();
    const aside = readdirSync(settingsDir).filter((name) => name.startsWith('llm.key.damaged-'));
    assert.equal(aside.length, 1, readdirSync(settingsDir).join(', '));
    assert.equal(readFileSync(join(settingsDir, aside[0]), 'utf8'), 'damaged\n');
    const before = llm.requests().length;
    assert.ok((await invokeResult(session, 'ai_realism_check', { passage: 'p', question: 'q' })).ok);
    assert.deepEqual(sentKeys(before), [`Bearer ${NEW_KEY}`]);
    await openSettings();
    await waitFor(async () => (await keyValue()).endsWith('77aa'), { what: 'the mask of the new key' });
    assert.equal(await sentenceShown(), false);
    await paintedScreenshot(session, 'ai-settings-key-new');
    await closeSettings();
  });
});
