// Nothing typed is lost and no failed save is silent, in the real window: a
// detail typed into the inspector is saved whatever the next click is, and a
// save that fails is shown in the header and asked about before leaving.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, rmSync } from 'node:fs';

import { click, clickByText, screenshot, sleep, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { ELEMENT_KEY, Session } from './lib/webdriver.mjs';
import { createProject, manifestOf, missingCommand, projectFolder, stepper, inspectorField, focusedIn } from './pages.mjs';

const slug = 'the-near-harbour';

describe('saving', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const manifest = () => manifestOf(app.home, slug);

  const field = (label) => inspectorField(session, label);
  /** Starts editing an inspector detail and types into it (nothing else). */
  const typeDetail = async (label, text) => {
    await session.click(await waitFor(() => field(label), { what: `the ${label} field` }));
    await session.sendKeys(await waitForElement(session, `input[aria-label="${label}"]`), text);
  };
  const focused = (css) => focusedIn(session, css);
  const saveState = () => session.execute("return document.querySelector('[data-testid=\"save-state\"]')?.textContent ?? ''");

  useApp('saving', {
    async ready(started) {
      app = started;
      session = app.session;
      state.missing = await missingCommand(session, [['list_projects'], ['create_project', { title: '', authorName: '' }]]);
    },
  });

  step('a detail typed into the inspector is saved by a click on a header button', async () => {
    await createProject(session, 'The Near Harbour');
    await typeDetail('Subtitle', 'A Tale of Tides');
    // The header's buttons keep the focus where it is: the field is never left.
    await click(session, '[title="Toggle Sidebar"]');
    await waitFor(() => manifest().subtitle === 'A Tale of Tides', { what: 'the subtitle on disk' });
    await click(session, '[title="Toggle Sidebar"]');

    await typeDetail('Publisher', 'Tidewater Press');
    await click(session, '[title="Focus Mode"]');
    await waitFor(() => manifest().publisher === 'Tidewater Press', { what: 'the publisher on disk' });
    await typeKeys(session, Session.keys.Escape);
    // Focus mode closed the panels: open the two this test uses again.
    await waitForElement(session, '[title="Toggle Inspector"]');
    await click(session, '[title="Toggle Inspector"]');
    await click(session, '[title="Toggle Sidebar"]');

    await typeDetail('ISBN', '978-0-00-000000-0');
    await click(session, '[title="Back to Library"]');
    await waitFor(() => manifest().isbn === '978-0-00-000000-0', { what: 'the ISBN on disk' });
    await clickByText(session, 'The Near Harbour', 'button');
    await waitForElement(session, '[title="Toggle Story Bible"]', { timeoutMs: 20_000 });
  });

  step('a save that fails says so in the header, and Back asks before leaving', async () => {
    const folder = projectFolder(app.home, slug);
    const kept = `${folder}.kept`;
    cpSync(folder, kept, { recursive: true });
    rmSync(folder, { recursive: true, force: true });

    await click(session, '.tiptap-editor');
    await typeKeys(session, ' Lost at sea?');
    await waitFor(async () => (await saveState()).startsWith('Not saved: '), { timeoutMs: 10_000, what: '"Not saved" in the header' });
    await screenshot(session, 'saving-not-saved');

    await click(session, '[title="Back to Library"]');
    const question = await waitForElement(session, '[role="dialog"]');
    assert.match(await session.elementText(question), /The last changes could not be saved/);
    assert.ok(await focused('[role="dialog"]'), 'the question has the focus');
    await screenshot(session, 'saving-unsaved-question');
    await clickByText(session, 'Stay', '[role="dialog"] button');
    await sleep(300);
    assert.ok(await session.execute('return !!document.querySelector(\'[title="Back to Library"]\')'), 'the project stays open');

    // The folder comes back: the retry succeeds and the header says "Saved".
    cpSync(kept, folder, { recursive: true });
    await waitFor(async () => (await saveState()) === 'Saved', { timeoutMs: 15_000, what: '"Saved" after the folder is back' });
    rmSync(kept, { recursive: true, force: true });
  });
});
