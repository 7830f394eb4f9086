// The page's offline copy. host/web/offline-copy writes the build's service-worker.js
// from this file: CACHE is named after the content of every file of the build, FILES
// lists each with its SHA-256. A new build is a new worker: it fetches its files whole
// into a cache of its own (each checked against its digest, so a server caught half
// way through an update never gives a mix of two builds), then takes over and drops
// every older copy. The page registers it only once its files are loaded, so a page
// never runs on two builds' files either.
const CACHE = '@CACHE@';
const FILES = @FILES@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fill() {
  const cache = await caches.open(CACHE);
  try {
    for (const [name, digest] of Object.entries(FILES)) {
      const answer = await fetch(new Request(name, { cache: 'no-cache' }));
      if (!answer.ok) throw new Error(`${name}: ${answer.status}`);
      const body = await answer.arrayBuffer();
      if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest)
        throw new Error(`${name} is not the one of this build`);
      await cache.put(name, new Response(body, { headers: answer.headers }));
    }
  } catch (error) {
    await caches.delete(CACHE);  // no half copy: the older one stays in use
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('lagoonette-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The build's own files come from the copy (the page's address, with or without its
// query, is index.html); anything else (a script a test plays) from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(name)) || fetch(request);
  })());
});
