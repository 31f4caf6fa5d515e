// The command bridge belongs to the top frame of our page: no frame inside
// the page gets a document of its own, not even one of our own scheme.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';

import { sleep, useApp } from './lib/app.mjs';

describe('frames inside the page', () => {
  const running = useApp('frames');

  it('load no document, so nothing in them reaches the bridge', async () => {
    const session = running.session;
    for (const src of ['korvi://app/index.html', 'korvi://app/', 'https://example.com/']) {
      await session.execute(
        `const f = document.createElement('iframe');
         f.id = 'probe';
         f.src = arguments[0];
         document.body.appendChild(f);`,
        src,
      );
      await sleep(700);
      const inside = await session.execute(
        `const f = document.getElementById('probe');
         let doc = null;
         try { doc = f.contentDocument; } catch (e) { doc = null; }
         const seen = { url: doc ? doc.URL : null, bridge: !!(f.contentWindow && f.contentWindow.__KORVI_BRIDGE__),
                        scripts: doc ? doc.scripts.length : 0 };
         f.remove();
         return seen;`,
      );
      assert.equal(inside.bridge, false, src);
      assert.equal(inside.scripts, 0, src);
      assert.notEqual(inside.url, src, src);
    }
    assert.equal(await session.url(), 'korvi://app/index.html');
  });
});
