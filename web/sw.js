// The site's service worker: it keeps the files of the site, so that the game starts again
// without a network. The page tells it what it loaded (its own address and every file it
// fetched from the site), and it keeps those; so no list of the site's files is kept here, and
// the site's files may change without it. Each request goes to the network first, so that a
// new version is seen as soon as it is served, and what comes back is kept; without a network
// the kept copy answers.
//
// Events it uses, and where they are defined (Service Workers): install, activate, fetch and
// message; the Cache API (caches, Cache.add, Cache.put, Cache.match).
const CACHE = 'harkimus';

const ours = (url) => new URL(url, self.location.href).origin === self.location.origin;

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener('message', (event) => {
    const urls = event.data?.keep;
    if (!Array.isArray(urls)) return;
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        // One by one: a file that cannot be fetched now does not keep the others out.
        await Promise.all(urls.filter(ours).map((url) => cache.add(url).catch(() => {})));
        event.source?.postMessage({kept: urls.length});
    })());
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || !ours(request.url)) return;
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
