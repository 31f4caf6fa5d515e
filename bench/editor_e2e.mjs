// End-to-end figures of the page in the real window, beside a bare Tiptap
// page with the same extensions, style sheet and documents (web/bench/):
//   - typing: keystroke to the next painted frame, at 10,000 and 100,000 words,
//     and the web process's processor time per key;
//   - opening a chapter of 1,000 / 10,000 / 100,000 words;
//   - start-up: exec to the painted library with 0, 1,000 and 10,000 projects,
//     beside WebKit's own floor (MiniBrowser showing a page of one heading).
// Not a test: it prints figures and asserts nothing.
//   node bench/editor_e2e.mjs [BUILD_DIR]    (needs Xvfb, WebKitWebDriver, MiniBrowser
//   and BUILD_DIR/bench/bench_bare_view)
// KORVI_BENCH_LOAD=2 runs it all beside busy loops of its own, two for
// every core, so that the figures show what a busy machine does to them.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { availableParallelism, loadavg, tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { mkdtempSync } from 'node:fs';
import { Worker } from 'node:worker_threads';

import { makeHome as makeE2eHome, sleep, startXvfb, waitFor } from '../tests/e2e/lib/app.mjs';
import { request, Session } from '../tests/e2e/lib/webdriver.mjs';
import { INSTALL_PROBE, invoke, median, ms, percentile, UNTIL_PAINTED } from './lib/real_window.mjs';

const root = resolve(import.meta.dirname, '..');
const buildDir = resolve(process.argv[2] ?? join(root, 'build', 'release'));
const korvi = join(buildDir, 'korvi');
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The bare editor's window that checks spelling as the program does.
const bareView = join(buildDir, 'bench', 'bench_bare_view');
// Processor time is read in clock ticks of 10 ms: a few hundred keys make
// a figure per key that a tick does not move.
const KEYS = Number(process.env.KORVI_BENCH_KEYS ?? 200);
const KEY_GAP_MS = 120;
// Openings are a few tens of milliseconds at 1,000 words, where one slow frame
// moves a median of three; five rounds steady it.
const OPEN_ROUNDS = Number(process.env.KORVI_BENCH_OPEN_ROUNDS ?? 5);
// Rounds of the program and its spell-checked yardstick, taken in turn.
const EDITOR_ROUNDS = Number(process.env.KORVI_BENCH_EDITOR_ROUNDS ?? 3);

// Every home folder made here is removed at the end.
const homes = [];
function makeHome() {
  const made = makeE2eHome();
  homes.push(made.home);
  return made;
}

// ---- documents -----------------------------------------------------------

const WORDS = 'the river ran past a quiet house where nobody had lived for years and the garden grew wild'.split(' ');

/** A chapter of `words` words in paragraphs of about 100, ending in a marker word. */
function chapterDoc(words, marker) {
  const content = [];
  let n = 0;
  while (n < words) {
    const size = Math.min(100, words - n);
    const text = Array.from({ length: size }, (_, i) => WORDS[(n + i) % WORDS.length]).join(' ');
    content.push({ content: [{ text: n + size >= words ? `${text} ${marker}` : text, type: 'text' }], type: 'paragraph' });
    n += size;
  }
  return { content, type: 'doc' };
}

// ---- processor time --------------------------------------------------------

const CLOCK_TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

/** Every process as {pid, ppid, name, cpuMs} (user and system time), from /proc. */
function processes() {
  const out = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // gone meanwhile
    }
    // The name stands in parentheses and may hold spaces and parentheses.
    const open = stat.indexOf('(');
    const close = stat.lastIndexOf(')');
    const fields = stat.slice(close + 2).split(' ');
    out.push({
      pid: Number(name),
      ppid: Number(fields[1]),
      name: stat.slice(open + 1, close),
      cpuMs: ((Number(fields[11]) + Number(fields[12])) * 1000) / CLOCK_TICKS,
    });
  }
  return out;
}

