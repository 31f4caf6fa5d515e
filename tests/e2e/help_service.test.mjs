// The help chat in the real window with a local support service: the tests'
// program hands the page the service's address and trusts its certificate;
// the chat sends what the author typed, shows the reply as the markdown rules
// build it, keeps the conversation and hands it to a person. An answer
// without its text is shown in the chat as a failure, and the window, with
// the text being written, stays as it was.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { click, clickByText, paintedScreenshot, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { makeCertificate, startSupportService, stopLocalService, testServicesProgram } from './lib/localServices.mjs';
import { Session } from './lib/webdriver.mjs';
import { createProject, fill } from './pages.mjs';

const REPLY = 'To export, open **Export** and pick a format:\n1) EPUB for e-readers\n2) PDF for print';
// A reply written with Windows line ends.
const CRLF_REPLY = 'Steps:\r\n- Open Export\r\n- Pick EPUB\r\n\r\n1. First\r\n2. Second\r\nDone.';

/** Whether the keyboard is in the chat, a moment after it was put there. */
async function keyboardInChat(session) {
  await session.executeAsync('const done = arguments[0]; requestAnimationFrame(() => setTimeout(done, 300));');
  return session.execute(`const d = document.querySelector('[role="dialog"]');
    return { inside: !!d && d.contains(document.activeElement), at: document.activeElement?.outerHTML.slice(0, 80) };`);
}

// The tests' program with a book open, against a local support service that
// answers as `answers` (startSupportService's options) say. Answers
// useApp's holder, which also holds the `service` once it runs.
function useSupportService(name, answers) {
  const run = useApp(name, {
    async setUp() {
      const binary = testServicesProgram();
      run.dir = mkdtempSync(join(tmpdir(), 'korvi-support-'));
      const { cert, key } = makeCertificate(run.dir);
      run.service = await startSupportService({ cert, key, ...answers });
      return { binary, env: { KORVI_TEST_SUPPORT_URL: `${run.service.base}/api`, KORVI_TEST_CA_FILE: cert } };
    },
    ready: (app) => createProject(app.session, 'The Quiet Harbour'),
    tearDown: () => stopLocalService(run),
  });
  return run;
}

describe('the help chat with a support service', () => {
  const run = useSupportService('help-service', {
    replies: [REPLY, CRLF_REPLY],
    reply: REPLY,
    escalated: 'Thanks! A person will email you within a day.',
  });

  const count = (css) => run.session.execute(`return document.querySelectorAll(${JSON.stringify(css)}).length`);

  it('sends the question and shows the reply as paragraph and numbered list', async () => {
    const { session } = run;
    await waitForElement(session, 'button[title="Help & Support"]');
    await session.execute('document.querySelector(\'button[title="Help & Support"]\').click()');
    await waitForElement(session, '[role="dialog"]');
    await fill(session, 'input[placeholder="Ask a question..."]', 'How do I export?');
    await typeKeys(session, Session.keys.Enter);
    await waitFor(async () => (await count('[data-role="assistant"]')) === 2, { what: 'the reply' });
    assert.deepEqual(run.service.requests, [{ path: '/api/help', body: { message: 'How do I export?' }, cookie: undefined }]);
    const shown = await session.execute(`const r = document.querySelectorAll('[data-role="assistant"]')[1];
      return { bold: [...r.querySelectorAll('strong')].map((e) => e.textContent),
               items: [...r.querySelectorAll('ol > li')].map((e) => e.textContent),
               paragraph: r.querySelector('p')?.textContent };`);
    assert.deepEqual(shown, {
      bold: ['Export'],
      items: ['EPUB for e-readers', 'PDF for print'],
      paragraph: 'To export, open Export and pick a format:',
    });
    await paintedScreenshot(session, 'help-chat-reply');
  });

  it('carries the conversation on and hands it to a person', async () => {
    const { session } = run;
    // The field takes the keyboard back once the first answer is in.
    await waitFor(() => session.execute('return document.activeElement?.placeholder === "Ask a question..."'), {
      what: 'the focused question field',
    });
    await fill(session, 'input[placeholder="Ask a question..."]', 'And the cover?');
    await typeKeys(session, Session.keys.Enter);
    await waitFor(async () => (await count('[data-role="assistant"]')) === 3, { what: 'the second reply' });
    assert.deepEqual(run.service.requests[1].body, { message: 'And the cover?', conversationId: 'conv-1' });
    // Its Windows line ends read as line feeds: both lists are shown.
    const windowsLines = await session.execute(`const r = document.querySelectorAll('[data-role="assistant"]')[2];
      const texts = (css) => [...r.querySelectorAll(css)].map((e) => e.textContent);
      return { bullets: texts('ul > li'), numbered: texts('ol > li'), paragraphs: texts('p') };`);
    assert.deepEqual(windowsLines, {
      bullets: ['Open Export', 'Pick EPUB'],
      numbered: ['First', 'Second'],
      paragraphs: ['Steps:', 'Done.'],
    });
    await paintedScreenshot(session, 'help-chat-windows-line-ends');

    await clickByText(session, 'Talk to a human');
    const notice = await waitFor(() => session.execute('return document.querySelector(\'[data-role="system"]\')?.textContent ?? null'), {
      what: 'the hand-over notice',
    });
    assert.equal(notice, 'Thanks! A person will email you within a day.');
    assert.deepEqual(run.service.requests[2], { path: '/api/escalate', body: { conversationId: 'conv-1' }, cookie: undefined });
    await waitFor(async () => (await session.execute('return document.body.textContent')).includes("Escalated — we'll email you back"), {
      what: 'the escalated footer',
    });
    const focus = await keyboardInChat(session);
    assert.ok(focus.inside, `after the hand-over the keyboard is in the chat, not on ${focus.at}`);
  });
});

