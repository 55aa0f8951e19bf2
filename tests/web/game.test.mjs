// Whole games in the browser, compared with the golden screens of the in-process tests: the
// walkthrough to the signpost and to the exit credits, step by step and all typed ahead; the end
// by the break key with the picture kept; playing again.
import assert from 'node:assert/strict';

import {after, before, CTRL, describe, golden, it, openGame, press, saveArtifact, screenText,
        settled, type, waitFor, waitForScreen}
    from './browser.mjs';
import {TO_SIGNPOST} from './walkthrough.mjs';

async function ended(page) {
    return page.evaluate(() => ({
        running: window.harkimus.running(),
        status: document.getElementById('status').textContent,
        again: !document.getElementById('again').hidden,
        cursor: window.harkimus.screen.cursor.visible,
    }));
}

describe('a whole game in the browser', () => {
    let rig;
    before(async () => {
        rig = await openGame();
    }, {timeout: 45000});
    after(async () => {
        await rig?.close();
    });

    it('walks step by step from the title to the signpost', {timeout: 60000}, async () => {
        const {page, cdp} = rig;
        await settled(page);
        assert.equal(await screenText(page), golden('title'));
        await type(cdp, 'x');
        await settled(page);
        assert.equal(await screenText(page), golden('credits'));
        await type(cdp, 'y');
        await settled(page);
        assert.equal(await screenText(page), golden('briefing'));
        for (const step of TO_SIGNPOST) {
            await type(cdp, step);
            await settled(page);
        }
        await type(cdp, 'A\r');
        await waitForScreen(page, golden('signpost'));
        assert.deepEqual(await ended(page), {
            running: false, status: 'Peli on päättynyt.', again: true, cursor: false,
        });
        saveArtifact('signpost.png', await page.screenshot());
        assert.deepEqual(rig.errors, []);
    });

    it('plays again and quits through the exit credits, which wait for a key',
       {timeout: 45000}, async () => {
        const {page, cdp} = rig;
        await page.click('#again');
        await settled(page);
        assert.equal(await screenText(page), golden('title'));
        await type(cdp, 'xyA\rX\r');
        await settled(page);
        assert.equal(await screenText(page), golden('credits'));
        assert.equal((await ended(page)).running, true);
        await type(cdp, ' ');
        await waitFor('the end', async () => !(await ended(page)).running);
        assert.equal(await screenText(page), golden('credits'));
        assert.equal((await ended(page)).cursor, false);
    });
});

describe('typing ahead', () => {
    it('takes every key typed during the title in turn, to the signpost',
       {timeout: 60000}, async () => {
        const rig = await openGame();
        try {
            // All of it at once, while the title's first pause runs.
            await type(rig.cdp, ['x', 'y', ...TO_SIGNPOST, 'A\r'].join(''));
            await waitForScreen(rig.page, golden('signpost'));
        } finally {
            await rig.close();
        }
    });
});

describe('the break key', () => {
    it('Ctrl+Pause ends the game at once and leaves its last picture',
       {timeout: 45000}, async () => {
        const rig = await openGame();
        try {
            const {page, cdp} = rig;
            await type(cdp, 'xy');
            await settled(page);
            assert.equal(await screenText(page), golden('briefing'));
            await press(cdp, 'Pause', {modifiers: CTRL});
            await waitFor('the end', async () => !(await ended(page)).running);
            assert.equal(await screenText(page), golden('briefing'));
            assert.deepEqual(await ended(page), {
                running: false, status: 'Peli on päättynyt.', again: true, cursor: false,
            });
        } finally {
            await rig.close();
        }
    });

    it('the page\'s break button does the same in a pause', {timeout: 45000}, async () => {
        const rig = await openGame({fast: false});
        try {
            const {page} = rig;
            await waitFor('the banner', async () => (await screenText(page)).includes('VIRPAKKO'));
            await page.click('#break');
            await page.click('#break');  // it asks first
            await waitFor('the end', async () => !(await ended(page)).running);
            assert.match(await screenText(page), /^\n{9} +VIRPAKKOSTUDIOTEHDAS/);
            assert.doesNotMatch(await screenText(page), /Harkimus/);
        } finally {
            await rig.close();
        }
    });
});
