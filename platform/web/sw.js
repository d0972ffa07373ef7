// Keeps every file of one build so the game starts without a network. The build writes the
// list and a version made from the files' contents; a new build is a new cache, and the old
// one is dropped once the new worker takes over.
// A first visit caches the page and the game at install and the later packs as the page
// fetches them, so nothing is downloaded twice. A new build caches everything before it is
// ready, then waits until the page says the player chose to restart into it.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
// The packs the page fetches after the first frame; their names carry their contents' hash.
const LATER = @LATER@;
// Online play's files: fetched when a player first goes online, never at install.
const ON_DEMAND = @ON_DEMAND@;
const PREFIX = 'light-and-ash-';
const CACHE = PREFIX + VERSION;

// A pack of the same name in an older build's cache is the same bytes; other files are not.
function fromOlderCache(file) {
  if (!LATER.includes(file)) return Promise.resolve(undefined);
  return caches.keys().then((names) => names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
    .reduce((found, name) => found.then((hit) => hit || caches.open(name).then((old) => old.match(file))),
      Promise.resolve(undefined)));
}

function cacheFile(cache, file) {
  return fromOlderCache(file).then((hit) => hit ? cache.put(file, hit)
    // Checked with the server, so a copy in the browser's own cache counts only when current.
    : cache.add(new Request(file, { cache: 'no-cache' })));
}

self.addEventListener('install', (event) => {
  const update = !!self.registration.active;
  const wanted = FILES.filter((file) => !ON_DEMAND.includes(file) && (update || !LATER.includes(file)));
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(wanted.map((file) => cacheFile(cache, file))))
    .then(() => { if (!update) return self.skipWaiting(); }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'restart-into-new-version') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  const file = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request).then((response) => {
      // A pack fetched on a first visit is kept for offline play, and online play's files once used.
      if (response.ok && (LATER.includes(file) || ON_DEMAND.includes(file))) cache.put(event.request, response.clone());
      return response;
    }))));
});
