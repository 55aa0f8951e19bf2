// The site as an installed app: the browser finds it installable (its manifest and icons), and
// once it has been loaded the service worker has kept one version whole, icons included, so
// that a second load with the server gone plays the game. Where nothing can be kept (no room),
// the site plays from the network; a deploy whose files do not all arrive is never mixed with
// the version before.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {describe, it} from 'node:test';

import {fastTime, golden, openGame, openSite, screenText, settled, SITE, type, waitFor}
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
       async () => {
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

            await rig.stopServer();
            await reloadToGame(page);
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

    it('plays on a second visit with no room to keep anything', async () => {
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
// version line, a line of page.js, a custom section in the WebAssembly), sealed as the build
// seals one.
function deploySecond(site) {
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<p id="version">harkimus ', '<p id="version">harkimus second '));
    fs.appendFileSync(path.join(site, 'page.js'), "\nwindow.deployed = 'second';\n");
    const name = Buffer.from('deploy');
    fs.appendFileSync(path.join(site, 'harkimus.wasm'), Buffer.from([0, name.length + 2, name.length, ...name, 0x32]));
    const files = JSON.parse(/const FILES = (\[.*\]);/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]);
    execFileSync(process.execPath, [path.join(checkout, 'web/tools/seal.mjs'), site,
                                    path.join(checkout, 'web/sw.js'), ...files]);
}

// Which version each part of the running page came from: the page, page.js, and the
// WebAssembly the page's worker answers with.
function partsOf(page) {
    return page.evaluate(async () => ({
        page: document.getElementById('version').textContent.includes('second') ? 'second' : 'first',
        script: window.deployed ?? 'first',
        wasm: new Uint8Array(await (await fetch('harkimus.wasm')).arrayBuffer()).at(-1) === 0x32 ? 'second' : 'first',
        running: window.harkimus.running(),
    }));
}

describe('a deploy', () => {
    it('with one file failing never runs a mix, and is taken once it comes whole', async () => {
        const site = fs.mkdtempSync(path.join(os.tmpdir(), 'harkimus-site-'));
        fs.cpSync(SITE, site, {recursive: true});
        let failing = false;
        const rig = await openSite({
            site,
            before(request, response) {
                if (!failing || !request.url.startsWith('/harkimus.wasm')) return false;
                response.writeHead(503).end();
                return true;
            },
        });
        const first = {page: 'first', script: 'first', wasm: 'first', running: true};
        const second = {page: 'second', script: 'second', wasm: 'second', running: true};
        try {
            const {page} = rig;
            await page.goto(rig.url);
            await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
            const [firstVersion] = await waitFor('the first version kept', async () => (await keptVersions(page))?.length === 1 && keptVersions(page));

            deploySecond(site);
            failing = true;
            for (let load = 0; load < 2; load++) {
                await reloadToGame(page);
                assert.deepEqual(await partsOf(page), first, `load ${load} with the wasm failing`);
                await updateSettled(page);
            }
            assert.deepEqual(await keptVersions(page), [firstVersion]);

            failing = false;
            // This load still starts from the first version, whatever the update does meanwhile.
            await reloadToGame(page);
            const during = await partsOf(page);
            assert.ok([JSON.stringify(first), JSON.stringify(second)].includes(JSON.stringify(during)),
                      `one version: ${JSON.stringify(during)}`);
            await updateSettled(page);
            await waitFor('the second version kept',
                          async () => (await keptVersions(page))?.some((name) => name !== firstVersion));
            await reloadToGame(page);
            assert.deepEqual(await partsOf(page), second);
            assert.deepEqual(rig.errors, []);
        } finally {
            await rig.close();
            fs.rmSync(site, {recursive: true, force: true});
        }
    });
});
