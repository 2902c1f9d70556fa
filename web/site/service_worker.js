// The site's service worker: every file of the site in one cache named after the site's
// version, so a reload with no network starts the game. scripts/site.sh fills in the version (a
// hash of every file) and the list. A new version is a new worker: it fills a cache of its own,
// takes over, and removes every older cache, so two versions never mix.

const VERSION = '__FIELDOPS_SITE_VERSION__';
const FILES = __FIELDOPS_SITE_FILES__;
const CACHE = 'fieldops-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('fieldops-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // A page asked for by its address (the start page, with or without a query) is index.html.
    const cached = request.mode === 'navigate'
      ? await cache.match('./index.html')
      : await cache.match(request, { ignoreSearch: true });
    if (cached) return cached;
    return fetch(request);
  })());
});
