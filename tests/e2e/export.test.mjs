// The export dialog in the real window: EPUB and PDF into the project's
// exports folder, checked by epubcheck and pdfinfo.
import { describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { clickByText, findByText, screenshot, useApp, waitFor, waitForElement } from './lib/app.mjs';
import { createProject, missingCommand, NO_PROJECT, projectFolder, stepper } from './pages.mjs';

const slug = 'a-map-of-tides';

describe('export dialog', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const resultLine = () =>
    session.execute(`const box = document.querySelector('[data-testid="export-result"]');
      return box ? box.textContent : null;`);
  const missingLine = () =>
    session.execute(`const line = document.querySelector('[data-testid="export-missing-characters"]');
      return line ? line.textContent : null;`);

  useApp('export', {
    async ready(started) {
      app = started;
      session = app.session;
      state.missing = await missingCommand(session, [
        ['list_projects'],
        ['get_export_formats'],
        ['export_epub', NO_PROJECT],
        ['export_pdf', NO_PROJECT],
      ]);
    },
  });

  step('opens with the book summary and the formats', async () => {
    await createProject(session, 'A Map of Tides');
    // Written in the editor: the Export button saves it before the dialog opens.
    const editor = await waitForElement(session, 'main [contenteditable="true"]');
    await session.click(editor);
    await session.sendKeys(editor, 'The tide came in twice that night.');
    await clickByText(session, 'Export');
    await findByText(session, 'Export Book', 'h2');
    await findByText(session, 'by Ana Lee', 'div');
    await findByText(session, 'Export EPUB');
    await screenshot(session, 'export-dialog');
  });

  step('exports an EPUB that epubcheck accepts', async () => {
    await clickByText(session, 'Export EPUB');
    await findByText(session, 'Export successful!', 'div', { timeoutMs: 60_000 });
    const line = await resultLine();
    const name = line.match(/· ([^·]+\.epub)/)[1].trim();
    const file = join(projectFolder(app.home, slug), 'exports', name);
    assert.ok(existsSync(file), file);
    assert.match(line, new RegExp(`\\d+ chapters · [0-9.]+ (B|KB|MB)· ${name.replace(/[.]/g, '\\.')}`));
    // The Debian package installs epubcheck as a bare jar.
    const check = spawnSync('java', ['-jar', '/usr/share/java/epubcheck.jar', '-q', file], { encoding: 'utf8' });
    assert.equal(check.status, 0, `epubcheck:\n${check.stdout}${check.stderr}`);
    await screenshot(session, 'export-success');
    await findByText(session, 'Done');
  });

  step('exports a PDF that pdfinfo reads', async () => {
    await session.click(await findByText(session, 'PDF', '[role="dialog"] button[aria-pressed]'));
    await clickByText(session, 'Export PDF');
    await waitFor(async () => /\.pdf/.test((await resultLine()) ?? ''), { what: 'the PDF result', timeoutMs: 60_000 });
    const name = (await resultLine()).match(/· ([^·]+\.pdf)/)[1].trim();
    const file = join(projectFolder(app.home, slug), 'exports', name);
    assert.ok(statSync(file).size > 0);
    const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
    assert.match(info, /Pages:\s+[1-9]/);
    const text = execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' });
    assert.match(text, /The tide came in twice that night\./);
    assert.equal(await missingLine(), null);
    await clickByText(session, 'Done');
    await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the dialog to close' });
  });

  step('prints a character no font has as a box and names it beside the success line', async () => {
    // U+0378 is no character at all: no font has it, and the PDF still prints.
    const editor = await waitForElement(session, 'main [contenteditable="true"]');
    await session.click(editor);
    await session.sendKeys(editor, ' Odd \u0378 sign.');
    await clickByText(session, 'Export');
    await findByText(session, 'Export Book', 'h2');
    await session.click(await findByText(session, 'PDF', '[role="dialog"] button[aria-pressed]'));
    await clickByText(session, 'Export PDF');
    await waitFor(async () => (await missingLine()) !== null, { what: 'the characters no font has', timeoutMs: 60_000 });
    assert.match(await missingLine(), /^No font has this character, so it prints as an empty box: \u0378 \(U\+0378\) in “[^”]+”\.$/);
    await findByText(session, 'Export successful!', 'div');
    await screenshot(session, 'export-missing-characters');
    await clickByText(session, 'Done');
  });
});
