// Every kind of screen: phones, a tablet, a laptop and a wide monitor, each showing the whole
// 80x25 screen with nothing to scroll sideways and nothing moving once drawn, and each playing
// the walkthrough to the signpost: on the touch screens by touch alone (DevTools' touch events
// on the page's touch keys, and the system keyboard's text for a name), elsewhere by keys.
import assert from 'node:assert/strict';

import {describe, golden, it, openGame, saveArtifact, screenText, settled, type, waitFor,
        waitForScreen}
    from './browser.mjs';
import {TO_SIGNPOST} from './walkthrough.mjs';

// `view`: the VGA screen, or the game as text where the screen would be too small to read.
const SCREENS = [
    {name: 'phone 320x640', width: 320, height: 640, touch: true, scale: 2, view: 'text'},
    {name: 'phone 360x640', width: 360, height: 640, touch: true, scale: 3, view: 'text'},
    {name: 'phone 390x844', width: 390, height: 844, touch: true, scale: 3, view: 'text'},
    {name: 'phone on its side 844x390', width: 844, height: 390, touch: true, scale: 3, view: 'vga'},
    {name: 'tablet 768x1024', width: 768, height: 1024, touch: true, scale: 2, view: 'vga'},
    {name: 'laptop 1280x800', width: 1280, height: 800, scale: 1, view: 'vga'},
    {name: 'monitor 1920x1080', width: 1920, height: 1080, scale: 1, view: 'vga'},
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

// The view shown (the screen, or the game as text) whole in the viewport, and nothing to
// scroll sideways.
async function fitsInView(page, {width, height}) {
    return page.evaluate(({width, height}) => {
        const view = document.documentElement.dataset.view;
        const box = document.getElementById(view === 'text' ? 'text-view' : 'canvas').getBoundingClientRect();
        return {
            view,
            whole: box.width > 0 && box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height,
            sideways: document.documentElement.scrollWidth > width,
        };
    }, {width, height});
}

describe('every screen', () => {
    for (const screen of SCREENS) {
        it(`${screen.name}: the whole screen, no sideways scrolling, played to the signpost`,
           {timeout: 60000}, async () => {
            const rig = await openGame({...screen, beforeLoad: recordShifts});
            try {
                const {page, cdp} = rig;
                assert.deepEqual(await fitsInView(page, screen), {view: screen.view, whole: true, sideways: false});
                await settled(page);
                assert.equal(await screenText(page), golden('title'));
                // No label cut off, the title's wide "any key" one included.
                assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('button')]
                    .filter((b) => b.checkVisibility() &&
                                   (b.scrollWidth > b.clientWidth + 1 || b.scrollHeight > b.clientHeight + 1))
                    .map((b) => b.textContent.trim())), []);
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
                assert.deepEqual(await fitsInView(page, screen), {view: screen.view, whole: true, sideways: false});
                assert.deepEqual(await page.evaluate(() => window.layoutShifts), []);
                saveArtifact(`signpost-${screen.width}x${screen.height}.png`, await page.screenshot());
                assert.deepEqual(rig.errors, []);
            } finally {
                await rig.close();
            }
        });
    }

    it('a tap on the screen ends a pause, and the break key is two taps away',
       {timeout: 45000}, async () => {
        const rig = await openGame({...SCREENS.find((s) => s.width === 390), fast: false});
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
            // A tap asks first; the question goes again by itself, and a second tap ends it.
            await tap(page, '#break');
            assert.equal(await page.evaluate(() => [document.getElementById('break').innerText, window.harkimus.running()])
                .then(([label, running]) => `${label} ${running}`), 'Lopeta peli? true');
            await tap(page, '#break');
            await waitFor('the end', () => page.evaluate(() => !window.harkimus.running()));
            assert.equal(await page.evaluate(() => document.getElementById('break').textContent), 'Break');
            assert.equal(await page.evaluate(() => document.getElementById('status').textContent), 'Peli on päättynyt.');
        } finally {
            await rig.close();
        }
    });

});

