// The site as an installed app: the browser finds it installable (its manifest and icons), and
// once it has been loaded the service worker has kept one version whole, icons included, so
// that a second load with the server gone plays the game, by any of the page's addresses. Where
// nothing can be kept (no room), the site plays from the network. A deploy is kept only once
// every file of it has come as it was built: one that fails, comes cut short or comes from the
// version before leaves the last whole version playing. A page keeps the version it was loaded
// from while a newer one takes over, and a kept version that does not start is dropped.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {describe, fastTime, golden, it, openGame, openSite, screenText, settled, SITE, type, waitFor}
    from './browser.mjs';

const checkout = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The versions kept, once the page's service worker controls it and is done with any update
// it tried (kept whole, or failed); null before.
function keptVersions(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (!navigator.serviceWorker.controller || registration?.installing || registration?.waiting) return null;
        return (await caches.keys()).filter((name) => name.startsWith('harkimus-')).sort();
    });
}

// Asks for an update and waits until the service worker is done with it, kept or failed (with
// no worker at all where none could be installed).
function updateSettled(page) {
    return page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        if (!registration) return;
        await registration.update().catch(() => {});
        const worker = registration.installing ?? registration.waiting;
        if (!worker) return;
        await new Promise((resolve) => {
            const done = () => ['activated', 'redundant'].includes(worker.state) && resolve();
            worker.addEventListener('statechange', done);
            done();
        });
    });
}

async function reloadToGame(page) {
    await page.reload();
    await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
}

describe('installed and offline', () => {
    it('is installable, keeps every file with the icons, and a second load without the network plays',
       {timeout: 90000}, async () => {
        // Real time while the service worker keeps the files (virtual time holds its work).
        const rig = await openGame({fast: false});
        try {
            const {page, cdp} = rig;
            // Installable: Chromium's own check, which needs the service worker to be running.
            await page.evaluate(() => navigator.serviceWorker.ready);
            const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
            assert.deepEqual(installabilityErrors, []);
            // Every file the page loaded to play, the page itself and the icons included.
            const [version] = await waitFor('one version kept', async () => (await keptVersions(page))?.length === 1 && keptVersions(page));
            const {missing, icons} = await page.evaluate(async (version) => {
                const kept = new Set((await (await caches.open(version)).keys()).map((r) => r.url));
                const loaded = [new URL('index.html', location.href).href,
                                ...performance.getEntriesByType('resource').map((r) => r.name)];
                return {missing: loaded.filter((url) => !kept.has(url)),
                        icons: [...kept].filter((url) => url.endsWith('.png')).length};
            }, version);
            assert.deepEqual(missing, []);
            assert.equal(icons, 3);

            // The network's page hints at vga.js; the worker's leaves it to page.js's import,
            // for it keeps it at hand (sw.js).
            assert.equal(await page.locator('link[rel=modulepreload]').count(), 1);

            await rig.stopServer();
            // Every address of the page opens offline, each in a tab of its own, the query the
            // page's to read (real time: virtual time in one tab holds the worker up for others).
            for (const [address, language] of [['?lang=en', 'en'], ['index.html?lang=en', 'en'],
                                                ['index.html', 'fi'], ['?lang=fi&x=1', 'fi']]) {
                const tab = await rig.context.newPage();
                await tab.goto(rig.url + address);
                await tab.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
                assert.deepEqual(await tab.evaluate(() => window.harkimus.arguments()), ['--lang', language], address);
                assert.equal(await tab.locator('link[rel=modulepreload]').count(), 0, address);
                await tab.close();
            }
            // A worker started afresh (the browser stops idle ones) reads the page it keeps in
            // memory from its cache again.
            const running = new Map();  // version id -> its running status
            cdp.on('ServiceWorker.workerVersionUpdated', ({versions}) => {
                for (const version of versions) running.set(version.versionId, version.runningStatus);
            });
            await cdp.send('ServiceWorker.enable');
            await cdp.send('ServiceWorker.stopAllWorkers');
            await waitFor('the worker stopped', () => running.size > 0 &&
                [...running.values()].every((status) => status === 'stopped'));
            await reloadToGame(page);
            assert.equal(await page.evaluate(() => performance.getEntriesByType('navigation')[0].workerStart > 0), true);
            await fastTime(rig);
            await type(cdp, 'xy');
            await settled(page);
            assert.equal(await screenText(page), golden('briefing'));
            assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
            await assert.rejects(fetch(rig.url));  // the server is gone indeed
        } finally {
            await rig.close();
        }
    });

    it('plays on a second visit with no room to keep anything', {timeout: 45000}, async () => {
        const rig = await openSite();
        try {
            const {page, cdp} = rig;
            await cdp.send('Storage.overrideQuotaForOrigin', {origin: new URL(rig.url).origin, quotaSize: 4096});
            await page.goto(rig.url);
            await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
            // The worker's install, which cannot keep the files.
            await page.evaluate(() => navigator.serviceWorker.register('sw.js')).catch(() => {});
            await updateSettled(page);
            await reloadToGame(page);
            await fastTime(rig);
            await type(cdp, 'xy');
            await settled(page);
            assert.equal(await screenText(page), golden('briefing'));
            assert.deepEqual(rig.errors, []);
        } finally {
            await rig.close();
        }
    });
});

