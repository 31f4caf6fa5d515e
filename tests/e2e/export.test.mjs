// The export dialog in the real window: EPUB and PDF into the project's
// exports folder, checked by epubcheck and pdfinfo.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';

import { click, clickText, findByText, saveLog, screenshot, startApp, waitFor, waitForElement } from './lib/app.mjs';
import { NO_PROJECT, createProject, missingCommand, projectFolder, stepper } from './pages.mjs';

const slug = 'a-map-of-tides';

describe('export dialog', () => {
  let app;
  let session;
  const state = { missing: null };
  const step = stepper(state);
  const resultLine = () =>
    session.execute(`const box = document.querySelector('[role="status"]');
      return box ? box.textContent : null;`);

  before(async () => {
    app = await startApp();
    session = app.session;
    state.missing = await missingCommand(session, [['list_projects'], ['get_export_formats'], ['export_epub', NO_PROJECT], ['export_pdf', NO_PROJECT]]);
  });
  after(async () => {
    if (app) {
      saveLog(app, 'export');
      await app.stop();
    }
  });

  step('opens with the book summary and the formats', async () => {
    await createProject(session, 'A Map of Tides');
    // Written in the editor: the Export button saves it before the dialog opens.
    const editor = await waitForElement(session, 'main [contenteditable="true"]');
    await session.click(editor);
    await session.sendKeys(editor, 'The tide came in twice that night.');
    await clickText(session, 'Export');
    await findByText(session, 'Export Book', 'h2');
    await findByText(session, 'by Ana Lee', 'div');
    await findByText(session, 'Export EPUB');
    await screenshot(session, 'export-dialog');
  });

  step('exports an EPUB that epubcheck accepts', async () => {
    await clickText(session, 'Export EPUB');
    await findByText(session, 'Export successful!', 'div', { timeoutMs: 60_000 });
    const line = await resultLine();
    const name = line.match(/· ([^·]+\.epub)/)[1].trim();
    const file = join(projectFolder(app.home, slug), 'exports', name);
    assert.ok(existsSync(file), file);
    assert.match(line, new RegExp(`\\d+ chapters · [0-9.]+ (B|KB|MB)· ${name.replace(/[.]/g, '\\.')}`));
    execFileSync('epubcheck', ['-q', file], { stdio: 'pipe' });
    await screenshot(session, 'export-success');
    await findByText(session, 'Done');
  });

  step('exports a PDF that pdfinfo reads', async () => {
    await session.click(await findByText(session, 'PDF', '[role="dialog"] button[aria-pressed]'));
    await clickText(session, 'Export PDF');
    await waitFor(async () => /\.pdf/.test((await resultLine()) ?? ''), { what: 'the PDF result', timeoutMs: 60_000 });
    const name = (await resultLine()).match(/· ([^·]+\.pdf)/)[1].trim();
    const file = join(projectFolder(app.home, slug), 'exports', name);
    assert.ok(statSync(file).size > 0);
    const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
    assert.match(info, /Pages:\s+[1-9]/);
    const text = execFileSync('pdftotext', [file, '-'], { encoding: 'utf8' });
    assert.match(text, /The tide came in twice that night\./);
    await clickText(session, 'Done');
    await waitFor(async () => (await session.findElements('[role="dialog"]')).length === 0, { what: 'the dialog to close' });
  });
});