// What a reader of the game as text sees: the smallest text size of its lines, the prompt's
// line and whether it is in view (within the text's visible part and the viewport), how many
// lines of the scene are in view with it, sideways scrolling, and where the touch keys are.
function reading(page, {width, height}) {
    return page.evaluate(({width, height}) => {
        const view = document.getElementById('text-view');
        const box = view.getBoundingClientRect();
        const inView = (r) => r.top >= box.top - 1 && r.bottom <= box.bottom + 1 && r.bottom <= height && r.right <= width;
        const lines = [...view.querySelectorAll('div')];
        const lineHeight = parseFloat(getComputedStyle(view).lineHeight);
        const prompt = lines.findLast((line) => /\[[^\]]*\]\? *$/.test(line.textContent));
        return {
            smallest: Math.min(...lines.flatMap((line) => [...line.children])
                .map((span) => parseFloat(getComputedStyle(span).fontSize))),
            prompt: prompt?.textContent.trimEnd(),
            promptInView: prompt !== undefined && inView(prompt.getBoundingClientRect()),
            // Lines of text in view, and in all, a long row wrapped counting for each of its lines.
            linesInView: Math.round(lines.filter((line) => inView(line.getBoundingClientRect()))
                .reduce((sum, line) => sum + line.getBoundingClientRect().height, 0) / lineHeight),
            lines: Math.round(lines.reduce((sum, line) => sum + line.getBoundingClientRect().height, 0) / lineHeight),
            sideways: document.documentElement.scrollWidth > width,
            keysAtBottom: height - document.getElementById('touch').getBoundingClientRect().bottom,
        };
    }, {width, height});
}

describe('a phone held upright', () => {
    for (const screen of SCREENS.filter((s) => s.view === 'text' && s.width >= 360)) {
        it(`${screen.name}: the game as text to read at 14 px or more, a tap going on, the screen a tap away`,
           {timeout: 45000}, async () => {
            const rig = await openGame(screen);
            try {
                const {page} = rig;
                await settled(page);
                // The title and the credits wait for any key: a tap on the text goes on.
                for (const next of ['credits', 'briefing']) {
                    await tap(page, '#text-view');
                    await settled(page);
                    assert.equal(await screenText(page), golden(next));
                }
                for (const step of [null, 'A']) {
                    if (step) {
                        await tap(page, waitKey(step));
                        await tap(page, ENTER);
                        await settled(page);
                    }
                    const seen = await reading(page, screen);
                    assert.ok(seen.smallest >= 14, `text at ${seen.smallest} px`);
                    assert.match(seen.prompt, /^COMMAND \[A,.*X\]\?$/);
                    assert.ok(seen.promptInView, 'the prompt is in view');
                    // The whole scene where it fits, else its latest dozen lines and more.
                    assert.ok(seen.linesInView >= Math.min(seen.lines, 12),
                              `${seen.linesInView} of ${seen.lines} lines in view`);
                    assert.equal(seen.sideways, false);
                    assert.ok(seen.keysAtBottom >= 0 && seen.keysAtBottom <= 24,
                              `the touch keys ${seen.keysAtBottom} px above the bottom edge`);
                }
                // An on-screen keyboard that takes half the height leaves it upright and as text,
                // with the prompt in view above the keyboard.
                await page.setViewportSize({width: screen.width, height: Math.round(screen.height / 2)});
                // The page lays out again on the visual viewport's resize: wait for all of it.
                await waitFor('the layout to follow', async () => {
                    const now = await reading(page, {...screen, height: screen.height / 2});
                    return now.promptInView && now.keysAtBottom >= 0 && now.keysAtBottom <= 24;
                });
                assert.equal((await fitsInView(page, screen)).view, 'text');
                const squeezed = await reading(page, {...screen, height: screen.height / 2});
                assert.equal(squeezed.sideways, false);
                // Still the upright layout: the touch keys below the text, at the bottom edge.
                assert.ok(squeezed.keysAtBottom >= 0 && squeezed.keysAtBottom <= 24,
                          `the touch keys ${squeezed.keysAtBottom} px above the bottom edge`);
                await page.setViewportSize({width: screen.width, height: screen.height});

                // The VGA screen a tap away, the same game on it, and back.
                const before = await screenText(page);
                await tap(page, '#view');
                assert.deepEqual(await fitsInView(page, screen), {view: 'vga', whole: true, sideways: false});
                assert.equal(await screenText(page), before);
                await tap(page, '#view');
                assert.equal((await fitsInView(page, screen)).view, 'text');
                assert.equal((await reading(page, screen)).promptInView, true);
                saveArtifact(`text-view-${screen.width}x${screen.height}.png`, await page.screenshot());
                assert.deepEqual(rig.errors, []);
            } finally {
                await rig.close();
            }
        });
    }
});
