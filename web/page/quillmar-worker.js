// The page's service worker: once the page has been visited, it opens and
// edits with the network gone. Every request of the page's folder goes to
// the network first, so that a new build is seen at once, and its answer is
// kept; with no network the kept answer is given. Nothing is asked of any
// other place.
'use strict';

const cacheName = 'quillmar-page';
// Everything the page needs to start and to try the sample.
const pageFiles = ['./', 'index.html', 'quillmar.js', 'quillmar.wasm', 'quillmar-files.js', 'quillmar-keys.js',
                   'quillmar-view.js', 'quillmar-page.js', 'quillmar-page.css', 'quillmar.webmanifest', 'icon.png',
                   'icon-256.png', 'sample.pcx'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(pageFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      // The page's own address with ?open=NAME is the same page.
      const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
      if (kept) return kept;
      throw error;
    }
  })());
});