/** Processor time so far of the web processes started below `rootPid`
 *  (the browser's WebDriver), where the page's script, layout and painting run. */
function webProcessCpuMs(rootPid) {
  const all = processes();
  const below = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) {
      if (!below.has(p.pid) && below.has(p.ppid)) {
        below.add(p.pid);
        grew = true;
      }
    }
  }
  const web = all.filter((p) => below.has(p.pid) && p.name.startsWith('WebKitWebProces'));
  if (web.length === 0) throw new Error('no web process found below the browser');
  return web.reduce((n, p) => n + p.cpuMs, 0);
}

// ---- load ------------------------------------------------------------------

// Busy loops of the benchmark's own, each on a thread; they stop by
// themselves at their deadline even if the benchmark never stops them.
const LOAD_LIMIT_MS = Number(process.env.KORVI_BENCH_LOAD_LIMIT_S ?? 3600) * 1000;
function startLoad(perCore) {
  const count = Math.round(perCore * availableParallelism());
  if (count <= 0) return () => {};
  const deadline = Date.now() + LOAD_LIMIT_MS;
  const code = `const { workerData: deadline } = require('node:worker_threads');
    let x = 0;
    while (Date.now() < deadline) for (let i = 0; i < 1e6; i += 1) x += i;`;
  const workers = Array.from({ length: count }, () => {
    const worker = new Worker(code, { eval: true, workerData: deadline });
    worker.unref();
    return worker;
  });
  return () => workers.forEach((worker) => void worker.terminate());
}

let nextPort = 45000 + Math.floor(Math.random() * 10000);

/** Starts WebKitWebDriver and a session of `binary`; answers the session,
 *  the time just before the browser was started, and stop(). */
async function startBrowser(binary, args, env) {
  const port = nextPort++;
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  await waitFor(() => request(base, 'GET', '/status', undefined, { timeoutMs: 1000 }).then(() => true), {
    what: 'WebKitWebDriver',
  });
  const started = Date.now();
  const created = await request(base, 'POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
  });
  const session = new Session(base, created.sessionId);
  await session.setTimeouts({ script: 120_000, pageLoad: 60_000, implicit: 0 });
  return {
    session,
    started,
    webProcessCpuMs: () => webProcessCpuMs(driver.pid),
    stop: async () => {
      await session.delete({ timeoutMs: 10_000 }).catch(() => {});
      driver.kill();
      await sleep(300);
    },
  };
}

// An author's words: the spell checker marks a misspelt word, and only the
// program checks spelling, so letters at random would weigh on it alone.
const TYPED = 'and the river ran on past the quiet house ';

/** Types KEYS keys; answers the latencies and the web process's processor
 *  time per key (the work that follows the last key included). */
async function typeAndMeasure({ session, webProcessCpuMs }) {
  await session.execute(INSTALL_PROBE);
  const actions = [];
  for (let i = 0; i < KEYS; i += 1) {
    const value = TYPED[i % TYPED.length];
    actions.push({ type: 'keyDown', value }, { type: 'keyUp', value }, { type: 'pause', duration: KEY_GAP_MS });
  }
  const cpuBefore = webProcessCpuMs();
  // A busy machine may take several times the keys' own pauses to type them.
  await session.cmd(
    'POST',
    '/actions',
    { actions: [{ type: 'key', id: 'keyboard', actions }] },
    { timeoutMs: 60_000 + KEYS * KEY_GAP_MS * 5 },
  );
  await session.cmd('DELETE', '/actions');
  await sleep(500);
  const cpuPerKey = (webProcessCpuMs() - cpuBefore) / KEYS;
  const latencies = await session.execute('return window.__latencies');
  // The first keys warm up the engine's code paths.
  return { latencies: latencies.slice(3), cpuPerKey };
}

