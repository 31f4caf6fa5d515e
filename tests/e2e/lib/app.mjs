// Starts the real program for one test: a fresh temporary home folder with its
// own XDG folders, its own session bus (the program is one instance per user
// and bus, so tests running side by side must not meet there), WebKitWebDriver
// on a free port with that environment, and a WebDriver session whose browser
// is the built `korvi` (with --automation). A test file starts it only through
// useApp(), which wraps start and stop in the file's before/after hooks.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, chmodSync, existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { readdirSync } from 'node:fs';

import { after, before } from 'node:test';

import { ELEMENT_KEY, request, Session } from './webdriver.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, '../../..');
export const artifactsDir = join(repoRoot, 'test-artifacts', 'e2e');

export function programPath() {
  const binary = process.env.KORVI_BINARY ?? join(repoRoot, 'build', 'release', 'korvi');
  if (!existsSync(binary)) throw new Error(`no program at ${binary} (set KORVI_BINARY)`);
  return binary;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `probe` until it returns a truthy value (which it answers with) or
// the time is up (then throws with `what`).
export async function waitFor(probe, { timeoutMs = 15_000, intervalMs = 100, what = 'condition' } = {}) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}${last ? `: ${last.message ?? last}` : ''}`);
    }
    await sleep(intervalMs);
  }
}

function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

// The home folder with every per-user folder inside it.
export function makeHome() {
  const home = mkdtempSync(join(tmpdir(), 'korvi-e2e-'));
  const dirs = {
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local', 'share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_STATE_HOME: join(home, '.local', 'state'),
    XDG_RUNTIME_DIR: join(home, '.runtime'),
  };
  for (const d of Object.values(dirs)) mkdirSync(d, { recursive: true });
  chmodSync(dirs.XDG_RUNTIME_DIR, 0o700);
  for (const d of ['Documents', 'Desktop']) mkdirSync(join(home, d));
  writeFileSync(join(dirs.XDG_CONFIG_HOME, 'user-dirs.dirs'), 'XDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_DESKTOP_DIR="$HOME/Desktop"\n');
  return { home, env: dirs };
}

// An X server of its own on a free display, for a program that must not
// share the screen with other windows; answers its DISPLAY and stop().
export async function startXvfb() {
  const work = mkdtempSync(join(tmpdir(), 'korvi-xvfb-'));
  const xvfb = spawn('sh', ['-c', `exec Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"${work}/display"`], {
    stdio: 'ignore',
  });
  const display = await waitFor(
    () => {
      try {
        return readFileSync(join(work, 'display'), 'utf8').trim();
      } catch {
        return '';
      }
    },
    { what: 'Xvfb' },
  );
  return {
    display: `:${display}`,
    stop: () => {
      xvfb.kill();
      rmSync(work, { recursive: true, force: true });
    },
  };
}

// The process ids below `pid` (children, grandchildren...).
export function descendants(pid) {
  const out = [];
  const walk = (p) => {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${p}/task`);
    } catch {
      return;
    }
    for (const t of tasks) {
      let children = '';
      try {
        children = readFileSync(`/proc/${p}/task/${t}/children`, 'utf8');
      } catch {
        continue;
      }
      for (const c of children.split(/\s+/).filter(Boolean)) {
        out.push(Number(c));
        walk(Number(c));
      }
    }
  };
  walk(pid);
  return out;
}

// The programs running with `home` as their home folder, wherever they hang
// in the process tree (a restarted program is no child of the driver).
export function programsIn(home, binary = programPath()) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      if (readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0')[0] !== binary) continue;
      if (readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(`HOME=${home}`)) found.push(Number(entry));
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return found;
}

function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// A private D-Bus session bus: answers {address, stop()}.
async function startBus(env) {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--nosyslog', '--print-address=1'], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const address = await new Promise((resolveAddress, reject) => {
    let text = '';
    daemon.stdout.on('data', (d) => {
      text += d.toString();
      if (text.includes('\n')) resolveAddress(text.split('\n')[0].trim());
    });
    daemon.on('error', reject);
    daemon.on('exit', (code) => reject(new Error(`dbus-daemon ended with ${code}`)));
  });
  return {
    address,
    stop() {
      daemon.kill('SIGTERM');
    },
  };
}

