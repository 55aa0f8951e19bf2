// The site's service worker: it keeps one version of the site whole, so that the game starts
// again without a network, and never from files of two versions (a new harkimus.js with an old
// harkimus.wasm does not link).
//
// The build (web/tools/seal.mjs) writes the version's name and its files in below, each with the
// SHA-256 of its content. Installing fetches every file from the server into a cache of that
// version's own, and the browser checks each against its hash (Subresource Integrity): one that
// does not come as it was built (a server error, a dropped connection, a file cut short or left
// from another version by a cache on the way, no room to keep it) fails the install, and the
// version kept before goes on being used. Once the set is complete the new version takes over,
// and the caches of older ones go, but for one that an open page was loaded from. A page whose
// version does not start all the same says so, and that version is dropped (see message).
//
// A page is answered from one version: its navigation from the newest complete one, and every
// file it then asks for from the same (a page being loaded while a new version takes over
// keeps its own). What no kept version holds goes to the network, as it would without this
// worker; so with no room to keep anything the site simply plays from the network.
//
// The language the player chose, which the page keeps in localStorage, the page also tells the
// worker (message): the page it answers has it written in (data-remembered on <html>), so that
// the page's head does not wait on the browser's storage before it paints the first words.
//
// The page itself this worker reads from its version's cache once, when it starts and when it
// takes over, and answers from memory after that: a reload is not held up by reading the cache
// (some 2 ms, as long as the rest of the answer). The page it answers asks for vga.js only with
// the rest of page.js's modules: from here it comes at once when asked, and fetched ahead (the
// page's modulepreload, for the network's sake) it is compiled before the first words.
//
// Events it uses, and where they are defined (Service Workers): install, activate and fetch,
// message (from the page, with a port for the answer), clients.claim, clients.matchAll,
// registration.unregister; the Cache API (caches, Cache.put, Cache.match); fetch's integrity,
// Response and Headers (Fetch, Subresource Integrity).
const VERSION = '@VERSION@';
// Each file, relative to the worker, and its content's hash as Subresource Integrity writes it.
const FILES = {'@FILES@': '@INTEGRITY@'};

const PREFIX = 'harkimus-';
const CACHE = PREFIX + VERSION;
// Which version each page was answered from: in memory, and kept in a cache of its own for a
// worker started later (a failure to keep it costs nothing but that).
const PAGES = 'harkimus:pages';
const pageVersions = new Map();
// The language remembered ('' for none), as the page last told it; kept in a cache of its own
// for a worker started later.
const LANGUAGE = 'harkimus:language';
const languageEntry = () => new URL('__language', scope()).href;
let rememberedLanguage;

const scope = () => self.registration.scope;
const pageEntry = (clientId) => new URL(`__page/${encodeURIComponent(clientId)}`, scope()).href;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        try {
            // Every file fetched before any is kept, each checked with the server, and its whole
            // body against its hash before the response is given.
            const responses = await Promise.all(Object.entries(FILES).map(async ([file, integrity]) => {
                const response = await fetch(new URL(file, scope()), {cache: 'no-cache', integrity})
                    .catch((error) => {
                        throw new Error(`${file}: not this version's, or did not come (${error.message})`);
                    });
                if (!response.ok) throw new Error(`${file}: ${response.status}`);
                return [file, response];
            }));
            for (const [file, response] of responses) await cache.put(new URL(file, scope()), response);
        } catch (error) {
            await drop(CACHE);
            throw error;  // the install fails: the version kept before stays in use
        }
        await self.skipWaiting();
    })());
});

// Older versions go, but for any an open page was loaded from (they go once it is closed).
async function prune() {
    const open = new Set((await self.clients.matchAll({includeUncontrolled: true})).map((c) => c.id));
    const inUse = new Set([CACHE, ...[...pageVersions].filter(([id]) => open.has(id)).map(([, v]) => v)]);
    const pages = await caches.open(PAGES).catch(() => null);
    for (const request of (await pages?.keys()) ?? []) {
        const id = decodeURIComponent(new URL(request.url).pathname.replace(/.*\/__page\//, ''));
        if (open.has(id)) inUse.add(await (await pages.match(request)).text());
        else await pages.delete(request);
    }
    for (const [id] of pageVersions) if (!open.has(id)) pageVersions.delete(id);
    for (const name of await caches.keys()) {
        if ((name.startsWith(PREFIX) || name === 'harkimus') && !inUse.has(name)) await drop(name);
    }
}

// A page this worker now controls that no version answered came from the network, which has
// just given this version: it is this version's.
self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        pageKept();
        await self.clients.claim();
        for (const client of await self.clients.matchAll()) {
            if (!(await versionOf(client.id))) await remember(client.id, CACHE);
        }
        await prune();
    })());
});

// The caches of kept versions, each opened once (a page's every request looks in one), and
// forgotten as it is dropped.
const handles = new Map();

async function drop(name) {
    handles.delete(name);
    if (name === CACHE) keptPage = null;
    return caches.delete(name);
}

