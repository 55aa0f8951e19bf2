// The site as an installed app: the browser finds it installable (its manifest and icons), and
// once it has been loaded the service worker has kept every file, so that a second load with
// the server gone plays the game.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {fastTime, golden, openGame, screenText, settled, type, waitFor} from './browser.mjs';

describe('installed and offline', () => {
    it('is installable, and a second load without the network plays', async () => {
        // Real time while the service worker keeps the files (virtual time holds its work).
        const rig = await openGame({fast: false});
        try {
            const {page, cdp} = rig;
            // Installable: Chromium's own check, which needs the service worker to be running.
            await page.evaluate(() => navigator.serviceWorker.ready);
            const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
            assert.deepEqual(installabilityErrors, []);
            // Every file the page loaded to play, the page itself included (the icons, which the
            // browser fetches for itself at any time, are not needed to play).
            await waitFor('every file to be kept', () => page.evaluate(async () => {
                const kept = new Set((await (await caches.open('harkimus')).keys()).map((r) => r.url));
                const loaded = [location.href, ...performance.getEntriesByType('resource').map((r) => r.name)]
                    .filter((url) => !url.endsWith('.png'));
                return navigator.serviceWorker.controller !== null && loaded.every((url) => kept.has(url)) &&
                       [...kept].some((url) => url.endsWith('.wasm'));
            }));

            await rig.stopServer();
            await page.reload();
            await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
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
});