// Waits in the page until the editor shows `marker`, then answers the time
// from `t0` to the end of the frame that painted it.
const WAIT_FOR_MARKER = `
  const [marker, t0, done] = arguments;
  const check = () => {
    const el = document.querySelector('.tiptap-editor');
    return !!(el && el.lastElementChild && el.lastElementChild.textContent.includes(marker));
  };
  ${UNTIL_PAINTED}`;

// ---- the program ---------------------------------------------------------

// The page's own code has run once its shell is on the window (the first
// frame in #root is static markup, there before any of the page's code).
const PAGE_READY = "return !!window.__korviShell && !document.getElementById('first-frame')";

const SIZES = [1000, 10000, 100000];
const TYPING_SIZES = [10000, 100000];

async function programFigures(env) {
  const app = await startBrowser(korvi, ['--automation'], env);
  const { session } = app;
  try {
    await waitFor(() => session.execute(PAGE_READY), { timeoutMs: 60_000, what: 'the page' });
    const path = await invoke(session, 'create_project', { title: 'Benchmark Book', authorName: 'Ana Lee' });
    const chapters = [];
    for (const words of SIZES) {
      const entry = await invoke(session, 'create_chapter', { projectPath: path, title: `Words ${words}` });
      await invoke(session, 'save_chapter', {
        projectPath: path,
        entryType: 'chapter',
        fileName: entry.file,
        content: chapterDoc(words, `ZZEND${words}`),
      });
      chapters.push({ words, entry });
    }
    await session.cmd('POST', '/refresh', {});
    await waitFor(
      () => session.execute("return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('Benchmark Book'))"),
      { what: 'the project card' },
    );
    await session.execute("[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Benchmark Book')).click()");
    await waitFor(() => session.execute("return !!document.querySelector('.tiptap-editor')"), { what: 'the editor' });
    await sleep(2500);

    const open = {};
    const typing = {};
    for (const { words, entry } of chapters) {
      const samples = [];
      for (let round = 0; round < OPEN_ROUNDS; round += 1) {
        // Open another section first, so that each round really loads.
        await session.execute(
          `[...document.querySelectorAll('aside button')].find((b) => b.textContent.trim().startsWith('Chapter One') || b.textContent.trim().startsWith('Title Page'))?.click()`,
        );
        await sleep(words >= 100000 ? 1500 : 600);
        samples.push(
          await session.executeAsync(
            `const [title, marker, done] = arguments;
             const row = [...document.querySelectorAll('aside button')].find((b) => b.textContent.trim().startsWith(title));
             const t0 = performance.now();
             row.click();
             ${WAIT_FOR_MARKER.replace('const [marker, t0, done] = arguments;', '')}`,
            entry.title,
            `ZZEND${words}`,
          ),
        );
      }
      open[words] = median(samples);
      if (TYPING_SIZES.includes(words)) {
        await sleep(2500);
        await session.execute("document.querySelector('.tiptap-editor').focus()");
        typing[words] = await typeAndMeasure(app);
        await sleep(2500);
      }
    }
    return { open, typing };
  } finally {
    await app.stop();
  }
}

// ---- the bare editor -----------------------------------------------------

function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff2': 'font/woff2', '.woff': 'font/woff' };
  const server = createServer((req, res) => {
    const file = join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok({ port: server.address().port, close: () => server.close() })));
}

