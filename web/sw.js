// The page's service worker. web/site.py writes sw.js as `self.moonbayBuild = {version, files}`
// (every file of one build with its SHA-256) followed by this.
//
// One build at a time: a worker precaches its own build, whole and checked, into a cache of its
// own, and serves the page from that cache only, so a page never gets files of two builds. A new
// build's worker installs in the background while the old one keeps serving; the browser
// switches to it once no page of the old build is open (the next start of the game), and it then
// removes the old build's cache.
'use strict';
const BUILD = self.moonbayBuild;
const PREFIX = 'moonbay-';
const CACHE = PREFIX + BUILD.version;
const SCOPE = new URL(self.registration.scope);
const INDEX = new URL('index.html', SCOPE).href;
// Names whose content changes from build to build: asked of the server, not the HTTP cache.
const FIXED = ['index.html', 'manifest.webmanifest'];

function Hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file is kept only when it is the one this build lists: a host that already serves a newer
// build fails the install, and the browser tries again with the newer worker.
async function Precache() {
  const cache = await caches.open(CACHE);
  await Promise.all(BUILD.files.map(async ([name, sha256]) => {
    const url = new URL(name, SCOPE).href;
    if (await cache.match(url)) return; // kept by an install that stopped half-way
    const response = await fetch(url, { cache: FIXED.includes(name) ? 'no-cache' : 'default', credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
    const bytes = await response.arrayBuffer();
    const digest = Hex(await crypto.subtle.digest('SHA-256', bytes));
    if (digest !== sha256) throw new Error(`${name} is not the file of build ${BUILD.version}: the host serves another build`);
    await cache.put(url, new Response(bytes, {
      headers: { 'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream', 'Content-Length': String(bytes.byteLength) },
    }));
  }));
}

self.addEventListener('install', (event) => event.waitUntil(Precache()));

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    // The first visit's page is this build already: offline from now on, not from its next load.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin) return;
  let key = url.origin + url.pathname;
  if (request.mode === 'navigate') {
    if (url.pathname !== SCOPE.pathname && key !== INDEX) return;
    key = INDEX;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key)).then((hit) => hit || fetch(request)));
});
