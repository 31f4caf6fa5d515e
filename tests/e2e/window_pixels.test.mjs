// What the window puts on the screen is what the page paints. Without a
// graphics card the window composites only the parts of each frame that
// changed; a part it failed to bring up to date (a dialog still there after
// it closed, a letter missing, a panel half drawn) would show here as a
// difference between the screen of the X server and the page's own picture.
// The program runs alone on an X server of its own, so that no other
// window covers it.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { artifactsDir, click, clickByText, screenshot, sleep, startXvfb, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { Session } from './lib/webdriver.mjs';
import { createProject, resizeWindow } from './pages.mjs';

/** The pixels of a PNG cut to `width`×`height` at (x, y), as RGB bytes. */
function rgb(png, { x, y, width, height }) {
  return execFileSync('convert', [png, '-crop', `${width}x${height}+${x}+${y}`, '+repage', '-depth', '8', 'rgb:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
}

describe('the screen shows what the page paints', () => {
  let xvfb;
  let app;
  let session;
  useApp('window-pixels', {
    async setUp() {
      xvfb = await startXvfb();
      return { env: { DISPLAY: xvfb.display } };
    },
    async ready(started) {
      app = started;
      session = started.session;
      await createProject(session, 'The Screen Book');
    },
    tearDown() {
      xvfb?.stop();
    },
  });

  /** The pixels of two same-sized RGB pictures that clearly differ: their
   *  number and the box around them. */
  function difference(a, b, width) {
    let count = 0;
    const box = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
    for (let i = 0; i < a.length; i += 3) {
      const apart = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
      if (apart <= 48) continue;
      count += 1;
      const x = (i / 3) % width;
      const y = Math.floor(i / 3 / width);
      box.left = Math.min(box.left, x);
      box.top = Math.min(box.top, y);
      box.right = Math.max(box.right, x);
      box.bottom = Math.max(box.bottom, y);
    }
    return { count, where: `(${box.left}, ${box.top})–(${box.right}, ${box.bottom})` };
  }

  // The blinking caret may be drawn in one picture and not the other.
  const caretPixels = 400;

  /** Compares the X server's screen under the window with the page's
   *  picture, once the window has painted a few frames. The page's picture
   *  is taken before and after the screen's: when the page changed between
   *  them (a save finishing and the header saying so), the screen may
   *  rightly show either, so all three are taken again. */
  async function assertScreenMatches(step) {
    const rect = await session.windowRect();
    const { width, height } = await session.execute('return { width: innerWidth, height: innerHeight }');
    // The page fills the window below anything the window draws itself.
    const area = { x: rect.x, y: rect.y + rect.height - height, width, height };
    const page = { x: 0, y: 0, width, height };
    for (let attempt = 1; ; attempt += 1) {
      await session.executeAsync(
        'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 300)));',
      );
      // The pictures stay beside the other tests' pictures, to be looked at
      // when they differ.
      const before = rgb(await screenshot(session, `window-pixels-${step}`), page);
      const screen = join(artifactsDir, `window-pixels-${step}-screen.png`);
      writeFileSync(
        screen,
        execFileSync('import', ['-display', xvfb.display, '-window', 'root', 'png:-'], { maxBuffer: 64 * 1024 * 1024 }),
      );
      const after = rgb(await screenshot(session, `window-pixels-${step}-after`), page);
      const shown = rgb(screen, area);
      assert.equal(shown.length, before.length, step);
      const moved = difference(before, after, width);
      if (moved.count > caretPixels) {
        assert.ok(attempt < 10, `${step}: the page kept changing, within ${moved.where}`);
        continue;
      }
      const apart = difference(shown, before, width);
      assert.ok(
        apart.count <= caretPixels,
        `${step}: ${apart.count} pixels of the screen differ from the page, within ${apart.where}; see ${screen}`,
      );
      return;
    }
  }

  for (const [width, height] of [
    [1280, 800],
    [900, 600],
  ]) {
    it(`after typing, a dialog opened and closed, and scrolling, at ${width}x${height}`, async () => {
      await resizeWindow(session, width, height, { x: 0, y: 0 });
      await assertScreenMatches(`${width}-start`);

      await session.execute("document.querySelector('.tiptap-editor').focus()");
      await typeKeys(session, 'The river ran past the house. '.repeat(12));
      await assertScreenMatches(`${width}-typed`);

      await click(session, '[title="Toggle Story Bible"]');
      await clickByText(session, 'New Note');
      await waitForElement(session, 'input[placeholder="e.g. Captain Elara Voss"]');
      await assertScreenMatches(`${width}-note-open`);
      await typeKeys(session, 'Captain Elara');
      await assertScreenMatches(`${width}-note-typed`);
      // Escape asks about the typed title, in a dialog over the dialog.
      await typeKeys(session, Session.keys.Escape);
      await waitForElement(session, '[role="dialog"][aria-label="Discard changes?"]');
      await assertScreenMatches(`${width}-question`);
      await clickByText(session, 'Discard', '[role="dialog"] button');
      await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, {
        what: 'the note to close',
      });
      await click(session, '[title="Toggle Story Bible"]');
      await assertScreenMatches(`${width}-note-closed`);

      // Lines enough to scroll the manuscript column.
      await session.execute("document.querySelector('main .tiptap-editor').focus()");
      await typeKeys(session, `${Session.keys.Enter}line`.repeat(40));
      await session.execute("document.querySelector('main').scrollTop = 0");
      await sleep(200);
      await session.execute("document.querySelector('main').scrollBy(0, 400)");
      assert.ok((await session.execute("return document.querySelector('main').scrollTop")) > 0, 'the column scrolled');
      await assertScreenMatches(`${width}-scrolled`);
    });
  }
});
