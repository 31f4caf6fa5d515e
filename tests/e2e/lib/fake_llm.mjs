// The stand-in LLM service (the fake-llm-server test program) for the AI
// tests: it answers every request with `reply`, after `delayMs` when given
// (so that a page has time to show each step of a run), and logs what it was
// sent.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { repoRoot, waitFor } from './app.mjs';

/** Starts the service; answers {baseUrl, requests(), stop()}. */
export async function startFakeLlm(reply, { delayMs = 0 } = {}) {
  const build = process.env.KORVI_BINARY ? join(process.env.KORVI_BINARY, '..') : join(repoRoot, 'build', 'release');
  const program = join(build, 'tests', 'fake-llm-server');
  if (!existsSync(program)) throw new Error(`no fake LLM service at ${program}`);
  const dir = mkdtempSync(join(tmpdir(), 'korvi-fake-llm-'));
  const portFile = join(dir, 'port');
  const logFile = join(dir, 'requests.jsonl');
  const args = ['--port-file', portFile, '--reply', reply, '--log', logFile, '--delay-ms', String(delayMs)];
  const child = spawn(program, args, { stdio: 'ignore' });
  const port = await waitFor(() => existsSync(portFile) && readFileSync(portFile, 'utf8').trim(), {
    what: 'the fake LLM service',
  });
  return {
    baseUrl: `http://127.0.0.1:${port}`,
    requests: () =>
      existsSync(logFile)
        ? readFileSync(logFile, 'utf8')
            .split('\n')
            .filter(Boolean)
            .map((line) => JSON.parse(line))
        : [],
    stop: () => {
      child.kill('SIGTERM');
      rmSync(dir, { recursive: true, force: true });
    },
  };
}