async function bareFigures(env, browserArgs = [], binary = miniBrowser) {
  const dist = mkdtempSync(join(tmpdir(), 'korvi-bare-'));
  execFileSync('npx', ['--no-install', 'vite', 'build', '--config', 'bench/vite.bare.config.ts', '--outDir', dist, '--logLevel', 'warn'], {
    cwd: join(root, 'web'),
    stdio: 'inherit',
  });
  const server = await serve(dist);
  const url = `http://127.0.0.1:${server.port}/bare-editor.html`;
  const app = await startBrowser(binary, ['--automation', ...browserArgs], env);
  const { session } = app;
  try {
    await session.navigate(url);
    await session.setWindowRect({ width: 1280, height: 800 });
    await waitFor(() => session.execute('return !!window.bareEditor'), { what: 'the bare editor' });
    const open = {};
    const typing = {};
    for (const words of SIZES) {
      const json = JSON.stringify(chapterDoc(words, `ZZEND${words}`));
      const samples = [];
      for (let round = 0; round < OPEN_ROUNDS; round += 1) {
        await session.execute('window.bareEditor.load(\'{"type":"doc","content":[{"type":"paragraph"}]}\')');
        await sleep(300);
        samples.push(
          await session.executeAsync(
            `const [json, marker, done] = arguments;
             const t0 = performance.now();
             window.bareEditor.load(json);
             ${WAIT_FOR_MARKER.replace('const [marker, t0, done] = arguments;', '')}`,
            json,
            `ZZEND${words}`,
          ),
        );
      }
      open[words] = median(samples);
      if (TYPING_SIZES.includes(words)) {
        await sleep(500);
        typing[words] = await typeAndMeasure(app);
      }
    }
    return { open, typing };
  } finally {
    await app.stop();
    server.close();
  }
}

// ---- start-up ------------------------------------------------------------

/** Copies one stored project `count` times into the library of `home`. */
function fillLibrary(home, template, count) {
  const library = join(home, '.korvi', 'projects');
  mkdirSync(library, { recursive: true });
  const manifest = JSON.parse(readFileSync(join(template, 'korvi.json'), 'utf8'));
  for (let i = 0; i < count; i += 1) {
    const folder = join(library, `book-${i}`);
    cpSync(template, folder, { recursive: true });
    writeFileSync(join(folder, 'korvi.json'), JSON.stringify({ ...manifest, title: `Book ${i}` }, null, 2));
  }
}

/** One start of `binary`: exec to the page's performance mark `mark`.
 *  `open(session)` leads the browser to its page, if it needs to. */
async function timeToMark(binary, env, mark, what, open = async () => {}) {
  const app = await startBrowser(binary, ['--automation'], env);
  try {
    await open(app.session);
    const painted = await waitFor(
      () =>
        app.session.execute(
          'const m = performance.getEntriesByName(arguments[0])[0]; return m ? performance.timeOrigin + m.startTime : null;',
          mark,
        ),
      { timeoutMs: 60_000, intervalMs: 50, what },
    );
    // A library that failed to load is painted too, and fast: it counts for nothing.
    const failure = await app.session.execute("return document.querySelector('[role=alert]')?.textContent ?? null");
    if (failure) throw new Error(`${what}: ${failure}`);
    return painted - app.started;
  } finally {
    await app.stop();
  }
}

// WebKit's own floor on this machine: MiniBrowser started the same way and
// led to a page of one heading, from exec to its first painted frame. The
// program's start-up cannot come below it.
const FLOOR_PAGE = `<!doctype html><html><body style="margin:0;background:#faf8f5"><h1>Library</h1><script>
requestAnimationFrame(() => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => performance.mark('floor-painted');
  channel.port2.postMessage(0);
});
</script></body></html>`;

const STARTUP_ROUNDS = Number(process.env.KORVI_BENCH_STARTUP_ROUNDS ?? 5);
const LIBRARY_SIZES = [0, 1000, 10000];

/** Start-up samples of the program with each library size and of the floor,
 *  taken in turn within each round, so that a busy spell of a shared machine
 *  falls on all of them alike. */
