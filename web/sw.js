// The site's service worker: it keeps every file of the site, so that the game starts again
// without a network. Each request goes to the network first, so a new version is seen as soon
// as it is served, and what comes back is kept; without a network the kept copy answers.
//
// Events it uses, and where they are defined (Service Workers): install, activate, fetch; the
// Cache API (caches, Cache.addAll, Cache.put, Cache.match).
const CACHE = 'harkimus';
const SITE = ['./', 'index.html', 'harkimus.css', 'page.js', 'vga.js', 'harkimus.js', 'harkimus.wasm',
              'vga8x16.bin', 'manifest.webmanifest', 'icon-48.png', 'icon-192.png', 'icon-512.png',
              'fonts.txt'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        try {
            const response = await fetch(request);
            if (response.ok) await cache.put(request, response.clone());
            return response;
        } catch (error) {
            const kept = await cache.match(request, {ignoreSearch: true, ignoreVary: true});
            if (kept) return kept;
            throw error;
        }
    })());
});
