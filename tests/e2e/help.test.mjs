// The help chat and the update check in the real window of a build without
// a support or update service: the chat greets, says it could not reach the
// service, and the page's own invoke asks no network for an update.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { invoke, screenshot, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { Session } from './lib/webdriver.mjs';
import { createProject, fill } from './pages.mjs';

describe('help and updates without services', () => {
  const holder = useApp('help', { ready: (app) => createProject(app.session, 'The Quiet Harbour') });

  it('the update check answers no update, and no card shows', async () => {
    const { session } = holder;
    assert.equal(await invoke(session, 'plugin:updater|check'), null);
    // The page's own check runs five seconds after start; nothing shows.
    await new Promise((r) => setTimeout(r, 5_500));
    assert.equal(await session.execute('return !!document.querySelector(\'[data-testid="update-card"]\')'), false);
  });

  it('the chat greets and says it could not reach the support service', async () => {
    const { session } = holder;
    await waitForElement(session, 'button[title="Help & Support"]');
    await session.execute('document.querySelector(\'button[title="Help & Support"]\').click()');
    const dialog = await waitForElement(session, '[role="dialog"]');
    assert.match(await session.elementText(dialog), /Hi! I'm the Korvi support assistant\./);
    await fill(session, 'input[placeholder="Ask a question..."]', 'How do I export?');
    await typeKeys(session, Session.keys.Enter);
    const notice = await waitFor(() => session.execute('return document.querySelector(\'[data-role="system"]\')?.textContent ?? null'), {
      what: 'the chat notice',
    });
    assert.match(notice, /^Sorry, I couldn't reach the support service\. /);
    assert.equal(await session.execute('return document.querySelector(\'[data-role="user"]\')?.textContent'), 'How do I export?');
    await screenshot(session, 'help-chat-no-service');
  });
});
