// Packs every file of the page build with Brotli into a second folder of the
// same layout; the program embeds that folder and unpacks a file only when
// the web view asks for it.
//   node compress_page.mjs SOURCE_DIR TARGET_DIR
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, relative, dirname } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const [source, target] = process.argv.slice(2);
if (!source || !target) {
  console.error('usage: node compress_page.mjs SOURCE_DIR TARGET_DIR');
  process.exit(2);
}

function* files(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) yield* files(path);
    else if (entry.isFile()) yield path;
  }
}

rmSync(target, { recursive: true, force: true });
for (const file of files(source)) {
  const out = join(target, relative(source, file));
  mkdirSync(dirname(out), { recursive: true });
  const packed = brotliCompressSync(readFileSync(file), {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
  });
  writeFileSync(out, packed);
}