async function startupFigures(baseEnv) {
  const { env: templateEnv } = makeHome();
  const app = await startBrowser(korvi, ['--automation'], { ...baseEnv, ...templateEnv });
  let template;
  try {
    await waitFor(() => app.session.execute(PAGE_READY), { timeoutMs: 60_000, what: 'the page' });
    template = await invoke(app.session, 'create_project', { title: 'Template', authorName: 'Ana Lee' });
  } finally {
    await app.stop();
  }
  const homes = {};
  for (const count of LIBRARY_SIZES) {
    const { home, env } = makeHome();
    if (count > 0) fillLibrary(home, template, count);
    homes[count] = env;
  }
  const dir = mkdtempSync(join(tmpdir(), 'korvi-floor-'));
  writeFileSync(join(dir, 'floor.html'), FLOOR_PAGE);
  const server = await serve(dir);
  const floorEnv = { ...baseEnv, ...makeHome().env };
  const samples = { floor: [], ...Object.fromEntries(LIBRARY_SIZES.map((count) => [count, []])) };
  try {
    for (let round = 0; round < STARTUP_ROUNDS; round += 1) {
      samples.floor.push(
        await timeToMark(miniBrowser, floorEnv, 'floor-painted', 'the one-line page', (session) =>
          session.navigate(`http://127.0.0.1:${server.port}/floor.html`),
        ),
      );
      for (const count of LIBRARY_SIZES) {
        samples[count].push(await timeToMark(korvi, { ...baseEnv, ...homes[count] }, 'korvi-library-painted', 'the painted library'));
      }
    }
  } finally {
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
  return samples;
}

/** Whether the program draws without a GPU on this machine (software
 *  OpenGL asked for, or no GPU render node), by the program's own rule. */
function drawsWithoutGpu() {
  const soft = baseEnv.LIBGL_ALWAYS_SOFTWARE;
  if (soft && soft !== '0') return true;
  try {
    return !readdirSync('/dev/dri').some((name) => name.startsWith('renderD'));
  } catch {
    return true;
  }
}

// ---- main ----------------------------------------------------------------

const load = () =>
  loadavg()
    .map((x) => x.toFixed(2))
    .join(' ');

const loadPerCore = Number(process.env.KORVI_BENCH_LOAD ?? 0);
const stopLoad = startLoad(loadPerCore);
if (loadPerCore > 0) console.log(`Busy loops of the benchmark's own: ${Math.round(loadPerCore * availableParallelism())}`);
const xvfb = await startXvfb();
const baseEnv = { ...process.env, DISPLAY: xvfb.display, NO_AT_BRIDGE: '1', LIBGL_ALWAYS_SOFTWARE: '1' };
delete baseEnv.WAYLAND_DISPLAY;
try {
  const only = process.env.KORVI_BENCH_ONLY ?? 'editor,startup';
  if (only.includes('editor')) {
    const before = load();
    // The program and its yardstick, the bare editor in a window of the
    // program's own web view rules with spelling checked as the program
    // checks it, take turns for EDITOR_ROUNDS rounds: a busy spell of a
    // shared machine then falls on both alike. Their samples are pooled.
    const pooled = (runs) => ({
      open: Object.fromEntries(SIZES.map((words) => [words, median(runs.map((run) => run.open[words]))])),
      typing: Object.fromEntries(
        TYPING_SIZES.map((words) => [
          words,
          {
            latencies: runs.flatMap((run) => run.typing[words].latencies),
            cpuPerKey: runs.reduce((n, run) => n + run.typing[words].cpuPerKey, 0) / runs.length,
          },
        ]),
      ),
    });
    const programRuns = [];
    const spellCheckedRuns = [];
    for (let round = 0; round < EDITOR_ROUNDS; round += 1) {
      programRuns.push(await programFigures({ ...baseEnv, ...makeHome().env }));
      spellCheckedRuns.push(await bareFigures({ ...baseEnv, ...makeHome().env }, [], bareView));
    }
    const program = pooled(programRuns);
    // For reference, once each: the bare editor as MiniBrowser draws it and,
    // on a machine where the program draws scrolling areas into the page (no
    // graphics card), drawn that way too. MiniBrowser checks no spelling.
    const bares = [];
    if (!process.env.KORVI_BENCH_YARDSTICK_ONLY) {
      bares.push(['bare editor', () => bareFigures({ ...baseEnv, ...makeHome().env }, [])]);
      if (drawsWithoutGpu()) {
        bares.push([
          'bare editor drawn as the program draws here',
          () => bareFigures({ ...baseEnv, ...makeHome().env }, ['--features=-AsyncOverflowScrolling']),
        ]);
      }
    }
    bares.push([
      `bare editor drawn and spell-checked as in the program (rounds taken in turn with the program)`,
      () => pooled(spellCheckedRuns),
    ]);
    for (const [name, figures] of bares) {
      const bare = await figures();
      console.log(`\nOpening a chapter (median of ${OPEN_ROUNDS}, over ${EDITOR_ROUNDS} rounds for the program), program vs ${name}:`);
      for (const words of SIZES) {
        console.log(
          `  ${String(words).padStart(7)} words: ${ms(program.open[words])} vs ${ms(bare.open[words])} (${(program.open[words] / bare.open[words]).toFixed(2)}x)`,
        );
      }
      console.log(
        `\nTyping, keystroke to painted frame (${KEYS} keys, ${KEY_GAP_MS} ms apart, ${EDITOR_ROUNDS} rounds for the program), program vs ${name}:`,
      );
      for (const words of TYPING_SIZES) {
        const p = program.typing[words];
        const b = bare.typing[words];
        console.log(
          `  ${String(words).padStart(7)} words: p50 ${ms(median(p.latencies))} vs ${ms(median(b.latencies))}, p90 ${ms(percentile(p.latencies, 90))} vs ${ms(percentile(b.latencies, 90))} (${(percentile(p.latencies, 90) / percentile(b.latencies, 90)).toFixed(2)}x), max ${ms(Math.max(...p.latencies))} vs ${ms(Math.max(...b.latencies))}`,
        );
        console.log(
          `  ${' '.repeat(13)} web process CPU per key ${ms(p.cpuPerKey)} vs ${ms(b.cpuPerKey)} (${(p.cpuPerKey / b.cpuPerKey).toFixed(2)}x)`,
        );
      }
    }
    console.log(`\nTyping by round, program vs the spell-checked bare editor (p90; web process CPU per key):`);
    programRuns.forEach((run, round) => {
      const ratios = TYPING_SIZES.map((words) => {
        const p = run.typing[words];
        const b = spellCheckedRuns[round].typing[words];
        const p90 = percentile(p.latencies, 90);
        const b90 = percentile(b.latencies, 90);
        return `${words} words ${ms(p90)} vs ${ms(b90)} (${(p90 / b90).toFixed(2)}x); ${ms(p.cpuPerKey)} vs ${ms(b.cpuPerKey)} (${(p.cpuPerKey / b.cpuPerKey).toFixed(2)}x)`;
      });
      console.log(`  round ${round + 1}: ${ratios.join('; ')}`);
    });
    console.log(`  load average before: ${before}, after: ${load()}`);
  }
  if (only.includes('startup')) {
    const before = load();
    const samples = await startupFigures(baseEnv);
    const floor = median(samples.floor);
    console.log(`\nStart-up, exec to the painted library, median of ${STARTUP_ROUNDS} rounds, each round the floor and then the program:`);
    console.log(`  WebKit's floor (MiniBrowser, a page of one heading): ${ms(floor)}  [${samples.floor.map(Math.round).join(', ')}]`);
    for (const count of LIBRARY_SIZES) {
      const value = median(samples[count]);
      console.log(
        `  ${String(count).padStart(6)} projects: ${ms(value)} (${(value / floor).toFixed(2)}x)  [${samples[count].map(Math.round).join(', ')}]`,
      );
    }
    console.log(`  load average before: ${before}, after: ${load()}`);
  }
} finally {
  stopLoad();
  xvfb.stop();
  for (const home of homes) rmSync(home, { recursive: true, force: true });
}
