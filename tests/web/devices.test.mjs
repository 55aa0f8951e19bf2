// Every kind of screen: phones, a tablet, a laptop and a wide monitor, each showing the whole
// 80x25 screen with nothing to scroll sideways and nothing moving once drawn, and each playing
// the walkthrough to the signpost: on the touch screens by touch alone (DevTools' touch events
// on the page's touch keys, and the system keyboard's text for a name), elsewhere by keys.
import assert from 'node:assert/strict';
import {describe, it} from 'node:test';

import {golden, openGame, saveArtifact, screenText, settled, type, waitFor, waitForScreen}
    from './browser.mjs';
import {TO_SIGNPOST} from './walkthrough.mjs';

const SCREENS = [
    {name: 'phone 320x640', width: 320, height: 640, touch: true, scale: 2},
    {name: 'phone 390x844', width: 390, height: 844, touch: true, scale: 3},
    {name: 'phone on its side 844x390', width: 844, height: 390, touch: true, scale: 3},
    {name: 'tablet 768x1024', width: 768, height: 1024, touch: true, scale: 2},
    {name: 'laptop 1280x800', width: 1280, height: 800, scale: 1},
    {name: 'monitor 1920x1080', width: 1920, height: 1080, scale: 1},
];

// Every layout shift from the first paint on, whatever caused it.
function recordShifts(page) {
    return page.addInitScript(() => {
        window.layoutShifts = [];
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) window.layoutShifts.push(entry.value);
        }).observe({type: 'layout-shift', buffered: true});
    });
}

async function tap(page, selector) {
    const box = await page.locator(selector).boundingBox();
    assert.ok(box, `${selector} is shown`);
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The touch key of the current wait that shows `label`.
const waitKey = (label) => `#touch-wait button:text-is("${label}")`;
const ENTER = '#touch-fixed button[data-key="Enter"]';

// Plays one step of the walkthrough ("A\r", "Kalle\r") by touch.
async function touchStep(rig, step) {
    const {page, cdp} = rig;
    const text = step.replace(/\r$/, '');
    if (/^[A-Z]$/.test(text)) {
        await tap(page, waitKey(text));
    } else {
        // Free text: the wait's key brings up the system keyboard, which types without keys.
        await tap(page, '#touch-wait button');
        assert.equal(await page.evaluate(() => document.getElementById('keys').inputMode), 'text');
        await cdp.send('Input.insertText', {text});
    }
    await tap(page, ENTER);
}

async function fitsInView(page, {width, height}) {
    return page.evaluate(({width, height}) => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        return {
            whole: box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height,
            sideways: document.documentElement.scrollWidth > width,
        };
    }, {width, height});
}

describe('every screen', () => {
    for (const screen of SCREENS) {
        it(`${screen.name}: the whole screen, no sideways scrolling, played to the signpost`, async () => {
            const rig = await openGame({...screen, beforeLoad: recordShifts});
            try {
                const {page, cdp} = rig;
                assert.deepEqual(await fitsInView(page, screen), {whole: true, sideways: false});
                await settled(page);
                assert.equal(await screenText(page), golden('title'));
                if (screen.touch) {
                    // The title and the credits wait for any key; the briefing for a command.
                    for (const next of ['credits', 'briefing']) {
                        await tap(page, '#touch-wait button');
                        await settled(page);
                        assert.equal(await screenText(page), golden(next));
                    }
                    assert.equal(await page.evaluate(() => document.getElementById('keys').inputMode), 'none');
                    for (const step of [...TO_SIGNPOST, 'A\r']) {
                        await touchStep(rig, step);
                        await settled(page);
                    }
                } else {
                    await type(cdp, 'xy');
                    for (const step of [...TO_SIGNPOST, 'A\r']) {
                        await type(cdp, step);
                        await settled(page);
                    }
                }
                await waitForScreen(page, golden('signpost'));
                assert.deepEqual(await fitsInView(page, screen), {whole: true, sideways: false});
                assert.deepEqual(await page.evaluate(() => window.layoutShifts), []);
                saveArtifact(`signpost-${screen.width}x${screen.height}.png`, await page.screenshot());
                assert.deepEqual(rig.errors, []);
            } finally {
                await rig.close();
            }
        });
    }

    it('a tap on the screen ends a pause, and the break key is a tap away', async () => {
        const rig = await openGame({...SCREENS[1], fast: false});
        try {
            const {page} = rig;
            await waitFor('the banner', async () => (await screenText(page)).includes('VIRPAKKO'));
            assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#touch-wait button')]
                .map((b) => b.textContent)), ['Jatka']);
            // With the game's time held the pause would never run out by itself.
            await page.evaluate(() => {
                Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                document.dispatchEvent(new Event('visibilitychange'));
            });
            await tap(page, '#screen');
            await waitFor('the pause to end', async () => (await screenText(page)).includes('1998'));
            await tap(page, '#break');
            await waitFor('the end', () => page.evaluate(() => !window.harkimus.running()));
            assert.equal(await page.evaluate(() => document.getElementById('status').textContent), 'Peli on päättynyt.');
        } finally {
            await rig.close();
        }
    });
});
