// What the benchmarks of the real window share (their X server comes from the
// tests' library): the program (or another browser) started through
// WebKitWebDriver, calls of the page's bridge, typing with the time from each
// key to its painted frame, and the processor time of the web process that
// draws the page.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';

import { descendants, sleep, waitFor } from '../../tests/e2e/lib/app.mjs';
import { request, Session } from '../../tests/e2e/lib/webdriver.mjs';

export const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};
export const median = (xs) => percentile(xs, 50);
export const ms = (x) => `${x.toFixed(1)} ms`;
export const load = () =>
  loadavg()
    .map((x) => x.toFixed(2))
    .join(' ');

let nextPort = 35000 + Math.floor(Math.random() * 10000);

/** Starts WebKitWebDriver and a session of `binary`; answers the session,
 *  the web process that draws its page, and stop(). */
export async function startBrowser(binary, args, env) {
  const port = nextPort++;
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  await waitFor(() => request(base, 'GET', '/status', undefined, { timeoutMs: 1000 }).then(() => true), {
    what: 'WebKitWebDriver',
  });
  const created = await request(base, 'POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
  });
  const session = new Session(base, created.sessionId);
  await session.setTimeouts({ script: 300_000, pageLoad: 60_000, implicit: 0 });
  const webProcess = () =>
    descendants(driver.pid).find((pid) => {
      try {
        return readFileSync(`/proc/${pid}/comm`, 'utf8').trim().startsWith('WebKitWebProces');
      } catch {
        return false;
      }
    });
  return {
    session,
    webProcess,
    stop: async () => {
      await session.delete({ timeoutMs: 10_000 }).catch(() => {});
      driver.kill();
      await sleep(300);
    },
  };
}

/** Processor time (user and system) of a process so far, in milliseconds. */
export function cpuMs(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  // The fields after the command name, which is in parentheses.
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const ticks = Number(fields[11]) + Number(fields[12]);
  return (ticks * 1000) / 100;
}

/** Waits until the program's page can answer calls. */
export function waitForBridge(session) {
  return waitFor(
    () =>
      session.executeAsync(
        `const done = arguments[0];
         if (!window.__korviShell) return done(false);
         window.__korviShell.invoke('list_projects', {}).then(() => done(true), () => done(false));`,
      ),
    { what: "the page's bridge", timeoutMs: 60_000 },
  );
}

export async function invoke(session, cmd, args = {}) {
  const r = await session.executeAsync(
    `const [cmd, args, done] = arguments;
     window.__korviShell.invoke(cmd, args).then((v) => done({ ok: true, v }), (e) => done({ ok: false, e: String(e) }));`,
    cmd,
    args,
  );
  if (!r.ok) throw new Error(`${cmd}: ${r.e}`);
  return r.v;
}

// Records, for every keystroke, the time from the key event to the end of
// the next painted frame (a message posted from the frame callback runs
// once the frame has been painted). The listener is added once per page: a
// second one would count every key twice, the second time late. Each
// channel is closed once used: WebKit keeps every open one entangled
// through its network process, whose messages then grow with every key
// typed in the session and would be counted as the page's processor time.
export const INSTALL_PROBE = `
  window.__latencies = [];
  if (window.__probeInstalled) return;
  window.__probeInstalled = true;
  addEventListener('keydown', (event) => {
    const t0 = event.timeStamp;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        window.__latencies.push(performance.now() - t0);
        channel.port1.close();
      };
      channel.port2.postMessage(0);
    });
  }, true);`;

// An author's words: the spell checker marks a misspelt word.
const TYPED = 'and the river ran on past the quiet house ';

/** Types `keys` keys `gapMs` apart where the focus is; answers each key's
 *  time to its painted frame (the first few, which warm the engine up, left
 *  out) and the web process's processor time per key. */
export async function typeAndMeasure(session, webPid, { keys, gapMs }) {
  await session.execute(INSTALL_PROBE);
  const actions = [];
  for (let i = 0; i < keys; i += 1) {
    const value = TYPED[i % TYPED.length];
    actions.push({ type: 'keyDown', value }, { type: 'keyUp', value }, { type: 'pause', duration: gapMs });
  }
  const cpuBefore = cpuMs(webPid);
  // Slow keys make a long call.
  await session.cmd('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] }, { timeoutMs: 1_800_000 });
  await session.cmd('DELETE', '/actions');
  await sleep(500);
  const cpuPerKey = (cpuMs(webPid) - cpuBefore) / keys;
  const latencies = await session.execute('return window.__latencies');
  return { latencies: latencies.slice(3), cpuPerKey };
}

// Resolves with the time from `t0` to the end of the frame that painted
// `check()` coming true.
export const UNTIL_PAINTED = `
  const wait = () => {
    if (check()) {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        done(performance.now() - t0);
        channel.port1.close();
      };
      channel.port2.postMessage(0);
      return;
    }
    requestAnimationFrame(wait);
  };
  requestAnimationFrame(wait);`;
