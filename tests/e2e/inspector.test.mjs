// The inspector in the real window: book details, theme and page size
// reach the manifest; Escape throws an edit away.
import { describe } from 'node:test';
import assert from 'node:assert/strict';

import { findByText, screenshot, sleep, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { ELEMENT_KEY } from './lib/webdriver.mjs';
import { createProject, manifestOf, missingCommand, NO_PROJECT, stepper, inspectorField } from './pages.mjs';

const slug = 'the-quiet-shore';
// Selects the text of the focused field, so that what is typed next
// replaces it. (Clearing the input instead would leave it, and leaving it
// saves.)
const selectAll = (session) => session.execute('document.activeElement.select()');

describe('inspector', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const manifest = () => manifestOf(app.home, slug);
  const field = (label) => inspectorField(session, label);
  const choose = (label, value) =>
    session.execute(
      `const select = document.querySelector('select[aria-label="' + arguments[0] + '"]');
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, arguments[1]);
       select.dispatchEvent(new Event('change', { bubbles: true }));`,
      label,
      value,
    );

  useApp('inspector', {
    async ready(started) {
      app = started;
      session = app.session;
      state.missing = await missingCommand(session, [
        ['list_projects'],
        ['list_trim_sizes'],
        ['update_project_metadata', { args: NO_PROJECT }],
      ]);
    },
  });

  step('edits the title and the manifest follows', async () => {
    await createProject(session, 'The Quiet Shore');
    await session.click(await waitFor(() => field('Title'), { what: 'the title field' }));
    const input = await waitForElement(session, 'input[aria-label="Title"]');
    await selectAll(session);
    await session.sendKeys(input, '  The Quiet Shore Returns \uE007');
    await waitFor(() => manifest().title === 'The Quiet Shore Returns', { what: 'the new title on disk' });
    await screenshot(session, 'inspector');
  });

  // (The manifest's time is no witness here: the editor writes the open
  // section back once after showing it, which touches the manifest.)
  step('Escape discards an edit and writes nothing', async () => {
    await session.click(await field('Subtitle'));
    const input = await waitForElement(session, 'input[aria-label="Subtitle"]');
    await session.sendKeys(input, 'Never saved\uE00C');
    await sleep(500);
    assert.equal(manifest().subtitle, '');
    const shown = await session.execute(`return document.querySelector('input[aria-label="Subtitle"]')`);
    assert.equal(shown, null);
  });

  step('saves the author name, theme and page size', async () => {
    await session.click(await field('Author'));
    const input = await waitForElement(session, 'input[aria-label="Author"]');
    await selectAll(session);
    await session.sendKeys(input, 'A. Lee\uE007');
    await waitFor(() => manifest().author.name === 'A. Lee', { what: 'the author on disk' });

    await choose('Export Theme', 'literary');
    await waitFor(() => manifest().theme === 'literary', { what: 'the theme on disk' });
    await findByText(session, 'Cormorant Garamond', 'p');

    const sizes = await waitFor(
      () =>
        session.execute(`const s = document.querySelector('select[aria-label="Page Size (PDF)"]');
        return s && s.options.length > 1 ? [...s.options].map((o) => o.value) : null;`),
      { what: 'the trim sizes' },
    );
    assert.equal(sizes[0], '');
    await choose('Page Size (PDF)', sizes[1]);
    await waitFor(() => manifest().trimSize === sizes[1], { what: 'the page size on disk' });
    await choose('Page Size (PDF)', '');
    await waitFor(() => manifest().trimSize === '', { what: 'the theme default on disk' });
  });
});
