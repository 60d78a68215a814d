// Finishes a built site for installing and playing offline: writes its
// service worker (sw.js) with the list of the game's files and a version
// that is a hash of their contents, so any changed file makes a new version.
//   node web/site.mjs SITE_DIR
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// Every file the game needs to start, relative to the site. './' is the page
// as the address without a file name asks for it.
export const FILES = ['index.html', 'page.js', 'skyloop.js', 'skyloop.wasm', 'skyloop.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'];

export function writeServiceWorker(site) {
  const template = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'sw.js'), 'utf8');
  const hash = createHash('sha256').update(template);
  for (const file of FILES) {
    const path = join(site, file);
    if (!existsSync(path)) throw new Error(`site: ${path} is missing`);
    hash.update(file).update('\0').update(readFileSync(path)).update('\0');
  }
  const version = hash.digest('hex').slice(0, 16);
  const worker = template.replace('@VERSION@', version).replace('@FILES@', JSON.stringify(['./', ...FILES]));
  writeFileSync(join(site, 'sw.js'), worker);
  return version;
}

const isMain = process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url);
if (isMain) {
  const site = process.argv[2];
  if (!site || process.argv.length > 3) {
    console.error('usage: node web/site.mjs SITE_DIR');
    process.exit(2);
  }
  try {
    console.error(`web: service worker version ${writeServiceWorker(resolve(site))}`);
  } catch (e) {
    console.error(e.message);
    process.exit(1);
  }
}
