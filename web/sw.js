// The page's service worker: it keeps one complete copy of the game (the
// files of one build, named by VERSION, a hash of their contents) so the
// game starts without a network once it has been opened.
//
// Network first: while online every file comes fresh from the host, so a new
// build runs as soon as it is there. Offline, every file comes from the copy
// of the last build that was installed whole. That copy is only ever written
// by an install, all files at once, so it never mixes two builds; an install
// that fails keeps the old copy. The saves (IndexedDB) are not touched here.
//
// site.mjs fills in VERSION and FILES when the site is built.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'skyloop-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'reload' so the browser's own HTTP cache cannot hand back an older file.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('skyloop-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    let answer = null, failure = null;
    try {
      answer = await fetch(request);
      if (answer.ok) return answer;
    } catch (offline) {
      failure = offline;
    }
    // No network, or a host that cannot give the file: the kept copy. The
    // page's own address options (?seed=3) do not change the file.
    const kept = await (await caches.open(CACHE)).match(request, { ignoreSearch: true });
    if (kept) return kept;
    if (answer) return answer;
    throw failure;
  })());
});
