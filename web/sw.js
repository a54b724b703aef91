// The page's files kept for use without a network. scripts/web.sh fills in VERSION (a digest of the
// files) and FILES; every file but the page and this worker carries its digest in its name, so a
// page only ever asks for the script, wasm and data of its own build.
'use strict';
const VERSION = '@version@';
const FILES = @files@;
const CACHE = 'gridfire-' + VERSION;

self.addEventListener('install', (event) => {
  // A new build takes over at once: the page it serves next names only new files. Digest-named
  // files may come from the browser's cache (the page has just downloaded them); the others not.
  const fresh = (file) => !/\.[0-9a-f]{16}\.[a-z]+$/.test(file);
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: fresh(file) ? 'reload' : 'default' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('gridfire-') && key !== CACHE)
                                    .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page from the network when there is one, checked with the host rather than taken from
    // the browser's cache (a new build shows on the next load), else the copy of this build.
    event.respondWith(fetch(new Request(request, { cache: 'no-cache' }))
      .catch(() => caches.match('./', { cacheName: CACHE, ignoreSearch: true })));
    return;
  }
  // Digest-named files never change: the kept copy is the file.
  event.respondWith(caches.match(request, { ignoreSearch: true }).then((kept) => kept || fetch(request)));
});
