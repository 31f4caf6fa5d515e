// An offered update in the real window: the tests' program (the program with
// its update service taken from the environment) runs from a folder of its
// own, asks a local HTTPS update service five seconds after start, shows the
// card, downloads the signed new version with progress, installs it in its
// own place and restarts into it.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { clickByText, findByText, paintedScreenshot, programPath, text, useApp, waitFor, waitForElement } from './lib/app.mjs';
import {
  machineArch,
  makeSigningKey,
  restartMarkerProgram,
  startUpdateService,
  stopLocalService,
  testServicesProgram,
} from './lib/localServices.mjs';
import { ELEMENT_KEY, Session } from './lib/webdriver.mjs';

const MiB = 1_048_576;

// The new version: a small real program that leaves a marker with its
// arguments in the home folder, padded to exactly 2 MiB so the size line
// reads whole numbers (bytes after a program's end are never read).
function newProgram() {
  const program = readFileSync(restartMarkerProgram());
  assert.ok(program.length < 2 * MiB);
  return Buffer.concat([program, Buffer.alloc(2 * MiB - program.length, '#')]);
}

// The card's text as the page holds it (the notes line is clamped to two
// lines, which the element-text reading of WebDriver leaves out).
const cardText = (session) => session.execute('return document.querySelector(\'[data-testid="update-card"]\').textContent');

// The tests' program copied into a folder of its own, started against a local
// update service that offers `offer` for version 0.3.5; with `held`, the
// service holds the download halfway until released. Answers useApp's
// holder, which also holds the `service` and the program's `binary`.
function useOffered(name, prefix, offer, { held = false } = {}) {
  const run = useApp(name, {
    async setUp() {
      run.dir = mkdtempSync(join(tmpdir(), prefix));
      run.binary = join(run.dir, 'korvi');
      copyFileSync(testServicesProgram(), run.binary);
      chmodSync(run.binary, 0o755);
      const signingKey = makeSigningKey();
      run.service = await startUpdateService({ dir: run.dir, currentVersion: '0.3.5', offer, signingKey });
      if (held) run.service.holdDownload();
      return {
        binary: run.binary,
        env: {
          KORVI_TEST_UPDATE_ENDPOINT: run.service.base,
          KORVI_TEST_UPDATE_PUBKEY: signingKey.publicKeyBase64,
          KORVI_TEST_CA_FILE: run.service.caFile,
        },
      };
    },
    tearDown: () => stopLocalService(run),
  });
  return run;
}

describe('an offered update', () => {
  const program = newProgram();
  const run = useOffered('update', 'korvi-update-', { version: '0.3.6', notes: 'Faster export and a new theme', program }, { held: true });

  it('offers the new version with its notes', async () => {
    const card = '[data-testid="update-card"]';
    await waitForElement(run.session, card, { timeoutMs: 30_000 });
    const shown = await text(run.session, card);
    assert.match(shown, /Update available: v0\.3\.6/);
    assert.match(shown, /Download & install/);
    assert.match(shown, /Later/);
    assert.match(await cardText(run.session), /Faster export and a new theme/);
    // One check, carrying the current version in the last path segment.
    assert.deepEqual(run.service.requests, [`/api/update/linux/${machineArch()}/0.3.5`]);
    await paintedScreenshot(run.session, 'update-offered');
  });

  it('shows the download in progress', async () => {
    await clickByText(run.session, 'Download & install');
    const card = '[data-testid="update-card"]';
    await waitFor(async () => /1MB \/ 2MB \(50%\)/.test(await text(run.session, card)), {
      timeoutMs: 30_000,
      what: 'the size line at half the download',
    });
    assert.match(await text(run.session, card), /Downloading v0\.3\.6\.\.\./);
    const width = await run.session.execute('return document.querySelector(\'[data-testid="update-progress"]\').style.width');
    assert.equal(width, '50%');
    await paintedScreenshot(run.session, 'update-downloading');
    assert.notDeepEqual(readFileSync(run.binary), program, 'nothing is installed before the download is whole');
  });

  it('installs the verified download in place of the program', async () => {
    run.service.releaseDownload();
    await waitFor(async () => /v0\.3\.6 ready — restart to apply\./.test(await text(run.session, '[data-testid="update-card"]')), {
      timeoutMs: 30_000,
      what: 'the ready card',
    });
    assert.ok(readFileSync(run.binary).equals(program), 'the new version lies where the program was');
    await paintedScreenshot(run.session, 'update-ready');
  });

  it('restarts into the new version', async () => {
    // Pressed from inside the page after the script has answered: the window
    // closes at once, and a WebDriver click would lose its answer with it.
    const restart = await findByText(run.session, 'Restart now');
    await run.session.execute('const b = arguments[0]; setTimeout(() => b.click(), 0);', { [ELEMENT_KEY]: restart });
    const marker = join(run.app.home, 'restart-marker');
    await waitFor(() => existsSync(marker), { timeoutMs: 30_000, what: 'the restarted program' });
    assert.equal(readFileSync(marker, 'utf8'), 'restarted --automation\n');
  });
});

