// The page's service worker: keeps every file of one build, so that after one visit the page
// plays with the network off. Each file is kept under its versioned name (a version from its
// content); the page itself is asked of the network first, so that a new build is played at
// the next visit, and taken from the files kept when the network cannot answer.
'use strict';
const Build = 'abc-corner-@BUILD@';
const Files = [
  '@FILES@'
];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(Build).then(cache => Promise.all([
    // Versioned names never change their content: what the browser holds of them will do.
    cache.addAll(Files.map(file => new Request(file, { cache: 'force-cache' }))),
    cache.add(new Request('./', { cache: 'reload' }))])).then(() => self.skipWaiting()));
});

// The new build's files replace the old ones once they are all kept.
self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('abc-corner-') && name !== Build)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A network that neither answers nor fails (a weak signal, a captive portal) is waited for no
// longer than this before the kept page plays.
const PageWaitMs = 4000;

// The page with any query (?child-lock, ?volume=N) is the one page: the network's answer when
// it comes in time, else the kept page, else whatever the network answers in the end.
function pageFromNetworkOrKept(request) {
  const fromNetwork = fetch(request);
  const inTime = new Promise(resolve => setTimeout(() => resolve(null), PageWaitMs));
  return Promise.race([fromNetwork.catch(() => null), inTime]).then(answer => answer ||
    caches.open(Build).then(cache => cache.match('./'))
      .then(kept => kept || fromNetwork).catch(() => Response.error()));
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(pageFromNetworkOrKept(request));
    return;
  }
  event.respondWith(caches.open(Build).then(cache => cache.match(request))
    .then(kept => kept || fetch(request)));
});
