// The program's shell in a real window: the window, the embedded page, the
// command bridge, the permission list and the page's confinement.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { invoke, invokeResult, screenshot, sleep, useApp, waitFor } from './lib/app.mjs';

const pageHasShell = (session) => session.execute('return !!window.__korviShell');

describe('the application window', () => {
  let app;
  let session;
  useApp('app', {
    prepare(home) {
      // A link inside the home folder that points outside it.
      symlinkSync('/etc', join(home, 'Documents', 'system'));
    },
    ready(started) {
      app = started;
      session = app.session;
    },
  });

  it('opens at 1280 by 800 and cannot be made smaller than 900 by 600', async () => {
    assert.equal(await session.title(), 'Korvi');
    const rect = await session.windowRect();
    assert.deepEqual([rect.width, rect.height], [1280, 800]);
    await session.setWindowRect({ width: 500, height: 400 });
    const small = await session.windowRect();
    assert.ok(small.width >= 900 && small.height >= 600, JSON.stringify(small));
    await session.setWindowRect({ width: 1280, height: 800 });
  });

  it('shows the embedded page from its own scheme', async () => {
    assert.equal(await session.url(), 'korvi://app/index.html');
    const mounted = await session.execute("return document.getElementById('root').childElementCount");
    assert.ok(mounted > 0);
    const file = await screenshot(session, 'app-window');
    assert.ok(existsSync(file));
  });

  it('answers list_projects with an empty library', async (t) => {
    const r = await invokeResult(session, 'list_projects');
    if (!r.ok && (r.error === 'Command list_projects not found' || /not available in this build/.test(r.error))) {
      t.skip(`the project store is not wired yet: ${r.error}`);
      return;
    }
    assert.deepEqual(r, { ok: true, value: [] });
  });

  it('rejects with the plain error text', async () => {
    const cases = [
      ['no_such_command', {}, 'Command no_such_command not found'],
      ['plugin:window|close', {}, 'Command plugin:window|close not allowed by ACL'],
      ['plugin:window|set_title', { title: 'x' }, 'Command plugin:window|set_title not allowed by ACL'],
      ['plugin:webview|create_webview', {}, 'Command plugin:webview|create_webview not allowed by ACL'],
      ['plugin:fs|read_text_file_lines', { path: '/x' }, 'Command plugin:fs|read_text_file_lines not allowed by ACL'],
      ['plugin:nosuch|thing', {}, 'Command plugin:nosuch|thing not allowed by ACL'],
      ['plugin:menu|new', {}, 'Command plugin:menu|new not found'],
    ];
    for (const [cmd, args, text] of cases) {
      const r = await invokeResult(session, cmd, args);
      assert.deepEqual({ ok: r.ok, error: r.error, type: r.errorType }, { ok: false, error: text, type: 'string' }, cmd);
    }
  });

  it('answers the plugin commands the page uses', async () => {
    assert.equal(await invoke(session, 'plugin:app|version'), '0.3.5');
    // A build without an update service answers "no update" and asks nobody.
    const update = await invokeResult(session, 'plugin:updater|check');
    assert.deepEqual({ ok: update.ok, value: update.value }, { ok: true, value: null });
  });

  it('keeps the fs plugin inside the home, documents and desktop folders', async () => {
    const inside = join(app.home, 'Documents', 'note.txt');
    await invoke(session, 'plugin:fs|write_text_file', { path: inside, data: 'hello' });
    assert.equal(readFileSync(inside, 'utf8'), 'hello');
    assert.equal(await invoke(session, 'plugin:fs|read_text_file', { path: inside }), 'hello');

    const refused = ['/etc/hostname', join(app.home, '..', 'outside.txt'), join(app.home, 'Documents', 'system', 'hostname')];
    for (const path of refused) {
      const r = await invokeResult(session, 'plugin:fs|read_text_file', { path });
      assert.equal(r.error, `forbidden path: ${path}`);
    }
    const write = await invokeResult(session, 'plugin:fs|write_text_file', {
      path: join(app.home, 'Documents', 'system', 'korvi-test'),
      data: 'x',
    });
    assert.match(write.error, /^forbidden path: /);
  });

  it('delivers events to the page listeners until they stop listening', async (t) => {
    if (!(await pageHasShell(session))) return t.skip('the page does not load web/src/shell yet');
    const seen = await session.executeAsync(`
      const done = arguments[0];
      const seen = [];
      window.__korviShell.listen('korvi-test', (e) => seen.push(e.payload)).then(async (stop) => {
        await window.__korviShell.invoke('plugin:event|emit', { event: 'korvi-test', payload: { step: 1 } });
        await new Promise((r) => setTimeout(r, 200));
        stop();
        await window.__korviShell.invoke('plugin:event|emit', { event: 'korvi-test', payload: { step: 2 } });
        await new Promise((r) => setTimeout(r, 200));
        done(seen);
      }, (e) => done(String(e)));`);
    assert.deepEqual(seen, [{ step: 1 }]);
  });

  it('answers nothing to a message without the page token', async () => {
    const r = await session.executeAsync(`
      const done = arguments[0];
      window.webkit.messageHandlers.korvi
        .postMessage(JSON.stringify({ cmd: 'plugin:app|version', args: {} }))
        .then((raw) => done(JSON.parse(raw)), (e) => done(String(e)));`);
    assert.deepEqual(r, { ok: false, error: 'Command plugin:app|version not allowed by ACL' });
    const own = await session.executeAsync(`
      const done = arguments[0];
      window.webkit.messageHandlers.korvi
        .postMessage(JSON.stringify({ cmd: 'list_projects', args: {} }))
        .then((raw) => done(JSON.parse(raw)), (e) => done(String(e)));`);
    assert.deepEqual(own, { ok: false, error: 'Command list_projects not allowed from this page' });
  });

  it('never leaves its own page and opens no window', async () => {
    await session.execute("location.href = 'https://example.com/'");
    await sleep(700);
    assert.equal(await session.url(), 'korvi://app/index.html');
    const opened = await session.execute("return window.open('https://example.com/') === null");
    assert.equal(opened, true);
  });

  it('runs no inline script and sends its security policy', async () => {
    const ran = await session.execute(`
      const el = document.createElement('script');
      el.textContent = 'window.__inlineRan = true';
      document.body.appendChild(el);
      return window.__inlineRan === true;`);
    assert.equal(ran, false);
    const [status, csp, nosniff] = await session.executeAsync(`
      const done = arguments[0];
      fetch('korvi://app/index.html').then(
        (r) => done([r.status, r.headers.get('content-security-policy'), r.headers.get('x-content-type-options')]),
        (e) => done([String(e)]));`);
    assert.equal(status, 200);
    assert.match(csp, /script-src 'self';/);
    assert.match(csp, /object-src 'none'/);
    assert.match(csp, /frame-src 'none'/);
    assert.equal(nosniff, 'nosniff');
    const missing = await session.executeAsync(`
      const done = arguments[0];
      fetch('korvi://app/no-such-file.js').then((r) => done(r.status), (e) => done(String(e)));`);
    assert.equal(missing, 404);
  });
});

describe('closing the window', () => {
  const running = useApp('app-close');

  it('lets the page save before the window goes', async (t) => {
    const { app } = running;
    if (!(await pageHasShell(app.session))) return t.skip('the page does not load web/src/shell yet');
    const marker = join(app.home, 'Documents', 'saved-on-close.txt');
    await app.session.execute(
      `const path = arguments[0];
       window.__korviShell.onCloseRequested(async () => {
         await new Promise((r) => setTimeout(r, 300));
         await window.__korviShell.invoke('plugin:fs|write_text_file', { path, data: 'saved' });
       });`,
      marker,
    );
    await app.session.closeWindow().catch(() => {});
    await waitFor(() => existsSync(marker), { timeoutMs: 5000, what: 'the save on close' });
    assert.equal(readFileSync(marker, 'utf8'), 'saved');
  });
});