// A second version of the site: every kind of file told apart from the first (the page's
// version line, a line of page.js and of words.js, a custom section in the WebAssembly),
// sealed as the build seals one.
function deploySecond(site) {
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<p id="version">harkimus ', '<p id="version">harkimus second '));
    fs.appendFileSync(path.join(site, 'page.js'), "\nwindow.deployed = 'second';\n");
    fs.appendFileSync(path.join(site, 'words.js'), "\nexport const DEPLOYED = 'second';\n");
    const name = Buffer.from('deploy');
    fs.appendFileSync(path.join(site, 'harkimus.wasm'), Buffer.from([0, name.length + 2, name.length, ...name, 0x32]));
    const files = Object.keys(JSON.parse(/const FILES = (\{[^}]*\});/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]));
    execFileSync(process.execPath, [path.join(checkout, 'web/tools/seal.mjs'), site,
                                    path.join(checkout, 'web/sw.js'), ...files]);
}

// Which version each part of the running page came from: the page, page.js, and the words and
// the WebAssembly the page's worker answers with.
function partsOf(page) {
    return page.evaluate(async () => ({
        page: document.getElementById('version').textContent.includes('second') ? 'second' : 'first',
        script: window.deployed ?? 'first',
        words: (await (await fetch('words.js')).text()).includes('DEPLOYED') ? 'second' : 'first',
        wasm: new Uint8Array(await (await fetch('harkimus.wasm')).arrayBuffer()).at(-1) === 0x32 ? 'second' : 'first',
        running: window.harkimus.running(),
    }));
}

const FIRST = {page: 'first', script: 'first', words: 'first', wasm: 'first', running: true};
const SECOND = {page: 'second', script: 'second', words: 'second', wasm: 'second', running: true};

// A copy of the built site to deploy to, served with `answer(request, response, site)` asked
// first (serve.mjs's before); removed by close().
async function openCopy(answer) {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'harkimus-site-'));
    fs.cpSync(SITE, site, {recursive: true});
    const rig = await openSite({site, before: (request, response) => answer.current(request, response)});
    const close = rig.close;
    rig.close = async () => {
        await close();
        fs.rmSync(site, {recursive: true, force: true});
    };
    rig.site = site;
    return rig;
}

async function firstKept(page, url) {
    await page.goto(url);
    await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
    const [version] = await waitFor('the first version kept', async () => (await keptVersions(page))?.length === 1 && keptVersions(page));
    return version;
}

const served = (response, status, type, body) => {
    response.writeHead(status, {'content-type': type, 'cache-control': 'no-cache'}).end(body);
    return true;
};

