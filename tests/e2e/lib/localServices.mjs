// Local stand-ins for the maker's services in the end-to-end tests, HTTPS on
// 127.0.0.1 with a certificate made for the run (openssl): the update service,
// with a minisign key pair made for the run (Ed25519 through node's crypto), a
// release description offering one version for this platform and its signed
// download, which can be held halfway so a test sees the download in
// progress; and the help chat's support service.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash, generateKeyPairSync, randomBytes, sign } from 'node:crypto';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:https';
import { dirname, join } from 'node:path';

import { programPath } from './app.mjs';

/** The tests' program, which takes its services from the environment; it
 *  is built beside the program with the tests. */
export function testServicesProgram() {
  const binary = join(dirname(programPath()), 'korvi-test-services');
  assert.ok(existsSync(binary), `no ${binary}: the tests' program is built with the tests`);
  return binary;
}

/** The new version that the update tests install: a small real program
 *  that leaves "restarted" and its arguments in $HOME/restart-marker. */
export function restartMarkerProgram() {
  const binary = join(dirname(programPath()), 'tests', 'korvi-test-restart-marker');
  assert.ok(existsSync(binary), `no ${binary}: the tests' program is built with the tests`);
  return binary;
}

/** After a file's tests, once its program has stopped: stops the local
 *  service and removes the run's folder, each only when it was made. */
export async function stopLocalService({ service, dir }) {
  if (service) await service.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
}

// "linux-x86_64", as the program names its platform's download.
export function platformKey() {
  const arch = { x64: 'x86_64', arm64: 'aarch64' }[process.arch] ?? process.arch;
  return `linux-${arch}`;
}

export function machineArch() {
  return platformKey().slice('linux-'.length);
}

// A certificate for 127.0.0.1 in `dir`: answers {cert, key} file paths.
export function makeCertificate(dir) {
  const cert = join(dir, 'cert.pem');
  const key = join(dir, 'key.pem');
  execFileSync(
    'openssl',
    [
      'req',
      '-x509',
      '-newkey',
      'ec',
      '-pkeyopt',
      'ec_paramgen_curve:prime256v1',
      '-nodes',
      '-days',
      '1',
      '-subj',
      '/CN=127.0.0.1',
      '-addext',
      'subjectAltName=IP:127.0.0.1',
      '-keyout',
      key,
      '-out',
      cert,
    ],
    { stdio: 'ignore' },
  );
  return { cert, key };
}

// A minisign key pair: the Base64 of its public-key file (as the program's
// build setting holds it) and a function that signs bytes into the Base64 of
// a signature file (prehashed, with a signed trusted comment).
export function makeSigningKey() {
  const { publicKey, privateKey } = generateKeyPairSync('ed25519');
  const keyId = randomBytes(8);
  const rawPublic = publicKey.export({ format: 'der', type: 'spki' }).subarray(-32);
  const publicFile = `untrusted comment: minisign public key\n${Buffer.concat([Buffer.from('Ed'), keyId, rawPublic]).toString('base64')}\n`;
  const signFile = (bytes) => {
    const hash = createHash('blake2b512').update(bytes).digest();
    const signature = sign(null, hash, privateKey);
    const comment = 'timestamp:1 file:korvi';
    const global = sign(null, Buffer.concat([signature, Buffer.from(comment)]), privateKey);
    const text =
      'untrusted comment: signature from minisign secret key\n' +
      `${Buffer.concat([Buffer.from('ED'), keyId, signature]).toString('base64')}\n` +
      `trusted comment: ${comment}\n${global.toString('base64')}\n`;
    return Buffer.from(text).toString('base64');
  };
  return { publicKeyBase64: Buffer.from(publicFile).toString('base64'), signFile };
}

/**
 * Starts the service. `offer` is {version, notes, program (bytes)}; the
 * check for `currentVersion` answers the offer, every other path 404.
 * Answers {base, requests, holdDownload(), releaseDownload(), stop()}:
 * while held, the download sends its first half and waits.
 */
export async function startUpdateService({ dir, currentVersion, offer, signingKey }) {
  const { cert, key } = makeCertificate(dir);
  const requests = [];
  let held = false;
  let release = () => {};
  const released = () => new Promise((resolve) => (release = resolve));
  let base = '';
  const checkPath = `/api/update/linux/${machineArch()}/${currentVersion}`;

  const server = createServer({ cert: readFileSync(cert), key: readFileSync(key) }, async (req, res) => {
    requests.push(req.url);
    if (req.url === checkPath) {
      const description = {
        version: offer.version,
        notes: offer.notes,
        pub_date: '2026-12-01T00:00:00Z',
        platforms: { [platformKey()]: { url: `${base}/korvi-new`, signature: signingKey.signFile(offer.program) } },
      };
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(description));
      return;
    }
    if (req.url === '/korvi-new') {
      const bytes = offer.program;
      const half = Math.floor(bytes.length / 2);
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length });
      if (held) {
        const go = released();
        res.write(bytes.subarray(0, half));
        await go;
        res.end(bytes.subarray(half));
      } else {
        res.end(bytes);
      }
      return;
    }
    res.writeHead(404);
    res.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `https://127.0.0.1:${server.address().port}`;
  return {
    base,
    caFile: cert,
    requests,
    holdDownload() {
      held = true;
    },
    releaseDownload() {
      held = false;
      release();
    },
    stop() {
      release();
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

/**
 * The support service at `${base}/api`, answering "/help" with `reply` and a
 * conversation id, and "/escalate" with `escalated`; `replies`, when given,
 * are the replies of the first questions in turn (an undefined one leaves the
 * key out). The page calls it from its own origin, so it answers the CORS
 * preflight. Answers {base, requests, stop()}; each request is {path, body,
 * cookie}.
 */
export async function startSupportService({ cert, key, reply, escalated, replies = [] }) {
  const pending = [...replies];
  const requests = [];
  const cors = {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Methods': 'POST',
    'Access-Control-Allow-Headers': 'Content-Type',
  };
  const server = createServer({ cert: readFileSync(cert), key: readFileSync(key) }, (req, res) => {
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors);
      res.end();
      return;
    }
    let text = '';
    req.on('data', (d) => (text += d));
    req.on('end', () => {
      let body = null;
      try {
        body = JSON.parse(text);
      } catch {
        body = text;
      }
      requests.push({ path: req.url, body, cookie: req.headers.cookie });
      const answer =
        req.url === '/api/help'
          ? { conversationId: 'conv-1', reply: pending.length > 0 ? pending.shift() : reply }
          : req.url === '/api/escalate'
            ? { message: escalated }
            : null;
      res.writeHead(answer ? 200 : 404, { ...cors, 'Content-Type': 'application/json' });
      res.end(JSON.stringify(answer ?? { error: 'no such path' }));
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    base: `https://127.0.0.1:${server.address().port}`,
    requests,
    stop() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
