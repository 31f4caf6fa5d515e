// A note of the story bible beside a section of the manuscript of the same
// length, in one run of the real program: the time to open each (click to
// the painted frame that shows its last word), and typing in each, at the
// end and at the start (key to painted frame, and the web process's
// processor time per key). The megabyte field is also set beside its floor:
// the window's own text area, of the same look and holding the same text,
// on a page of its own in the bare window (BUILD_DIR/bench/bench_bare_view).
// Not a test: it prints figures and asserts nothing.
//   dbus-run-session -- node bench/note_e2e.mjs [BUILD_DIR]
// KORVI_BENCH_ROUNDS (3), KORVI_BENCH_KEYS (80), KORVI_BENCH_OPEN_ROUNDS (3).
import { rmSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { makeHome, sleep, startXvfb, waitFor } from '../tests/e2e/lib/app.mjs';
import {
  cpuMs,
  invoke,
  load,
  median,
  ms,
  percentile,
  startBrowser,
  typeAndMeasure,
  UNTIL_PAINTED,
  waitForBridge,
} from './lib/real_window.mjs';

const root = resolve(import.meta.dirname, '..');
const buildDir = resolve(process.argv[2] ?? join(root, 'build', 'release'));
const korvi = join(buildDir, 'korvi');
const bareView = join(buildDir, 'bench', 'bench_bare_view');
const ROUNDS = Number(process.env.KORVI_BENCH_ROUNDS ?? 3);
const KEYS = Number(process.env.KORVI_BENCH_KEYS ?? 80);
const OPEN_ROUNDS = Number(process.env.KORVI_BENCH_OPEN_ROUNDS ?? 3);
const KEY_GAP_MS = 120;
// Keys typed in the megabyte field: each costs seconds there.
const FIELD_KEYS = Number(process.env.KORVI_BENCH_FIELD_KEYS ?? 10);
const SIZES = (process.env.KORVI_BENCH_SIZES ?? '50,2000,20000').split(',').map(Number);
// One detail field of about a megabyte, beside a section of as much text.
const FIELD_BYTES = Number(process.env.KORVI_BENCH_FIELD_BYTES ?? 1_000_000);

const WORDS = 'the river ran past a quiet house where nobody had lived for years and the garden grew wild'.split(' ');
const wordsText = (count, from = 0) => Array.from({ length: count }, (_, i) => WORDS[(from + i) % WORDS.length]).join(' ');

/** A document of `words` words in paragraphs of about 100, ending in `marker`. */
function chapterDoc(words, marker) {
  const content = [];
  for (let n = 0; n < words; n += 100) {
    const size = Math.min(100, words - n);
    const text = wordsText(size, n);
    content.push({ content: [{ text: n + size >= words ? `${text} ${marker}` : text, type: 'text' }], type: 'paragraph' });
  }
  return { content, type: 'doc' };
}

// The cases: what the note holds, and where its last word shows.
function cases() {
  const out = SIZES.map((words) => ({
    name: `${words} words`,
    marker: `ZZEND${words}`,
    words,
    note: { content: chapterDoc(words, `ZZEND${words}`), fields: [] },
    shown: '[role="dialog"] [aria-label="Notes"]',
  }));
  const fieldWords = Math.round(FIELD_BYTES / 5.6);
  out.push({
    name: `a ${(FIELD_BYTES / 1e6).toFixed(1)} MB field`,
    marker: 'ZZENDFIELD',
    words: fieldWords,
    note: {
      content: chapterDoc(10, 'body'),
      fields: [{ key: 'History', value: `${wordsText(fieldWords)} ZZENDFIELD` }],
    },
    section: chapterDoc(fieldWords, 'ZZENDFIELD'),
    field: true,
    shown: '[role="dialog"] textarea[aria-label="History"]',
  });
  return out;
}

// A call that may take minutes (a note with a megabyte field, before the mend).
const slowScript = (session, script, ...args) => session.cmd('POST', '/execute/async', { script, args }, { timeoutMs: 600_000 });

async function openSection(session, title, marker) {
  return slowScript(
    session,
    `const [title, marker, done] = arguments;
     const row = [...document.querySelectorAll('aside button')].find((b) => b.textContent.trim().startsWith(title));
     const t0 = performance.now();
     row.click();
     const check = () => document.querySelector('main .tiptap-editor')?.lastElementChild?.textContent.includes(marker);
     ${UNTIL_PAINTED}`,
    title,
    marker,
  );
}

async function openNote(session, title, shown, marker) {
  return slowScript(
    session,
    `const [title, shown, marker, done] = arguments;
     const row = [...document.querySelectorAll('[data-testid="note-row"]')].find((r) => r.textContent.includes(title));
     const t0 = performance.now();
     row.click();
     const check = () => {
       const el = document.querySelector(shown);
       return !!el && (el.tagName === 'TEXTAREA' ? el.value : el.lastElementChild?.textContent ?? '').includes(marker);
     };
     ${UNTIL_PAINTED}`,
    title,
    shown,
    marker,
  );
}

async function closeNote(session) {
  await session.execute(`[...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent.trim() === 'Cancel').click()`);
  await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the note to close', timeoutMs: 60_000 });
}

const PLACES = ['end', 'start'];

/** Puts the caret at the start or the end of a text area or an editor. */
async function placeCaret(session, css, where) {
  await session.execute(
    `const [css, where] = arguments;
     const el = document.querySelector(css);
     el.focus();
     if (el.tagName === 'TEXTAREA') {
       const at = where === 'start' ? 0 : el.value.length;
       el.setSelectionRange(at, at);
     } else {
       const p = where === 'start' ? el.firstElementChild : el.lastElementChild;
       const range = document.createRange();
       range.selectNodeContents(p);
       range.collapse(where === 'start');
       const sel = getSelection();
       sel.removeAllRanges();
       sel.addRange(range);
     }`,
    css,
    where,
  );
  await sleep(300);
}

async function leaveSection(session) {
  await session.execute(
    `[...document.querySelectorAll('aside button')].find((b) => b.textContent.trim().startsWith('Title Page'))?.click()`,
  );
  await waitFor(() => session.execute(`return !document.querySelector('main .tiptap-editor')?.textContent.includes('ZZEND')`), {
    what: 'the title page',
    timeoutMs: 60_000,
  });
}

// What gives a text area its lines, and whether the window checks its
// spelling (not in a line this long): the floor's text area copies both.
const READ_LOOK = `const area = document.querySelector(arguments[0]);
  const style = getComputedStyle(area);
  const css = ['box-sizing', 'width', 'height', 'padding', 'border', 'font-family', 'font-size', 'font-weight', 'line-height',
    'letter-spacing', 'white-space', 'overflow-wrap', 'word-break'].map((p) => p + ':' + style.getPropertyValue(p)).join(';');
  return { css, spellcheck: area.spellcheck };`;

/** Typing into the window's own text area, styled `look` and holding
 *  `value`, on a page of its own: at the end and at the start. */
async function textAreaFloor(env, look, value) {
  const app = await startBrowser(bareView, ['--automation'], env);
  const { session } = app;
  try {
    await session.navigate('data:text/html,<!doctype html><meta charset="utf-8"><body style="margin:40px"><textarea rows="1"></textarea>');
    await session.setWindowRect({ width: 1280, height: 800 });
    await waitFor(() => session.execute(`return !!document.querySelector('textarea')`), { what: 'the text area' });
    await session.execute(
      `const [look, value] = arguments;
       const area = document.querySelector('textarea');
       area.style.cssText = look.css;
       area.spellcheck = look.spellcheck;
       area.value = value;`,
      look,
      value,
    );
    await sleep(1500);
    const webPid = app.webProcess();
    const out = {};
    for (const where of PLACES) {
      await placeCaret(session, 'textarea', where);
      out[where] = await typeAndMeasure(session, webPid, { keys: FIELD_KEYS, gapMs: KEY_GAP_MS });
      await sleep(1000);
    }
    return out;
  } finally {
    await app.stop();
  }
}

async function run(env) {
  const app = await startBrowser(korvi, ['--automation'], env);
  const { session } = app;
  try {
    await session.setWindowRect({ width: 1280, height: 800 });
    await waitForBridge(session);
    const path = await invoke(session, 'create_project', { title: 'Benchmark Book', authorName: 'Ana Lee' });
    const all = cases();
    for (const c of all) {
      c.title = `Words ${c.name}`;
      const entry = await invoke(session, 'create_chapter', { projectPath: path, title: c.title });
      await invoke(session, 'save_chapter', {
        projectPath: path,
        entryType: 'chapter',
        fileName: entry.file,
        content: c.section ?? c.note.content,
      });
      await invoke(session, 'save_note', { args: { projectPath: path, title: `Note ${c.name}`, category: 'custom', ...c.note } });
    }
    await session.cmd('POST', '/refresh', {});
    await waitForBridge(session);
    await waitFor(
      () => session.execute("return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('Benchmark Book'))"),
      { what: 'the project card' },
    );
    await session.execute("[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Benchmark Book')).click()");
    await waitFor(() => session.execute("return !!document.querySelector('main .tiptap-editor')"), { what: 'the editor' });
    await session.execute(`document.querySelector('[title="Toggle Story Bible"]').click()`);
    await waitFor(() => session.execute(`return document.querySelectorAll('[data-testid="note-row"]').length > 0`), { what: 'the notes' });
    await sleep(1500);
    const webPid = app.webProcess();

    const figures = {};
    for (const c of all) {
      process.stderr.write(`${c.name}...\n`);
      const f = { noteOpen: [], sectionOpen: [], noteOpenCpu: [], sectionOpenCpu: [] };
      // The web process's processor time from the click to the painted frame.
      const timed = async (times, cpu, open) => {
        const before = cpuMs(webPid);
        times.push(await open());
        cpu.push(cpuMs(webPid) - before);
      };
      for (let round = 0; round < OPEN_ROUNDS; round += 1) {
        await timed(f.noteOpen, f.noteOpenCpu, () => openNote(session, `Note ${c.name}`, c.shown, c.marker));
        await sleep(800);
        await closeNote(session);
        await sleep(500);
        await timed(f.sectionOpen, f.sectionOpenCpu, () => openSection(session, c.title, c.marker));
        await sleep(800);
        await leaveSection(session);
        await sleep(500);
      }
      // Typing at the end of the body, or of the field, and at its start.
      const keys = c.field ? FIELD_KEYS : KEYS;
      await openNote(session, `Note ${c.name}`, c.shown, c.marker);
      await sleep(1500);
      if (c.field) f.look = await session.execute(READ_LOOK, c.shown);
      for (const where of PLACES) {
        await placeCaret(session, c.shown, where);
        f[`note ${where}`] = await typeAndMeasure(session, webPid, { keys, gapMs: KEY_GAP_MS });
        await sleep(1000);
      }
      await closeNote(session);
      await sleep(500);
      await openSection(session, c.title, c.marker);
      await sleep(1500);
      for (const where of PLACES) {
        await placeCaret(session, 'main .tiptap-editor', where);
        f[`section ${where}`] = await typeAndMeasure(session, webPid, { keys, gapMs: KEY_GAP_MS });
        await sleep(1000);
      }
      await sleep(1500);
      await leaveSection(session);
      figures[c.name] = f;
    }
    return figures;
  } finally {
    await app.stop();
  }
}

const xvfb = await startXvfb();
const env = { ...process.env, DISPLAY: xvfb.display, NO_AT_BRIDGE: '1', LIBGL_ALWAYS_SOFTWARE: '1' };
delete env.WAYLAND_DISPLAY;
const homes = [];
try {
  const before = load();
  const runs = [];
  const field = cases().find((c) => c.field);
  for (let round = 0; round < ROUNDS; round += 1) {
    const { home, env: homeEnv } = makeHome();
    homes.push(home);
    const figures = await run({ ...env, ...homeEnv });
    figures[field.name].floor = await textAreaFloor({ ...env, ...homeEnv }, figures[field.name].look, field.note.fields[0].value);
    runs.push(figures);
  }
  const names = Object.keys(runs[0]);
  const pool = (name, pick) => runs.flatMap((r) => pick(r[name]));
  const ratio = (a, b) => `${(a / b).toFixed(2)}x`;
  console.log(`\nOpening, click to painted last word (median of ${OPEN_ROUNDS * ROUNDS}), note vs section of the same length:`);
  for (const name of names) {
    const n = median(pool(name, (f) => f.noteOpen));
    const s = median(pool(name, (f) => f.sectionOpen));
    const nc = median(pool(name, (f) => f.noteOpenCpu));
    const sc = median(pool(name, (f) => f.sectionOpenCpu));
    console.log(`  ${name.padStart(16)}: ${ms(n)} vs ${ms(s)} (${ratio(n, s)}); web process ${ms(nc)} vs ${ms(sc)} (${ratio(nc, sc)})`);
  }
  for (const where of PLACES) {
    console.log(
      `\nTyping at the ${where}, key to painted frame (${KEYS} keys, ${FIELD_KEYS} in the field, ${KEY_GAP_MS} ms apart, ${ROUNDS} rounds), note vs section:`,
    );
    for (const name of names) {
      const n = pool(name, (f) => f[`note ${where}`].latencies);
      const s = pool(name, (f) => f[`section ${where}`].latencies);
      const nc = median(runs.map((r) => r[name][`note ${where}`].cpuPerKey));
      const sc = median(runs.map((r) => r[name][`section ${where}`].cpuPerKey));
      console.log(
        `  ${name.padStart(16)}: p50 ${ms(median(n))} vs ${ms(median(s))} (${ratio(median(n), median(s))}), p90 ${ms(percentile(n, 90))} vs ${ms(percentile(s, 90))} (${ratio(percentile(n, 90), percentile(s, 90))}); web process per key ${ms(nc)} vs ${ms(sc)} (${ratio(nc, sc)})`,
      );
    }
  }
  const fieldName = field.name;
  console.log(`\nTyping in ${fieldName}, note vs the window's own text area of the same look and text on a page of its own:`);
  for (const where of PLACES) {
    const n = pool(fieldName, (f) => f[`note ${where}`].latencies);
    const t = pool(fieldName, (f) => f.floor[where].latencies);
    const nc = median(runs.map((r) => r[fieldName][`note ${where}`].cpuPerKey));
    const tc = median(runs.map((r) => r[fieldName].floor[where].cpuPerKey));
    console.log(
      `  ${`at the ${where}`.padStart(16)}: p50 ${ms(median(n))} vs ${ms(median(t))} (${ratio(median(n), median(t))}), p90 ${ms(percentile(n, 90))} vs ${ms(percentile(t, 90))} (${ratio(percentile(n, 90), percentile(t, 90))}); web process per key ${ms(nc)} vs ${ms(tc)} (${ratio(nc, tc)})`,
    );
  }
  console.log(`\nBy round (typing p90 and processor time per key, note vs section):`);
  runs.forEach((r, i) => {
    const parts = PLACES.flatMap((where) =>
      names.map((name) => {
        const note = r[name][`note ${where}`];
        const section = r[name][`section ${where}`];
        return `${name} at the ${where}: ${ms(percentile(note.latencies, 90))}/${ms(note.cpuPerKey)} vs ${ms(percentile(section.latencies, 90))}/${ms(section.cpuPerKey)}`;
      }),
    );
    console.log(`  round ${i + 1}: ${parts.join('; ')}`);
  });
  console.log(`  load average before: ${before}, after: ${load()}`);
} finally {
  xvfb.stop();
  for (const home of homes) rmSync(home, { recursive: true, force: true });
}
