// The editor screen in a real window: no panel is ever drawn over the text,
// which keeps a readable width whatever panels are chosen; each panel switch
// stays as the author set it; nothing leaves the window; the caret is in the
// text after opening a project, and misspelt words are marked.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { click, paintedScreenshot, redPixels, screenshot, sleep, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { Session } from './lib/webdriver.mjs';
import { createProject, resizeWindow } from './pages.mjs';

const EDITOR = '.tiptap-editor';
// The panels of the editor screen with their switches in the header.
const PANELS = ['spine', 'inspector', 'story-bible', 'ai-tools'];
const SWITCH = {
  spine: 'Toggle Sidebar',
  inspector: 'Toggle Inspector',
  'story-bible': 'Toggle Story Bible',
  'ai-tools': 'Toggle AI Tools',
};
// The narrowest line of text the author is given, and the editing column
// that holds it with its padding (2rem on each side) and scroll bar.
const READABLE_PX = 360;
const COLUMN_PX = READABLE_PX + 64 + 8;
const PANEL_PX = { spine: 256, inspector: 256, 'story-bible': 320, 'ai-tools': 320 };
const PARAGRAPH =
  'The harbour lights came on one by one while the ferry turned against the tide, and Mara counted them the way her mother had taught her, ' +
  'from the lighthouse to the old customs house, until the last of them was lost in the rain that swept in from the sea.';

/** The header's panel switches: on or off. */
function switches(session) {
  return session.execute(
    `return Object.fromEntries(Object.entries(arguments[0]).map(([id, label]) =>
       [id, document.querySelector('button[aria-label="' + label + '"]').getAttribute('aria-pressed') === 'true']));`,
    SWITCH,
  );
}

async function flipSwitch(session, id, keyboard) {
  const css = `button[aria-label="${SWITCH[id]}"]`;
  if (!keyboard) return click(session, css);
  await session.execute('document.querySelector(arguments[0]).focus()', css);
  await session.pressKeys(Session.keys.Enter);
}

/** What the window shows: the switches, every panel with its box, the text's
 *  line boxes and whether the text is what is drawn along each of them. */
function seen(session) {
  return session.execute(
    `const box = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width }; };
     const editor = document.querySelector('${EDITOR}');
     const range = document.createRange();
     range.selectNodeContents(editor);
     // The lines in sight: those the editing column does not scroll away.
     const sight = document.querySelector('main').getBoundingClientRect();
     const lines = [...range.getClientRects()].filter((r) => r.width > 0 && r.top >= sight.top && r.bottom <= sight.bottom)
       .map((r) => ({ left: r.left, right: r.right, top: r.top, bottom: r.bottom }));
     // The text is on top wherever a line runs (nothing is drawn over it).
     const covered = lines.flatMap((l) => [l.left + 2, (l.left + l.right) / 2, l.right - 2].map((x) => [x, (l.top + l.bottom) / 2]))
       .filter(([x, y]) => !editor.contains(document.elementFromPoint(x, y)))
       .map(([x, y]) => ({ x, y, on: document.elementFromPoint(x, y)?.outerHTML.slice(0, 80) }));
     return {
       innerWidth: window.innerWidth,
       text: box(editor),
       column: box(document.querySelector('main')),
       lines,
       covered,
       panels: [...document.querySelectorAll('[data-panel]')].map((el) => ({ id: el.dataset.panel, placement: el.dataset.placement, ...box(el) })),
       noRoom: Object.fromEntries(Object.entries(arguments[0]).map(([id, label]) =>
         [id, document.querySelector('button[aria-label="' + label + '"]').hasAttribute('data-no-room')])),
       bars: [...document.querySelectorAll('header, [role="toolbar"]')].flatMap((el) => [box(el), ...[...el.querySelectorAll('button')].slice(-1).map(box)]),
     };`,
    SWITCH,
  );
}

const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

