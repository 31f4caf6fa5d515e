// Editing as an author meets it in the real window: coming back to a section
// puts back the caret and never an old selection, the comment box takes the
// keyboard also for an existing comment, Enter after a comment leaves it
// behind, and opening another section while saves fail asks first.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { join } from 'node:path';

import { click, clickByText, paintedScreenshot, sleep, typeKeys, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { Session } from './lib/webdriver.mjs';
import { createProject, focusedIn, projectFolder, stepper } from './pages.mjs';

const EDITOR = '.tiptap-editor';
const slug = 'the-keeper-s-log';
const { Control, Shift, Enter, Escape, ArrowLeft, ArrowRight } = Session.keys;
const END = '\uE010';
const COMMENT_BUTTON = 'button[title="Add Comment (Ctrl+Shift+M)"]';
const NOTE_FIELD = 'textarea[placeholder="Write your note here..."]';

describe('editing', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const chapterFile = () => join(projectFolder(app.home, slug), 'chapters', '01-chapter-one.json');
  const stored = () => JSON.parse(readFileSync(chapterFile(), 'utf8'));

  useApp('editing', {
    async ready(started) {
      app = started;
      session = app.session;
      await session.setWindowRect({ width: 1280, height: 800 });
      await createProject(session, "The Keeper's Log");
    },
  });

  /** The editor's text, selection and whether it has the keyboard. */
  const editorState = () =>
    session.execute(
      `const root = document.querySelector(arguments[0]);
       const { state } = root.editor;
       const { from, to, empty } = state.selection;
       return { text: root.editor.getText(), empty, selected: state.doc.textBetween(from, to), focused: root.contains(document.activeElement) };`,
      EDITOR,
    );
  const editorText = async () => (await editorState()).text;
  const saveState = () => session.execute("return document.querySelector('[data-testid=\"save-state\"]')?.textContent ?? ''");
  const waitForSaved = () => waitFor(async () => (await saveState()) === 'Saved', { timeoutMs: 15_000, what: '"Saved"' });
  const openSection = async (title, shows) => {
    await clickByText(session, title, 'aside button');
    await waitFor(async () => (await editorText()).includes(shows), { what: `${title} in the editor` });
  };
  /** Puts the caret at `offset` characters into the first text `needle`, or
   *  selects it whole, by the editor's own positions. */
  const placeIn = (needle, { offset = null } = {}) =>
    session.execute(
      `const [css, needle, offset] = arguments;
       const { editor } = document.querySelector(css);
       let found = null;
       editor.state.doc.descendants((node, pos) => {
         if (found !== null || !node.isText) return found === null;
         const at = node.text.indexOf(needle);
         if (at >= 0) found = pos + at;
       });
       if (found === null) return false;
       if (offset === null) editor.chain().focus().setTextSelection({ from: found, to: found + needle.length }).run();
       else editor.chain().focus().setTextSelection(found + offset).run();
       return true;`,
      EDITOR,
      needle,
      offset,
    );
  const gone = (css, what) => waitFor(async () => (await session.findElements(css)).length === 0, { what });
  /** Comments the first text `needle` with `note` through the toolbar. */
  const addComment = async (needle, note) => {
    assert.ok(await placeIn(needle));
    await click(session, COMMENT_BUTTON);
    await session.sendKeys(await waitForElement(session, NOTE_FIELD), note);
    await session.pressKeys(Control, Enter);
    await gone(NOTE_FIELD, 'the popover to close');
  };
  const runsOf = (doc) => {
    const out = [];
    const visit = (node) => {
      if (typeof node.text === 'string') out.push({ text: node.text, comment: node.marks?.find((m) => m.type === 'inlineComment')?.attrs });
      for (const child of node.content ?? []) visit(child);
    };
    visit(doc);
    return out;
  };

  step('coming back to a section puts the caret where it was, and the first key types there', async () => {
    await openSection('Chapter One', 'Chapter One');
    await click(session, EDITOR);
    await session.pressKeys(Control, END);
    await typeKeys(session, `${Enter}The keeper counted the ships.`);
    // Select "ships" from the keyboard: before the full stop, then a word back.
    await session.pressKeys(ArrowLeft);
    await session.pressKeys(Control, Shift, ArrowLeft);
    await waitFor(async () => (await editorState()).selected === 'ships', { what: 'the selection of "ships"' });

    for (const [width, height] of [
      [1280, 800],
      [900, 600],
    ]) {
      await session.setWindowRect({ width, height });
      await openSection('Title Page', "The Keeper's Log");
      await openSection('Chapter One', 'counted the ships');
      await waitFor(async () => (await editorState()).focused, { what: 'the keyboard in the text' });
      const back = await editorState();
      assert.equal(back.empty, true, `no selection comes back (selected: "${back.selected}")`);
      await paintedScreenshot(session, `editing-caret-back-${width}x${height}`);
    }
    await session.setWindowRect({ width: 1280, height: 800 });
    // The caret stands where the selection ended: at the start of "ships".
    await typeKeys(session, 'big ');
    assert.match(await editorText(), /The keeper counted the big ships\./);
  });

  step('an existing comment gives the popover the keyboard, its text selected; Ctrl+A and typing stay there', async () => {
    await addComment('keeper', 'Name him?');
    const before = await editorText();

    // By the mouse: a click into the comment, then the toolbar button.
    await click(session, `${EDITOR} span.inline-comment`);
    await click(session, COMMENT_BUTTON);
    await waitForElement(session, NOTE_FIELD);
    await waitFor(() => focusedIn(session, NOTE_FIELD), { what: 'the keyboard in the note field' });
    const selected = await session.execute('const f = document.activeElement; return f.value.slice(f.selectionStart, f.selectionEnd);');
    assert.equal(selected, 'Name him?');
    await paintedScreenshot(session, 'editing-comment-view');
    await session.pressKeys(Escape);
    await gone(NOTE_FIELD, 'Escape to close the popover');

    // By the keyboard: the caret into the comment, Ctrl+Shift+M, Ctrl+A, typing.
    assert.ok(await placeIn('keeper', { offset: 2 }));
    await session.pressKeys(Control, Shift, 'm');
    await waitFor(() => focusedIn(session, NOTE_FIELD), { what: 'the keyboard in the note field' });
    await session.pressKeys(Control, 'a');
    await typeKeys(session, 'The old keeper');
    assert.equal(await session.execute(`return document.querySelector('${NOTE_FIELD}').value`), 'The old keeper');
    assert.equal(await editorText(), before, 'the manuscript is untouched');
    await session.pressKeys(Control, Enter);
    await waitForSaved();
    const comment = runsOf(stored()).find((run) => run.comment)?.comment;
    assert.equal(comment?.commentText, 'The old keeper');
  });

  step('Enter at the end of a commented stretch starts the next paragraph without the comment', async () => {
    await addComment('ships.', 'How many?');
    // The caret to the end of the paragraph, just inside the comment, then Enter.
    await session.pressKeys(END);
    await typeKeys(session, `${Enter}Twelve in all.`);
    await waitFor(async () => (await editorText()).includes('Twelve in all.'), { what: 'the new paragraph' });
    await waitForSaved();
    const runs = runsOf(stored());
    assert.deepEqual(
      runs.filter((run) => run.comment).map((run) => run.text),
      ['keeper', 'ships.'],
    );
    assert.ok(
      runs.some((run) => run.text === 'Twelve in all.' && !run.comment),
      JSON.stringify(runs),
    );
    assert.equal(await session.execute(`return document.querySelector('${EDITOR} p:last-child .inline-comment') === null`), true);
    await paintedScreenshot(session, 'editing-enter-after-comment');
  });

  step('opening another section while saves fail asks: Stay keeps the section, "Open anyway" opens the other', async () => {
    // The chapter's file becomes a folder: writing it fails, nothing else does.
    const file = chapterFile();
    const kept = `${file}.kept`;
    renameSync(file, kept);
    mkdirSync(file);
    try {
      await click(session, EDITOR);
      await session.pressKeys(Control, END);
      await typeKeys(session, ' Then the fog came.');
      await waitFor(async () => (await saveState()).startsWith('Not saved: '), { timeoutMs: 10_000, what: '"Not saved" in the header' });

      for (const [width, height] of [
        [1280, 800],
        [900, 600],
      ]) {
        await session.setWindowRect({ width, height });
        await clickByText(session, 'Title Page', 'aside button');
        const question = await waitForElement(session, '[role="dialog"]');
        assert.match(await session.elementText(question), /Changes not saved/);
        assert.match(await session.elementText(question), /The last changes could not be saved/);
        assert.ok(await focusedIn(session, '[role="dialog"]'), 'the question has the focus');
        await paintedScreenshot(session, `editing-open-unsaved-${width}x${height}`);
        // Stay by the keyboard (its button has the focus): the chapter stays.
        await session.pressKeys(Enter);
        await gone('[role="dialog"]', 'the question to close');
        await sleep(300);
        assert.match(await editorText(), /Then the fog came\./);
      }
      await session.setWindowRect({ width: 1280, height: 800 });

      await clickByText(session, 'Title Page', 'aside button');
      await waitForElement(session, '[role="dialog"]');
      await clickByText(session, 'Open anyway', '[role="dialog"] button');
      await waitFor(async () => (await editorText()).trim() === "The Keeper's Log", { what: 'the title page in the editor' });
      await waitForSaved();
    } finally {
      rmSync(file, { recursive: true, force: true });
      renameSync(kept, file);
    }
  });
});