describe('a deploy', () => {
    // What a server (or a cache on the way) gets wrong during the deploy: each answer is given in
    // place of the new version's file.
    const FAULTS = [
        {fault: 'one file failing', file: 'harkimus.wasm', answer: (response) => served(response, 503, 'text/plain', '')},
        {fault: 'one file cut short, answered 200', file: 'harkimus.wasm',
         answer: (response, site) => served(response, 200, 'application/wasm',
                                            fs.readFileSync(path.join(site, 'harkimus.wasm')).subarray(0, 60000))},
        {fault: 'one file left from the version before, answered 200', file: 'words.js',
         answer: (response, site, first) => served(response, 200, 'text/javascript; charset=utf-8', first)},
    ];
    for (const {fault, file, answer} of FAULTS) {
        it(`with ${fault} is never kept nor mixed, and is taken once it comes whole`,
           {timeout: 120000}, async () => {
            let broken = false, first = null;
            const hook = {current: (request, response) =>
                broken && new URL(request.url, 'http://x').pathname === `/${file}` && answer(response, rig.site, first)};
            const rig = await openCopy(hook);
            try {
                const {page} = rig;
                const firstVersion = await firstKept(page, rig.url);
                first = fs.readFileSync(path.join(rig.site, file));

                deploySecond(rig.site);
                broken = true;
                for (let load = 0; load < 2; load++) {
                    await reloadToGame(page);
                    assert.deepEqual(await partsOf(page), FIRST, `load ${load} with ${fault}`);
                    await updateSettled(page);
                }
                assert.deepEqual(await keptVersions(page), [firstVersion]);

                broken = false;
                // This load still starts from the first version, whatever the update does meanwhile.
                await reloadToGame(page);
                const during = await partsOf(page);
                assert.ok([JSON.stringify(FIRST), JSON.stringify(SECOND)].includes(JSON.stringify(during)),
                          `one version: ${JSON.stringify(during)}`);
                await updateSettled(page);
                await waitFor('the second version kept',
                              async () => (await keptVersions(page))?.some((name) => name !== firstVersion));
                await reloadToGame(page);
                assert.deepEqual(await partsOf(page), SECOND);
                assert.deepEqual(rig.errors, []);
            } finally {
                await rig.close();
            }
        });
    }

    // The open page came from the network (the visit that kept the first version), or from
    // the version kept.
    for (const {from, reload} of [{from: 'the network', reload: false}, {from: 'the version kept', reload: true}]) {
        it(`leaves an open page from ${from} its own version, which goes once that page is closed`,
           {timeout: 120000}, async () => {
            const rig = await openCopy({current: () => false});
            try {
                const {page, context} = rig;
                const firstVersion = await firstKept(page, rig.url);
                if (reload) await reloadToGame(page);
                deploySecond(rig.site);
                // Another tab loads the site: the second version is kept and takes over, and
                // that tab is the second's from its next load on.
                const other = await context.newPage();
                await other.goto(rig.url);
                await updateSettled(other);
                const [secondVersion] = await waitFor('the second version kept', async () => {
                    const newer = (await keptVersions(other))?.filter((name) => name !== firstVersion);
                    return newer?.length > 0 && newer;
                });
                await reloadToGame(other);
                assert.deepEqual(await partsOf(other), SECOND);
                assert.deepEqual((await keptVersions(other)).sort(), [firstVersion, secondVersion].sort());

                // The first tab, offline, still gets its files from its own version.
                await rig.stopServer();
                assert.deepEqual(await partsOf(page), FIRST);

                await page.close();
                await other.reload();  // the worker looks again at which pages are open
                await waitFor('the first version dropped', async () =>
                    JSON.stringify(await keptVersions(other)) === JSON.stringify([secondVersion]));
            } finally {
                await rig.close();
            }
        });
    }
});

