// One instance per user: a second launch hands over to the running program
// and ends, so two processes never write the same project files.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';

import { invoke, programPath, programsIn, sleep, useApp, waitFor } from './lib/app.mjs';

function launch(env) {
  const child = spawn(programPath(), [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (d) => (output += d));
  child.stderr.on('data', (d) => (output += d));
  const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  return { child, ended, output: () => output };
}

describe('a second launch', () => {
  const running = useApp('instance');

  it('ends at once with status 0 and leaves the first window working', async () => {
    const { session, env } = running.app;
    const before = await invoke(running.session, 'list_projects');
    const second = launch({ ...process.env, ...env });
    const timeout = setTimeout(() => second.child.kill('SIGKILL'), 15_000);
    const { code, signal } = await second.ended;
    clearTimeout(timeout);
    assert.equal(signal, null, `the second program did not end by itself:\n${second.output()}`);
    assert.equal(code, 0, second.output());
    // The first program still has its window and answers commands.
    assert.equal(await session.title(), 'Korvi');
    assert.deepEqual(await invoke(session, 'list_projects'), before);
  });

  it('runs alone when there is no session bus', async () => {
    // A bus of its own: the id is free there, so this launch opens a window
    // and keeps running (it is stopped by the test).
    const env = { ...process.env, ...running.app.env, DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent' };
    const alone = launch(env);
    const result = await Promise.race([alone.ended, waitFor(() => false, { timeoutMs: 3000 }).catch(() => 'running')]);
    alone.child.kill('SIGTERM');
    assert.equal(result, 'running', `without a session bus the program must still run:\n${alone.output()}`);
  });
});

describe('a restart', () => {
  const running = useApp('instance-restart');

  it('gives the id to the program that starts next', async () => {
    const { home, env } = running.app;
    const [first] = programsIn(home);
    assert.ok(first, 'the program runs');
    await invoke(running.session, 'plugin:process|restart').catch(() => {});
    // The first program ends and a new one runs in its place...
    const next = await waitFor(
      () => programsIn(home).find((pid) => pid !== first) && !programsIn(home).includes(first) && programsIn(home),
      {
        timeoutMs: 20_000,
        what: 'the restarted program',
      },
    );
    await sleep(1500);
    assert.deepEqual(programsIn(home), next, 'the restarted program keeps running');
    // ...and owns the id: one more launch hands over to it and ends.
    const probe = launch({ ...process.env, ...env });
    const timeout = setTimeout(() => probe.child.kill('SIGKILL'), 15_000);
    const { code, signal } = await probe.ended;
    clearTimeout(timeout);
    assert.deepEqual({ code, signal }, { code: 0, signal: null }, probe.output());
  });
});
