// Shared steps of the side-panel and dialog tests: a project made through
// the library, skipping when the program lacks a command, filling fields,
// and reading the inspector, the manifest and story events.
import { it } from 'node:test';
import { join } from 'node:path';

import { clickByText, invokeResult, readJson, waitFor, waitForElement } from './lib/app.mjs';
import { ELEMENT_KEY } from './lib/webdriver.mjs';

/** An it() that skips once `state.missing` says what the program lacks. */
export function stepper(state) {
  return (name, fn) =>
    it(name, async (t) => {
      if (state.missing) return t.skip(state.missing);
      return fn(t);
    });
}

/** Names the first command the program cannot run yet, or null. Each probe
 *  is [command, arguments]; arguments that reach the operation tell a
 *  command that is listed but not yet wired to its subsystem. */
export async function missingCommand(session, probes) {
  for (const [cmd, args = {}] of probes) {
    const r = await invokeResult(session, cmd, args);
    if (r.ok) continue;
    if (r.error === `Command ${cmd} not found`) return `the program has no ${cmd} yet`;
    if (/not available in this build/.test(r.error)) return `${cmd}: ${r.error}`;
  }
  return null;
}

/** A project folder that does not exist: enough for a probe to reach the
 *  operation without touching anything. */
export const NO_PROJECT = { projectPath: '/nonexistent/korvi-probe' };

/** Creates a project through the library and waits for the editor screen. */
export async function createProject(session, title, author = 'Ana Lee') {
  await clickByText(session, 'New Project');
  await session.sendKeys(await waitForElement(session, 'input[placeholder="My Great Novel"]'), title);
  await session.sendKeys(await waitForElement(session, 'input[placeholder="Jane Author"]'), author);
  await clickByText(session, 'Create');
  await waitForElement(session, '[title="Toggle Story Bible"]', { timeoutMs: 20_000 });
}

/** Adds chapters with the spine's "Add Chapter" until the project `slug`
 *  has `count` of them and each has its row; answers the manifest's chapters. */
export async function addChapters(session, home, slug, count) {
  const chapters = () => manifestOf(home, slug).spine.filter((e) => e.type === 'chapter');
  while (chapters().length < count) {
    const before = chapters().length;
    await waitFor(() => session.execute(`return !document.querySelector('[title="Add Chapter"]').disabled;`), {
      what: 'Add Chapter to be ready',
    });
    await session.click(await session.findElement('[title="Add Chapter"]'));
    await waitFor(() => chapters().length === before + 1, { what: 'a new chapter' });
  }
  const all = chapters();
  await waitFor(async () => (await session.findElements('[data-testid^="spine-row-chapter/"]')).length === all.length, {
    what: 'a row for every chapter',
  });
  return all;
}

/** The button of a spine row that opens its section. */
export async function spineRowButton(session, entry) {
  const found = await session.execute(
    `return document.querySelector('[data-testid="spine-row-' + arguments[0] + '"] [data-spine-title]')?.closest('button') ?? null;`,
    `${entry.type}/${entry.file}`,
  );
  return found?.[ELEMENT_KEY];
}

/** The section on screen: the editor's text, the testid of the spine row
 *  marked open, and the messages in the editing area. */
export function shownSection(session) {
  return session.execute(`return {
    text: document.querySelector('.tiptap-editor').textContent,
    active: document.querySelector('[data-testid^="spine-row-"] [aria-current="true"]')?.closest('[data-testid]').dataset.testid,
    alerts: [...document.querySelectorAll('main [role="alert"]')].map((a) => a.textContent),
  };`);
}

export function projectFolder(home, slug) {
  return join(home, '.korvi', 'projects', slug);
}

export function manifestOf(home, slug) {
  return readJson(home, join('.korvi', 'projects', slug, 'korvi.json'));
}

/** Sets an input's or text area's value the way typing would, for long or
 *  multi-line texts. */
export function fill(session, css, value) {
  return session.execute(
    `const [css, value] = arguments;
     const el = document.querySelector(css);
     const proto = el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
     Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, value);
     el.dispatchEvent(new Event('input', { bubbles: true }));`,
    css,
    value,
  );
}

/** Whether the keyboard focus is inside the first element matching `css`. */
export function focusedIn(session, css) {
  return session.execute('const d = document.querySelector(arguments[0]); return !!d && d.contains(document.activeElement);', css);
}

/** The inspector's detail field whose label reads `label`, or undefined. */
export async function inspectorField(session, label) {
  const found = await session.execute(
    `return [...document.querySelectorAll('[title="Click to edit"]')]
       .find((f) => f.firstElementChild.textContent === arguments[0]) ?? null;`,
    label,
  );
  return found?.[ELEMENT_KEY];
}

/** A story event as the timeline command answers it; `over` replaces fields. */
export function timelineEvent(event, chapterIndex, narrativeOrder, over = {}) {
  return {
    event,
    storyTime: '',
    narrativeOrder,
    isFlashback: false,
    characters: [],
    location: '',
    significance: 'medium',
    quote: '',
    chapterIndex,
    chapterTitle: `Chapter ${chapterIndex + 1}`,
    ...over,
  };
}

/** Gives the window `width`×`height` (and a place, if `at` says one) and
 *  waits until the page sees the new width. */
export async function resizeWindow(session, width, height, at = {}) {
  await session.setWindowRect({ ...at, width, height });
  await waitFor(async () => (await session.execute('return window.innerWidth')) === width, { what: `a window ${width} px wide` });
}
