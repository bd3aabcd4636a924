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

// Only this version's own files are ever served from the cache, whatever else a script put in it.
const own = new Set(Object.keys(SITE.files).map(urlOf));

// A script of the site can write into the cache as well: the code the worker serves (the page,
// scripts, WebAssembly, styles) is checked against this version's hash the first time each start of
// the worker serves it, each file on its own so that no response waits for the others. A file that
// differs drops the cache, which is filled again from the network, and the network serves it.
const checked = /\.(html|js|wasm|css|webmanifest)$/;
const hashOf = new Map(Object.entries(SITE.files).map(([path, hash]) => [urlOf(path), hash]));
const sound = new Set();
let refilling = null;
let leaving = false;
async function fromCache(key) {
  if (leaving) return null;
  const response = await caches.match(key, { cacheName: SITE.cache });
  if (!response || sound.has(key) || !checked.test(new URL(key).pathname)) return response;
  const body = await response.arrayBuffer();
  if ((await sha256(body)) === hashOf.get(key)) {
    sound.add(key);
    return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
  }
  console.warn(`Teselas: the cached ${new URL(key).pathname} is not this version's; the cache is dropped`);
  if (!refilling && !leaving) {
    sound.clear();
    refilling = (async () => {
      await caches.delete(SITE.cache);
      await fill(await caches.open(SITE.cache));
      // The site went from the address meanwhile: what was filled goes with the rest.
      if (leaving) await caches.delete(SITE.cache);
    })()
      .catch(() => caches.delete(SITE.cache))
      .finally(() => (refilling = null));
  }
  return null;
}

// A site that no longer serves this worker has gone from the address: the worker leaves with its
// caches, so that whatever is served there next is not hidden behind this one.
async function leaveIfGone() {
  if (leaving) {
    // A page of the old site still open may have registered the worker again, which takes back
    // the unregistering. The pages are sent on only once: each would bring the worker here again.
    self.registration.unregister().catch(() => null);
    return;
  }
  if (self.navigator.onLine === false) return;
  let response;
  try {
    response = await fetch(urlOf('sw.js'), { cache: 'no-cache' });
  } catch {
    return; // offline: the site may well still be there
  }
  if (response.status !== 404 && response.status !== 410) return;
  leaving = true;
  // The caches go first: the unregistering can wait a long while behind the registration's other
  // jobs, and a worker started meanwhile knows nothing of this leave but would serve what is cached.
  for (const name of await caches.keys()) if (name.startsWith('teselas-')) await caches.delete(name);
  self.registration.unregister().catch(() => null);
  // Pages shown from the cache load again from the site now there, and then none is left to keep
  // the registration.
  for (const client of await self.clients.matchAll({ type: 'window' })) client.navigate(client.url).catch(() => null);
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
  if (request.mode === 'navigate') event.waitUntil(leaveIfGone());
  if (!own.has(key)) return;
  event.respondWith(
    (async () => {
      return (await fromCache(key).catch(() => null)) || fetch(request);
    })(),
  );
});