/**
 * Starts the program. Returns {session, home, env, log(), stop()}.
 * Options: env (extra environment), args (extra program arguments),
 * waitForPage (default true: wait until the page has mounted into #root),
 * prepare(home) (runs before the program starts, e.g. to place files),
 * binary (another program than the built one, such as a copy of it).
 */
async function startApp({ env: extraEnv = {}, args = [], waitForPage = true, prepare, binary = programPath() } = {}) {
  const { home, env } = makeHome();
  if (prepare) await prepare(home);
  const bus = await startBus(env);
  env.DBUS_SESSION_BUS_ADDRESS = bus.address;
  const port = await freePort();
  const output = [];
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, ...env, NO_AT_BRIDGE: '1', ...extraEnv },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  driver.stdout.on('data', (d) => output.push(d.toString()));
  driver.stderr.on('data', (d) => output.push(d.toString()));
  const base = `http://127.0.0.1:${port}`;

  let session;
  const app = {
    home,
    env,
    base,
    get session() {
      return session;
    },
    log: () => output.join(''),
    async stop({ keep = process.env.KORVI_E2E_KEEP === '1' } = {}) {
      const pids = [...new Set([...descendants(driver.pid), ...programsIn(home, binary)])];
      if (session) await session.delete({ timeoutMs: 10_000 }).catch(() => {});
      driver.kill('SIGTERM');
      await waitFor(() => pids.every((p) => !alive(p)), { timeoutMs: 5_000, what: 'program exit' }).catch(() => {
        for (const p of pids) {
          try {
            process.kill(p, 'SIGKILL');
          } catch {
            // already gone
          }
        }
      });
      bus.stop();
      // A web process on its way out may still write its shader cache: the
      // removal tries again for a moment rather than fail the test.
      if (!keep) rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };

  try {
    await waitFor(() => request(base, 'GET', '/status', undefined, { timeoutMs: 1000 }).then(() => true), {
      timeoutMs: 10_000,
      what: 'WebKitWebDriver',
    });
    const created = await request(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
        },
      },
    });
    session = new Session(base, created.sessionId);
    await session.setTimeouts({ script: 30_000, pageLoad: 30_000, implicit: 0 });
    if (waitForPage) await waitForMountedPage(session);
  } catch (e) {
    const text = app.log();
    await app.stop();
    throw new Error(`${e.message}\n--- program output ---\n${text}`);
  }
  return app;
}

/**
 * The one way a test file starts the program: before the tests of the
 * file (or of the describe it is called in) and, after them, saves its
 * output as test-artifacts/e2e/NAME.log and stops it. Options are
 * startApp's, and: `setUp()` runs first and may answer more startApp
 * options (it starts a service the program is to reach, say); `ready(app)`
 * runs once the program is up (to create a project, say); `beforeStop(app)`
 * runs after the tests while the program still runs (for a last picture);
 * `tearDown()` runs once the program has stopped, even when a step before
 * it failed (it must cope with what setUp left half made). Answers a holder
 * whose `app` and `session` are set once started.
 */
export function useApp(name, { setUp, ready, beforeStop, tearDown, ...options } = {}) {
  const holder = { app: undefined, session: undefined };
  before(async () => {
    const more = setUp ? await setUp() : undefined;
    holder.app = await startApp({ ...options, ...more });
    holder.session = holder.app.session;
    if (ready) await ready(holder.app);
  });
  after(async () => {
    try {
      if (!holder.app) return;
      try {
        if (beforeStop) await beforeStop(holder.app);
      } finally {
        saveLog(holder.app, name);
        await holder.app.stop();
      }
    } finally {
      if (tearDown) await tearDown();
    }
  });
  return holder;
}

// Waits until the page has loaded and rendered something into #root.
export function waitForMountedPage(session, timeoutMs = 20_000) {
  return waitFor(
    () =>
      session.execute(
        "const r = document.getElementById('root');" + "return document.readyState === 'complete' && !!r && r.childElementCount > 0;",
      ),
    { timeoutMs, what: 'the page to mount' },
  );
}

/**
 * Calls a command through the page's own invoke. Answers
 * {ok: true, value} or {ok: false, error, errorType}; errorType is the
 * JavaScript type of the rejection (the page always rejects with a string).
 */