describe('an offered update that is no program', () => {
  // Signed with the right key, but a shell script: once installed, every
  // later start failed with "Exec format error".
  const run = useOffered('update-not-a-program', 'korvi-update-text-', {
    version: '0.3.6-beta.1',
    notes: 'A beta',
    program: Buffer.from('#!/bin/sh\necho new version\n'),
  });

  it('offers a pre-release as newer than the release before it', async () => {
    await waitForElement(run.session, '[data-testid="update-card"]', { timeoutMs: 30_000 });
    assert.match(await text(run.session, '[data-testid="update-card"]'), /Update available: v0\.3\.6-beta\.1/);
  });

  it('refuses it, says why, and keeps the program', async () => {
    const before = readFileSync(run.binary);
    await clickByText(run.session, 'Download & install');
    const card = '[data-testid="update-card"]';
    await waitFor(async () => /Update failed/.test(await text(run.session, card)), {
      timeoutMs: 30_000,
      what: 'the failed card',
    });
    const shown = await cardText(run.session);
    // The card's heading says "Update failed"; the line under it says why.
    assert.match(shown, /^Update failedThe download is not a Linux program; nothing was installedTry again$/);
    assert.doesNotMatch(shown, /Restart now/);
    await paintedScreenshot(run.session, 'update-not-a-program');
    assert.ok(readFileSync(run.binary).equals(before), 'the program is left as it was');
  });
});

// The shared library the program itself is linked with: a signed ELF file of
// this machine that is no program (no interpreter, entry point 0). Installed,
// it died with SIGSEGV at the next start.
function sharedLibrary() {
  const line = execFileSync('ldd', [programPath()], { encoding: 'utf8' })
    .split('\n')
    .find((l) => /libsodium\.so/.test(l));
  assert.ok(line, 'the program is linked with libsodium');
  return readFileSync(line.split('=>')[1].trim().split(' ')[0]);
}

describe('an offered update that is a shared library', () => {
  const run = useOffered('update-shared-library', 'korvi-update-library-', {
    version: '0.3.6',
    notes: 'A library',
    program: sharedLibrary(),
  });
  const card = '[data-testid="update-card"]';
  const downloads = () => run.service.requests.filter((path) => path === '/korvi-new').length;
  const checks = () => run.service.requests.filter((path) => path.startsWith('/api/update/')).length;

  it('refuses it, and "Try again" downloads it again without a second check', async () => {
    await waitForElement(run.session, card, { timeoutMs: 30_000 });
    const before = readFileSync(run.binary);
    await clickByText(run.session, 'Download & install');
    await waitFor(async () => /Update failed/.test(await text(run.session, card)), { timeoutMs: 30_000, what: 'the failed card' });
    assert.equal(
      await cardText(run.session),
      'Update failedThe download is a library, not a program that can be started; nothing was installedTry again',
    );
    await paintedScreenshot(run.session, 'update-shared-library');
    assert.deepEqual([checks(), downloads()], [1, 1]);

    // From the keyboard.
    const again = await findByText(run.session, 'Try again');
    await run.session.execute('arguments[0].focus()', { [ELEMENT_KEY]: again });
    await run.session.pressKeys(Session.keys.Enter);
    await waitFor(() => downloads() === 2, { timeoutMs: 30_000, what: 'the second download' });
    await waitFor(async () => /Update failed/.test(await text(run.session, card)), { timeoutMs: 30_000, what: 'the failed card again' });
    assert.equal(checks(), 1, 'no second check');
    assert.ok(readFileSync(run.binary).equals(before), 'the program is left as it was');
  });
});