async function checkPanels(session, chosen, opened, when) {
  assert.deepEqual(await switches(session), chosen, `${when}: the switches`);
  const view = await waitFor(
    async () => {
      const v = await seen(session);
      return v.lines.length > 0 && v.panels.every((p) => p.placement === 'no-room' || p.width > 0) ? v : null;
    },
    { what: `${when}: the text laid out` },
  );
  const facts = `${when}: ${JSON.stringify({ ...view, lines: view.lines.length })}`;
  const shown = view.panels.filter((p) => p.placement === 'shown');
  for (const id of PANELS) {
    const panel = view.panels.find((p) => p.id === id);
    if (!chosen[id]) assert.ok(!panel && !view.noRoom[id], `${facts}\n${id} is off and not shown`);
    // A chosen panel is shown, or waits for room with its switch saying so.
    else assert.equal(panel?.placement === 'no-room', view.noRoom[id], `${facts}\n${id}: shown, or its switch tells it waits`);
  }
  if (opened)
    assert.ok(
      shown.some((p) => p.id === opened),
      `${facts}\nthe panel just opened is shown`,
    );
  assert.ok(view.text.width >= READABLE_PX, `${facts}\nthe text is ${view.text.width} px wide`);
  // A panel waits only when showing it would leave less than a readable line.
  for (const p of view.panels.filter((q) => q.placement === 'no-room')) {
    assert.ok(view.column.width - PANEL_PX[p.id] < COLUMN_PX, `${facts}\n${p.id} waits although it has room`);
  }
  for (const line of view.lines) {
    for (const p of shown) assert.ok(!meets(line, p), `${facts}\na line of text meets ${p.id}: ${JSON.stringify(line)}`);
  }
  assert.deepEqual(view.covered, [], `${facts}\nsomething is drawn over the text`);
  for (const b of [...shown, ...view.bars]) {
    assert.ok(b.left >= 0 && b.right <= view.innerWidth + 0.5, `${facts}\noutside the window: ${JSON.stringify(b)}`);
  }
}

async function resize(session, width, height) {
  await resizeWindow(session, width, height);
  await sleep(300);
}

describe('the editor screen', () => {
  let session;

  useApp('layout', {
    async ready(started) {
      session = started.session;
      await createProject(session, 'Layout Test');
      await waitForElement(session, EDITOR);
    },
  });

  it('puts the caret in the text when a project opens', async () => {
    await waitFor(() => session.execute(`return document.activeElement === document.querySelector('${EDITOR}')`), {
      what: 'the editor to have the keyboard focus',
    });
  });

  // Every combination of panels, each reached from the one before by one
  // switch (a Gray code from the default spine and inspector), at 1280x800,
  // at 900x600 with the keyboard, and at 1280x800 again.
  it('never draws a panel over the text, and leaves each switch as the author set it', async () => {
    await session.execute(
      `document.querySelector('${EDITOR}').focus(); document.execCommand('insertText', false, arguments[0]);`,
      PARAGRAPH.repeat(4),
    );
    try {
      const initial = await switches(session);
      assert.deepEqual(initial, { spine: true, inspector: true, 'story-bible': false, 'ai-tools': false }, 'the default panels');
      let chosen = initial;
      for (const [width, height, keyboard] of [
        [1280, 800, false],
        [900, 600, true],
        [1280, 800, false],
      ]) {
        await resize(session, width, height);
        // A wider or narrower window changes no switch, and brings back what fits.
        await checkPanels(session, chosen, null, `${width}x${height} after resizing`);
        for (let i = 1; i < 16; i += 1) {
          const flip = PANELS[Math.log2(i ^ (i >> 1) ^ ((i - 1) ^ ((i - 1) >> 1)))];
          const when = `${width}x${height} step ${i} (${flip})`;
          if ((await seen(session)).noRoom[flip]) {
            // The switch of a panel waiting for room shows it, in the place
            // of another, and changes no switch; the next press turns it off.
            await flipSwitch(session, flip, keyboard);
            await checkPanels(session, chosen, flip, `${when}, shown on its switch`);
            const noRoom = Object.entries((await seen(session)).noRoom).filter(([, waits]) => waits);
            assert.ok(noRoom.length > 0 && noRoom.every(([id]) => id !== flip), `${when}: another panel waits instead: ${noRoom}`);
            await paintedScreenshot(session, `panels-${width}x${height}-step-${i}-${flip}-brought`);
          }
          await flipSwitch(session, flip, keyboard);
          chosen = { ...chosen, [flip]: !chosen[flip] };
          await checkPanels(session, chosen, chosen[flip] ? flip : null, when);
        }
        await paintedScreenshot(session, `panels-${width}x${height}`);
      }
    } finally {
      // The next test counts the spelling marks of its own text alone.
      await session.execute(
        `document.querySelector('${EDITOR}').focus(); document.execCommand('selectAll'); document.execCommand('delete');`,
      );
    }
  });

  it('marks misspelt words in the manuscript, and not correctly spelt ones', async () => {
    await resize(session, 1600, 1000);
    const editorBox = () =>
      session.execute(`const r = document.querySelector('${EDITOR}').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };`);
    await session.execute(`document.querySelector('${EDITOR}').focus()`);
    await typeKeys(session, ' The quiet river ran past the house.');
    await sleep(1500);
    const clean = redPixels(await screenshot(session, 'spelling-correct'), await editorBox());
    await typeKeys(session, ' Teh qiuet rvier rna pats.');
    await waitFor(async () => redPixels(await screenshot(session, 'spelling-misspelt'), await editorBox()) > 20, {
      what: 'misspelt words marked in red',
    });
    assert.ok(clean < 5, `red marks under correct words: ${clean}`);
  });
});
