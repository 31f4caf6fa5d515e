// The story bible in the real window: notes with every kind of field, their
// order, search and deletion, each checked in the project's notes folder.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

import { click, clickByText, findByText, invoke, screenshot, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { createProject, missingCommand, NO_PROJECT, projectFolder, stepper } from './pages.mjs';

const slug = 'salt-and-iron';

describe('story bible', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const notesDir = () => join(projectFolder(app.home, slug), 'notes');
  const storedNotes = () =>
    readdirSync(notesDir())
      .filter((f) => f.endsWith('.json'))
      .map((f) => JSON.parse(readFileSync(join(notesDir(), f), 'utf8')));
  const noteTitled = (title) => storedNotes().find((n) => n.title === title);
  const rowTitles = () =>
    session.execute(
      `return [...document.querySelectorAll('[data-testid="note-row"]')]
         .map((row) => row.querySelector('.truncate').textContent);`,
    );
  const groupLabels = () =>
    session.execute(
      `return [...document.querySelectorAll('[data-testid="note-group"]')]
         .map((group) => group.firstElementChild.textContent.trim());`,
    );
  const openRow = (title) =>
    session.execute(
      `const row = [...document.querySelectorAll('[data-testid="note-row"]')]
         .find((r) => r.querySelector('.truncate').textContent === arguments[0]);
       row.click();`,
      title,
    );
  const dialogClosed = () =>
    waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the note dialog to close' });

  useApp('bible', {
    async ready(started) {
      app = started;
      session = app.session;
      state.missing = await missingCommand(session, [
        ['list_projects'],
        ['list_notes', NO_PROJECT],
        ['delete_note', { ...NO_PROJECT, id: 'x' }],
      ]);
    },
  });

  step('opens an empty story bible', async () => {
    await createProject(session, 'Salt and Iron');
    await click(session, '[title="Toggle Story Bible"]');
    await findByText(session, 'No notes yet', 'p');
    await findByText(session, '0 notes', 'span');
  });

  step('creates a character with title, colour, tags, details and body', async () => {
    await clickByText(session, 'New Note');
    const title = await waitForElement(session, 'input[placeholder="e.g. Captain Elara Voss"]');
    await session.sendKeys(title, 'Bren Holloway');
    await session.sendKeys(await waitForElement(session, 'textarea[aria-label="Role"]'), 'Smuggler');
    const tag = await waitForElement(session, 'input[placeholder="Add tag and press Enter"]');
    await session.sendKeys(tag, 'crew\uE007');
    await session.sendKeys(tag, 'harbour\uE007');
    await click(session, 'button[aria-label="Color"]');
    await click(session, 'button[title="#dc2626"]');
    await session.sendKeys(
      await waitForElement(session, '[role="dialog"] [aria-label="Notes"][contenteditable]'),
      'Grew up on the docks.\uE007\uE007Owes the guild money.',
    );
    await screenshot(session, 'bible-note-editor');
    await clickByText(session, 'Create Note');
    await dialogClosed();
    await findByText(session, '1 notes', 'span');
    const note = noteTitled('Bren Holloway');
    assert.ok(note, 'the note file exists');
    assert.equal(note.category, 'character');
    assert.equal(note.color, '#dc2626');
    assert.deepEqual(note.tags, ['crew', 'harbour']);
    assert.equal(note.sortOrder, 0);
    assert.deepEqual(note.fields, [
      { key: 'Role', value: 'Smuggler' },
      { key: 'Age', value: '' },
      { key: 'Appearance', value: '' },
      { key: 'Motivation', value: '' },
      { key: 'Arc', value: '' },
    ]);
    assert.deepEqual(note.content, {
      type: 'doc',
      content: [
        { type: 'paragraph', content: [{ type: 'text', text: 'Grew up on the docks.' }] },
        { type: 'paragraph' },
        { type: 'paragraph', content: [{ type: 'text', text: 'Owes the guild money.' }] },
      ],
    });
    assert.ok(existsSync(join(notesDir(), `${note.id}.json`)));
  });

  step('creates a location with an own detail field in place of the template', async () => {
    await clickByText(session, 'New Note');
    await session.sendKeys(await waitForElement(session, 'input[placeholder="e.g. Captain Elara Voss"]'), 'Ashford Quay');
    await session.execute(
      `const select = document.querySelector('[role="dialog"] select');
       Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, 'location');
       select.dispatchEvent(new Event('change', { bubbles: true }));`,
    );
    // The character rows stay when the category changes; remove them all.
    await session.execute(
      `for (const b of [...document.querySelectorAll('[role="dialog"] button[aria-label="Remove field"]')].reverse()) b.click();`,
    );
    await findByText(session, 'No detail fields.', 'p');
    await clickByText(session, 'Add field');
    await session.sendKeys(await waitForElement(session, 'input[placeholder="Field name"]'), 'Tide');
    await session.sendKeys(await waitForElement(session, 'textarea[placeholder="Value"]'), 'Twice a day');
    await clickByText(session, 'Create Note');
    await dialogClosed();
    await findByText(session, '2 notes', 'span');
    const note = noteTitled('Ashford Quay');
    assert.equal(note.category, 'location');
    assert.deepEqual(note.fields, [{ key: 'Tide', value: 'Twice a day' }]);
    assert.equal(note.color, '');
    assert.deepEqual(note.tags, []);
    // Both at order 0: sorted by title, so the location group comes first.
    assert.deepEqual(await rowTitles(), ['Ashford Quay', 'Bren Holloway']);
    assert.deepEqual(await groupLabels(), ['Locations', 'Characters']);
    await screenshot(session, 'bible-panel');
  });

  step('follows the stored order, and a saved note moves to order 0', async () => {
    const projectPath = projectFolder(app.home, slug);
    const bren = noteTitled('Bren Holloway');
    const ashford = noteTitled('Ashford Quay');
    await invoke(session, 'reorder_notes', { projectPath, noteIds: [bren.id, ashford.id] });
    // The panel reloads its list each time it opens.
    await click(session, '[title="Toggle Story Bible"]');
    await click(session, '[title="Toggle Story Bible"]');
    await waitFor(async () => (await rowTitles())[0] === 'Bren Holloway', { what: 'the stored order' });
    assert.deepEqual(await groupLabels(), ['Characters', 'Locations']);

    await openRow('Ashford Quay');
    await findByText(session, 'Save Changes');
    await clickByText(session, 'Save Changes');
    await dialogClosed();
    await waitFor(async () => (await rowTitles())[0] === 'Ashford Quay', { what: 'the saved note first' });
    assert.equal(noteTitled('Ashford Quay').sortOrder, 0);
    assert.equal(noteTitled('Bren Holloway').sortOrder, 0);
  });

  step('keeps a body with lists whole when only the title changes', async () => {
    const projectPath = projectFolder(app.home, slug);
    const content = {
      type: 'doc',
      content: [
        {
          type: 'paragraph',
          content: [
            { type: 'text', text: 'Forged in ', marks: [] },
            { type: 'text', text: 'salt', marks: [{ type: 'italic' }] },
          ],
        },
        {
          type: 'bulletList',
          content: [{ type: 'listItem', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'never rusts' }] }] }],
        },
      ],
    };
    await invoke(session, 'save_note', { args: { projectPath, title: 'Iron Key', category: 'item', content } });
    await click(session, '[title="Toggle Story Bible"]');
    await click(session, '[title="Toggle Story Bible"]');
    await waitFor(async () => (await rowTitles()).includes('Iron Key'), { what: 'the imported note' });
    await openRow('Iron Key');
    const title = await waitForElement(session, 'input[placeholder="e.g. Captain Elara Voss"]');
    // The list and the marks cannot be edited in the plain-text box: shown read-only, kept on saving.
    await waitForElement(session, '[role="dialog"] [aria-label="Notes"][contenteditable]');
    const body = await session.execute(
      `const el = document.querySelector(arguments[0]);
       return [[...el.querySelectorAll('p')].map((p) => p.textContent).join('\\n'), el.contentEditable === 'false'];`,
      '[role="dialog"] [aria-label="Notes"][contenteditable]',
    );
    assert.deepEqual(body, ['Forged in salt\nnever rusts', true]);
    await session.sendKeys(title, ' of the Quay');
    await clickByText(session, 'Save Changes');
    await dialogClosed();
    const saved = noteTitled('Iron Key of the Quay');
    assert.ok(saved);
    assert.deepEqual(saved.content, content);
  });

  step('searches titles and tags', async () => {
    const search = await waitForElement(session, 'input[placeholder="Search notes..."]');
    await session.sendKeys(search, 'arbou');
    await waitFor(async () => JSON.stringify(await rowTitles()) === '["Bren Holloway"]', { what: 'the tag match' });
    await click(session, 'button[aria-label="Clear search"]');
    await session.sendKeys(search, 'QUAY');
    await waitFor(async () => (await rowTitles()).length === 2, { what: 'the title matches' });
    await session.sendKeys(search, 'zzz');
    await findByText(session, 'No notes match your search', 'p');
    await click(session, 'button[aria-label="Clear search"]');
  });

  step('deletes a note after asking', async () => {
    const bren = noteTitled('Bren Holloway');
    await session.execute(
      `const row = [...document.querySelectorAll('[data-testid="note-row"]')]
         .find((r) => r.querySelector('.truncate').textContent === 'Bren Holloway');
       row.querySelector('[title="Delete note"]').click();`,
    );
    await findByText(session, 'Delete "Bren Holloway"?', '[role="dialog"] h2');
    assert.ok(existsSync(join(notesDir(), `${bren.id}.json`)), 'nothing is deleted before the answer');
    await clickByText(session, 'Delete', '[role="dialog"] button');
    await waitFor(async () => !(await rowTitles()).includes('Bren Holloway'), { what: 'the row to go' });
    // The list is read again before the dialog closes: both within a moment.
    await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the dialog to close' });
    assert.ok(!existsSync(join(notesDir(), `${bren.id}.json`)));
    await findByText(session, '2 notes', 'span');
  });
});
