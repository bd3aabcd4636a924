// Keeps every file of one version of the site in one cache, so the game starts with no network.
// The site's finishing step writes SITE above this line: the cache's name, which changes with the
// content, and every file with the SHA-256 of its bytes (the first 128 bits, in hex). A version is
// cached only when every file arrived with exactly those bytes, and a page is only ever served files
// of the version that controls it: a new version waits until no page of the old one is open, then
// drops the old cache.
/* global SITE */

const scope = new URL(self.registration.scope);
const urlOf = (path) => new URL(path.split('/').map(encodeURIComponent).join('/'), scope).href;
// The headers a cached file keeps: its type and the page's security policy.
const kept = ['Content-Type', 'Content-Security-Policy', 'X-Content-Type-Options', 'Referrer-Policy'];

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return [...new Uint8Array(digest, 0, 16)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The HTTP cache may hold a file of another version: take it only if its bytes are the right ones.
async function fetchChecked(path, hash) {
  for (const cache of ['no-cache', 'reload']) {
    // The page came as the folder's address: its copy in the HTTP cache is under that name.
    const response = await fetch(urlOf(path === 'index.html' ? './' : path), { cache });
    if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if ((await sha256(body)) === hash) {
      const headers = kept.filter((h) => response.headers.has(h)).map((h) => [h, response.headers.get(h)]);
      return new Response(body, { headers });
    }
  }
  throw new Error(`${path}: the server sent other bytes than this version's`);
}

async function fill(cache) {
  const queue = Object.entries(SITE.files);
  const worker = async () => {
    for (let next = queue.shift(); next; next = queue.shift()) {
      const [path, hash] = next;
      await cache.put(urlOf(path), await fetchChecked(path, hash));
    }
  };
  await Promise.all(Array.from({ length: 6 }, worker));
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(SITE.cache);
      try {
        await fill(cache);
      } catch (error) {
        await caches.delete(SITE.cache);
        throw error;
      }
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== SITE.cache && name.startsWith('teselas-')) await caches.delete(name);
      }
      // Pages open now came from the network before any version was cached: this one is theirs.
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  let key = url.origin + url.pathname;
  if (request.mode === 'navigate' && url.pathname === scope.pathname) key = urlOf('index.html');
  event.respondWith(
    (async () => (await caches.match(key, { cacheName: SITE.cache })) || fetch(request))(),
  );
});