describe('the help chat with a support service that answers without a text', () => {
  const TYPED = 'The lighthouse keeper had not slept for three nights.';
  // A good first answer (it starts the conversation), then none and one
  // that is not a text; the hand-over answers a number.
  const run = useSupportService('help-service-bad-answers', {
    replies: ['Hello!', undefined, { text: 'hi' }],
    reply: 'Back again.',
    escalated: 42,
  });

  const notices = () => run.session.execute('return [...document.querySelectorAll(\'[data-role="system"]\')].map((e) => e.textContent)');
  const FIELD = 'input[placeholder="Ask a question..."]';
  const ask = async (question) => {
    await waitFor(() => run.session.execute('return !document.querySelector(arguments[0]).disabled', FIELD), {
      what: 'the question field ready',
    });
    await click(run.session, FIELD);
    await fill(run.session, FIELD, question);
    await typeKeys(run.session, Session.keys.Enter);
  };

  it('shows each such answer as a failure in the chat and keeps the window and the unsaved text', async () => {
    const { session } = run;
    await waitForElement(session, '.tiptap-editor');
    await session.execute(
      `document.querySelector('.tiptap-editor').focus(); document.execCommand('insertText', false, arguments[0]);`,
      TYPED,
    );
    await session.execute('document.querySelector(\'button[title="Help & Support"]\').click()');
    await waitForElement(session, '[role="dialog"]');
    await ask('First question');
    await waitFor(async () => (await count('[data-role="assistant"]')) === 2, { what: 'the first reply' });

    await ask('Second question');
    await waitFor(async () => (await notices()).length === 1, { what: 'the notice of the answer without a reply' });
    await ask('Third question');
    await waitFor(async () => (await notices()).length === 2, { what: 'the notice of the reply that is not a text' });
    await clickByText(session, 'Talk to a human');
    await waitFor(async () => (await notices()).length === 3, { what: 'the notice of the hand-over' });
    const focus = await keyboardInChat(session);
    assert.ok(focus.inside, `after a failed hand-over the keyboard is in the chat, not on ${focus.at}`);
    assert.deepEqual(await notices(), [
      "Sorry, I couldn't reach the support service. The answer held no reply",
      "Sorry, I couldn't reach the support service. The answer held no reply",
      "Couldn't escalate right now. Please email support@korvi.app directly. (The answer held no message)",
    ]);
    await paintedScreenshot(session, 'help-chat-bad-answers');

    // The chat goes on, and the rest of the window is as it was.
    await ask('Fourth question');
    await waitFor(async () => (await count('[data-role="assistant"]')) === 3, { what: 'the next reply' });
    assert.equal(await session.execute('return document.querySelectorAll(\'[data-role="assistant"]\')[2].textContent'), 'Back again.');
    await typeKeys(session, Session.keys.Escape);
    await waitFor(async () => (await count('[role="dialog"]')) === 0, { what: 'the chat to close' });
    assert.ok((await session.execute("return document.querySelector('.tiptap-editor').textContent")).includes(TYPED), 'the typed text');
    await waitFor(
      async () => (await session.execute('return document.querySelector(\'[data-testid="save-state"]\').textContent')) === 'Saved',
      {
        what: 'the typed text saved',
      },
    );
  });

  const count = (css) => run.session.execute(`return document.querySelectorAll(${JSON.stringify(css)}).length`);
});