describe('a kept version that does not start', () => {
    it('is dropped, and the page loads again from the network and keeps it anew',
       {timeout: 90000}, async () => {
        const rig = await openSite();
        try {
            const {page} = rig;
            const version = await firstKept(page, rig.url);
            // The kept WebAssembly cut short, as storage that failed would leave it.
            const whole = fs.statSync(path.join(SITE, 'harkimus.wasm')).size;
            await page.evaluate(async (version) => {
                const cache = await caches.open(version);
                const bytes = await (await cache.match('harkimus.wasm')).arrayBuffer();
                await cache.put('harkimus.wasm', new Response(bytes.slice(0, 1000),
                                                              {headers: {'content-type': 'application/wasm'}}));
            }, version);
            const said = [];
            page.on('console', (message) => said.push(`${message.type()}: ${message.text()}`));
            await page.reload();
            await waitFor('the game to run from the network',
                          () => page.evaluate(() => window.harkimus?.running()).catch(() => false))
                .catch((error) => {
                    throw new Error(`${error.message}; the page said:\n${said.join('\n')}`);
                });
            await waitFor('the version kept anew, whole', async () =>
                JSON.stringify(await keptVersions(page)) === JSON.stringify([version]) &&
                await page.evaluate(async (version) =>
                    (await (await (await caches.open(version)).match('harkimus.wasm')).arrayBuffer()).byteLength,
                version) === whole);

            // What is kept now plays offline.
            await rig.stopServer();
            await reloadToGame(page);
            await fastTime(rig);
            await settled(page);
            assert.equal(await screenText(page), golden('title'));
        } finally {
            await rig.close();
        }
    });
});

describe('the language remembered', () => {
    it('comes written into the page the worker answers, its head reading no storage; the storage still decides',
       {timeout: 60000}, async () => {
        const rig = await openSite();
        try {
            const {page, context, url} = rig;
            // Each read of the language remembered, and whether the first words were painted
            // before it.
            await context.addInitScript(() => {
                window.languageReads = [];
                const getItem = Storage.prototype.getItem;
                Storage.prototype.getItem = function (key) {
                    if (key === 'harkimus.lang')
                        window.languageReads.push(performance.getEntriesByName('harkimus-first-words').length > 0);
                    return getItem.call(this, key);
                };
            });
            const told = () => page.evaluate(async () =>
                (await (await caches.open('harkimus:language')).match('__language'))?.text() ?? null);
            await page.goto(url);
            await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
            await waitFor('the worker in control and told', async () =>
                await page.evaluate(() => navigator.serviceWorker.controller !== null) && await told() === '');
            // English chosen (asked first, as a game runs).
            await page.click('#language');
            await page.click('#language');
            await waitFor('English remembered and told', async () => await told() === 'en');

            const visit = async (before) => {
                const tab = await context.newPage();
                if (before) await tab.addInitScript(before);
                await tab.goto(url);
                await tab.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
                const seen = await tab.evaluate(() => ({
                    given: document.documentElement.dataset.remembered,
                    language: window.harkimus.arguments()[1],
                    readBeforeWords: window.languageReads.filter((after) => !after).length,
                }));
                await tab.close();
                return seen;
            };
            assert.deepEqual(await visit(), {given: 'en', language: 'en', readBeforeWords: 0});
            // Changed where the worker was not told (a page of an older version): the storage's
            // wins, and the worker learns it. (Written from the tab itself: another tab's write
            // reaches it only some time later.)
            assert.deepEqual(await visit(() => localStorage.setItem('harkimus.lang', 'fi')),
                             {given: 'en', language: 'fi', readBeforeWords: 0});
            await waitFor('Finnish told', async () => await told() === 'fi');
            // What is not a language code is not written into the page.
            await page.evaluate(() => navigator.serviceWorker.controller.postMessage({language: '"><b x="'}));
            assert.deepEqual(await visit(), {given: 'fi', language: 'fi', readBeforeWords: 0});
            assert.deepEqual(rig.errors, []);
        } finally {
            await rig.close();
        }
    });
});