// What the cache NAME holds for REQUEST, or nothing (no such cache).
async function keptIn(name, request, options) {
    if (!handles.has(name)) {
        if (!(await caches.has(name))) return null;
        handles.set(name, caches.open(name));
    }
    return (await handles.get(name)).match(request, options);
}

async function versionOf(clientId) {
    if (!clientId) return null;
    if (pageVersions.has(clientId)) return pageVersions.get(clientId);
    try {
        const kept = await (await caches.open(PAGES)).match(pageEntry(clientId));
        return kept ? await kept.text() : null;
    } catch {
        return null;
    }
}

// Once the page CLIENTID is listed as open, as prune sees pages (or has not been in ten
// seconds: its navigation failed). clients.get can find a page before clients.matchAll does.
async function opened(clientId) {
    const listed = async () => (await self.clients.matchAll({includeUncontrolled: true})).some((c) => c.id === clientId);
    for (let tries = 0; tries < 200 && !(await listed()); tries++)
        await new Promise((resolve) => setTimeout(resolve, 50));
}

async function remember(clientId, version) {
    pageVersions.set(clientId, version);
    try {
        await (await caches.open(PAGES)).put(pageEntry(clientId), new Response(version));
    } catch {
        // no room: this worker still knows
    }
}

// A page that did not start from the version it was answered from (its game does not compile,
// say) says 'failed to start': that version is dropped, so that the page's next load comes from
// the version before or from the network. Where it was this worker's own, the worker goes too,
// and the page's next load installs the version anew, every file checked again. The answer,
// 'dropped' or 'kept nothing', tells the page whether loading again can do better.
self.addEventListener('message', (event) => {
    const told = event.data?.language;
    if (typeof told === 'string' && /^[a-z]{0,8}$/.test(told)) {
        event.waitUntil(rememberLanguage(told));
        return;
    }
    if (event.data !== 'failed to start' || !event.source) return;
    event.waitUntil((async () => {
        const version = await versionOf(event.source.id);
        const dropped = version !== null && await drop(version);
        if (version === CACHE) await self.registration.unregister();
        event.ports[0]?.postMessage(dropped ? 'dropped' : 'kept nothing');
    })());
});

async function rememberLanguage(language) {
    rememberedLanguage = language;
    try {
        await (await caches.open(LANGUAGE)).put(languageEntry(), new Response(language));
    } catch {
        // no room: the page reads it from its storage, as before it had told
    }
}

async function keptLanguage() {
    if (rememberedLanguage === undefined) {
        try {
            const kept = await (await caches.open(LANGUAGE)).match(languageEntry());
            if (kept) rememberedLanguage ??= await kept.text();
        } catch {
            // not known: the page reads its storage
        }
    }
    return rememberedLanguage;
}

// This version's page as it was checked when kept (without its modulepreload): its text and
// what to answer it with, or null while this version keeps none (before it is installed, or
// once it is dropped).
let keptPage = null;
const PAGE = 'index.html';

function pageKept() {
    keptPage ??= (async () => {
        const kept = await keptIn(CACHE, new URL(PAGE, scope()));
        if (!kept) return null;
        const headers = new Headers(kept.headers);
        headers.delete('content-length');
        headers.delete('content-encoding');
        const text = (await kept.text()).replace(/<link rel="modulepreload"[^>]*>\n?/g, '');
        return {text, init: {status: kept.status, statusText: kept.statusText, headers}};
    })().catch(() => null);
    const reading = keptPage;
    reading.then((page) => {
        if (!page && keptPage === reading) keptPage = null;  // to be read again once there is one
    });
    return reading;
}
pageKept();

// The kept page with the language remembered written in, where the worker knows it; null
// where this version keeps no page.
async function pageWithLanguage() {
    const [page, language] = await Promise.all([pageKept(), keptLanguage()]);
    if (!page) return null;
    const text = language === undefined ? page.text : page.text.replace('<html ', `<html data-remembered="${language}" `);
    return new Response(text, page.init);
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    if (request.mode === 'navigate') {
        // The page by any of its addresses (?lang=en included), or a file of the site opened
        // as a page (the font's licence).
        const url = new URL(request.url);
        const page = url.pathname === new URL(scope()).pathname ? new URL(PAGE, scope()) : url;
        const isPage = page.pathname === new URL(PAGE, scope()).pathname;
        event.respondWith((async () => {
            const kept = isPage ? await pageWithLanguage() : await keptIn(CACHE, page, {ignoreSearch: true});
            if (!kept) return fetch(request);
            // Older versions are looked at once this page is open: clients.matchAll lists a
            // page only from then on, and would have it pruned before it was. (remember knows
            // the page at once, for the files it asks for next.)
            const id = event.resultingClientId;
            if (id) event.waitUntil(remember(id, CACHE).then(() => opened(id)).then(prune));
            return kept;
        })());
        return;
    }
    event.respondWith((async () => {
        const version = (await versionOf(event.clientId)) ?? CACHE;
        const kept = await keptIn(version, request, {ignoreSearch: true, ignoreVary: true});
        return kept || fetch(request);
    })());
});
