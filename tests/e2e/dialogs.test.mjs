// Dialogs in the real window: a project that cannot be created says why in
// its dialog; a dialog with a huge title still fits the window, holds and
// returns the focus and closes on Escape.
import { describe } from 'node:test';
import assert from 'node:assert/strict';

import { clickByText, findByText, screenshot, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { ELEMENT_KEY, Session } from './lib/webdriver.mjs';
import { createProject, fill, manifestOf, missingCommand, stepper, inspectorField, focusedIn } from './pages.mjs';

const slug = 'the-far-harbour';
const LONG_TITLE = 'Harbour '.repeat(250).trim(); // about 2,000 characters

describe('dialogs', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const manifest = () => manifestOf(app.home, slug);

  const field = (label) => inspectorField(session, label);
  /** Where the element is, and the window's size. */
  const box = (css) =>
    session.execute(
      `const el = document.querySelector(arguments[0]);
       if (!el) return null;
       const r = el.getBoundingClientRect();
       return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width,
                scrollWidth: el.scrollWidth, clientWidth: el.clientWidth,
                innerHeight: window.innerHeight, innerWidth: window.innerWidth };`,
      css,
    );
  const focused = (css) => focusedIn(session, css);

  useApp('dialogs', {
    async ready(started) {
      app = started;
      session = app.session;
      state.missing = await missingCommand(session, [['list_projects'], ['create_project', { title: '', authorName: '' }]]);
    },
  });

  step('a title that makes no folder name is refused in the New Project dialog, which says why', async () => {
    await clickByText(session, 'New Project');
    await waitForElement(session, 'input[placeholder="My Great Novel"]');
    // (The driver cannot type characters beyond the basic plane.)
    await fill(session, 'input[placeholder="My Great Novel"]', '\u{1F4DA}\u{1F4DA}\u{1F4DA}');
    await clickByText(session, 'Create', '[role="dialog"] button');
    const alert = await waitForElement(session, '[role="dialog"] [role="alert"]');
    const text = await session.elementText(alert);
    assert.ok(text.length > 0, 'the error text is shown');
    await screenshot(session, 'dialogs-create-error');
    // The dialog keeps its text for another try; Escape closes it.
    assert.equal(
      await session.execute('return document.querySelector(\'input[placeholder="My Great Novel"]\').value'),
      '\u{1F4DA}\u{1F4DA}\u{1F4DA}',
    );
    await fill(session, 'input[placeholder="My Great Novel"]', '');
    await typeKeys(session, Session.keys.Escape);
    await waitFor(async () => !(await session.execute('return !!document.querySelector(\'[role="dialog"]\')')), {
      what: 'the dialog to close',
    });
    await createProject(session, 'The Far Harbour');
  });

  step('a delete dialog with a 2,000-character title fits the window and keeps its buttons in view', async () => {
    // Rename the first chapter through its dialog. The row's menu button
    // shows only under the pointer: it is pressed by script.
    const more = (
      await waitFor(
        () => session.execute('return document.querySelector(\'[data-testid^="spine-row-chapter/"] [title="More actions"]\')'),
        {
          what: 'the first chapter row',
        },
      )
    )[ELEMENT_KEY];
    const pressMore = () => session.execute('arguments[0].click()', { [ELEMENT_KEY]: more });
    await pressMore();
    await clickByText(session, 'Rename', '[role="menuitem"]');
    await fill(session, 'input[aria-label="Title"]', LONG_TITLE);
    await clickByText(session, 'Rename', '[role="dialog"] button');
    await waitFor(() => manifest().spine.some((e) => e.title === LONG_TITLE), { what: 'the long title on disk' });

    await pressMore();
    await clickByText(session, 'Delete', '[role="menuitem"]');
    await waitForElement(session, '[role="dialog"]');
    await screenshot(session, 'dialogs-long-delete');
    const dialog = await box('[role="dialog"]');
    assert.ok(dialog.bottom <= dialog.innerHeight && dialog.top >= 0, `the dialog fits the window: ${JSON.stringify(dialog)}`);
    assert.ok(dialog.right <= dialog.innerWidth && dialog.left >= 0, 'the dialog is not wider than the window');
    const button = await findByText(session, 'Delete', '[role="dialog"] button');
    const at = await session.execute(
      'const r = arguments[0].getBoundingClientRect(); return { bottom: r.bottom, innerHeight: window.innerHeight };',
      { [ELEMENT_KEY]: button },
    );
    assert.ok(at.bottom <= at.innerHeight, 'the Delete button is inside the window');

    // The focus is in the dialog and Tab goes round inside it.
    assert.ok(await focused('[role="dialog"]'), 'the dialog has the focus');
    for (let i = 0; i < 5; i += 1) {
      await typeKeys(session, Session.keys.Tab);
      assert.ok(await focused('[role="dialog"]'), 'Tab stays in the dialog');
    }
    // Escape closes without deleting and the focus returns to the row's menu button.
    await typeKeys(session, Session.keys.Escape);
    await waitFor(async () => !(await session.execute('return !!document.querySelector(\'[role="dialog"]\')')), {
      what: 'the dialog to close',
    });
    assert.ok(
      await session.execute('return document.activeElement === arguments[0]', { [ELEMENT_KEY]: more }),
      'the focus is back on "More actions"',
    );
    assert.ok(
      manifest().spine.some((e) => e.title === LONG_TITLE),
      'nothing was deleted',
    );
  });

  step('the export dialog of a book with a 2,000-character title keeps its width and its buttons', async () => {
    await session.click(await waitFor(() => field('Title'), { what: 'the Title field' }));
    const input = await waitForElement(session, 'input[aria-label="Title"]');
    await fill(session, 'input[aria-label="Title"]', LONG_TITLE);
    await session.sendKeys(input, Session.keys.Enter);
    await waitFor(() => manifest().title === LONG_TITLE, { what: 'the long book title on disk' });
    await clickByText(session, 'Export', 'header button');
    await waitForElement(session, '[data-testid="export-summary"]');
    await screenshot(session, 'dialogs-long-export');
    const summary = await box('[data-testid="export-summary"]');
    const dialog = await box('[role="dialog"][aria-label="Export Book"]');
    assert.ok(summary.scrollWidth <= summary.clientWidth + 1, 'the summary does not overflow sideways');
    assert.ok(dialog.bottom <= dialog.innerHeight && dialog.width <= 32 * 16 + 1, `the dialog fits: ${JSON.stringify(dialog)}`);
    await typeKeys(session, Session.keys.Escape);
    await waitFor(async () => !(await session.execute('return !!document.querySelector(\'[role="dialog"]\')')), {
      what: 'the export dialog to close',
    });
  });
});