export function invokeResult(session, cmd, args = {}) {
  return session.executeAsync(
    `const [cmd, args, done] = arguments;
     const shell = window.__korviShell;
     const bridge = window.__KORVI_BRIDGE__;
     const handler = bridge && window.webkit && window.webkit.messageHandlers[bridge.handler];
     // Before the page loads its shell module, speak the bridge's protocol directly.
     const call = shell ? shell.invoke(cmd, args) : !handler ? Promise.reject('no command bridge on this page')
       : handler.postMessage(JSON.stringify({ cmd, args, token: bridge.token })).then((raw) => {
           const envelope = JSON.parse(raw);
           if (envelope.ok) return envelope.value;
           throw envelope.error;
         });
     call.then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error), errorType: typeof error }));`,
    cmd,
    args,
  );
}

// The command's value; a failed command throws an Error whose message is
// the command's error text.
export async function invoke(session, cmd, args = {}) {
  const r = await invokeResult(session, cmd, args);
  if (!r.ok) {
    const e = new Error(r.error);
    e.errorType = r.errorType;
    throw e;
  }
  return r.value;
}

// Saves a picture of the page as test-artifacts/e2e/NAME.png; answers the path.
export async function screenshot(session, name) {
  mkdirSync(artifactsDir, { recursive: true });
  const file = join(artifactsDir, name.endsWith('.png') ? name : `${name}.png`);
  writeFileSync(file, await session.screenshotPng());
  return file;
}

// The number of clearly red pixels in a part of a screenshot (misspelt words are
// underlined in red).
export function redPixels(png, { left, top, width, height }) {
  const raw = execFileSync('convert', [
    png,
    '-crop',
    `${Math.round(width)}x${Math.round(height)}+${Math.round(left)}+${Math.round(top)}`,
    '+repage',
    'rgb:-',
  ]);
  let red = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) if (raw[i] > 200 && raw[i] - raw[i + 1] > 80 && raw[i] - raw[i + 2] > 80) red += 1;
  return red;
}

// The same, once the window has painted what the page shows now (a picture
// taken at once may show the frame before).
export async function paintedScreenshot(session, name) {
  await session.executeAsync('const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 100)));');
  return screenshot(session, name);
}

export function readJson(home, relpath) {
  return JSON.parse(readFileSync(join(home, relpath), 'utf8'));
}

// Element helpers. `target` is a CSS selector or an element id from find().
const elementOf = async (session, target) =>
  typeof target === 'string' && !/^[0-9a-f-]{20,}$/i.test(target) ? session.findElement(target) : target;

export const find = (session, css) => session.findElement(css);
export const findAll = (session, css) => session.findElements(css);

export async function waitForElement(session, css, options = {}) {
  return waitFor(async () => (await session.findElements(css))[0], { what: `element ${css}`, ...options });
}

export async function click(session, target) {
  await session.click(await elementOf(session, target));
}

export async function type(session, target, text) {
  await session.sendKeys(await elementOf(session, target), text);
}

// Types text through the keyboard, one key at a time, where the caret is.
export async function typeKeys(session, text) {
  const actions = [];
  for (const value of text) actions.push({ type: 'keyDown', value }, { type: 'keyUp', value });
  await session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  await session.cmd('DELETE', '/actions');
}

export async function text(session, target) {
  return session.elementText(await elementOf(session, target));
}

// The first element matching `css` whose text content holds `label`, once
// there is one. The page's text is read by script: the driver's element text
// leaves out text cut with an ellipsis or clamped, such as a card's title.
export async function findByText(session, label, css = 'button', options = {}) {
  return waitFor(
    async () => {
      const found = await session.execute(
        `const [css, label] = arguments;
         return [...document.querySelectorAll(css)].find((el) => el.textContent.includes(label)) ?? null;`,
        css,
        label,
      );
      return found?.[ELEMENT_KEY];
    },
    { what: `${css} with text "${label}"`, ...options },
  );
}

export async function clickByText(session, label, css = 'button', options = {}) {
  await session.click(await findByText(session, label, css, options));
}

// Writes the program's output next to the screenshots (for a failed test).
function saveLog(app, name) {
  mkdirSync(artifactsDir, { recursive: true });
  const file = join(artifactsDir, `${name}.log`);
  writeFileSync(file, app.log());
  return file;
}
