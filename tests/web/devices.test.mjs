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

// The option of the menu being asked, with its words: a button in the text, or a touch key.
async function optionTap(page, letter, hit = tap) {
    const inText = page.locator(`#text-view ol:not(.spent) button[data-letter="${letter}"]`);
    if (await page.evaluate(() => document.documentElement.dataset.view === 'text')) {
        // A player scrolls the option into view first, as a finger would.
        await inText.last().scrollIntoViewIfNeeded();
        return hit(page, `#text-view ol:not(.spent) button[data-letter="${letter}"] >> nth=-1`);
    }
    return hit(page, `#touch-wait button.option[data-letter="${letter}"]`);
}

// A click where there is no touch screen, at the top left of the text view (where the sign of
// more below is not).
const click = (page, selector) => page.click(selector, selector === '#text-view' ? {position: {x: 8, y: 8}} : {});

// Plays one step of the walkthrough ("A\r", "Kalle\r") by touch; returns the taps it took.
async function touchStep(rig, step) {
    const {page, cdp} = rig;
    const text = step.replace(/\r$/, '');
    if (/^[A-Z]$/.test(text)) {
        // One tap on the option's words: its letter and Enter.
        await optionTap(page, text);
        return 1;
    }
    // Free text: the wait's key brings up the system keyboard, which types without keys.
    await tap(page, '#touch-wait button');
    assert.equal(await page.evaluate(() => document.getElementById('keys').inputMode), 'text');
    await cdp.send('Input.insertText', {text});
    await tap(page, ENTER);
    return 2 + [...text].length;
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
                    let taps = 0;
                    const steps = [...TO_SIGNPOST, 'A\r'];
                    for (const step of steps) {
                        taps += await touchStep(rig, step);
                        await settled(page);
                    }
                    // One tap a choice; a free text is its key, the letters typed and Enter.
                    const choices = steps.filter((step) => /^[A-Z]\r$/.test(step)).length;
                    const free = steps.filter((step) => !/^[A-Z]\r$/.test(step));
                    assert.equal(taps, choices + free.reduce((sum, step) => sum + 1 + [...step].length, 0));
                } else {
                    await type(cdp, 'xy');
                    for (const step of [...TO_SIGNPOST, 'A\r']) {
                        await type(cdp, step);
                        await settled(page);
                    }
                }
                await waitForScreen(page, golden('signpost'));
                assert.deepEqual(await fitsInView(page, screen), {view: screen.view, whole: true, sideways: false});
                // The end said in full, and nothing shows a cursor as if the game still waited.
                // (The text view says it as the story's last line, the status beside the screen.)
                assert.deepEqual(await page.evaluate(() => {
                    const said = document.documentElement.dataset.view === 'text'
                        ? document.querySelector('#text-view .ending') : document.getElementById('status');
                    return {said: said.textContent, cut: said.scrollWidth > said.clientWidth + 1,
                            cursors: document.querySelectorAll('#text-view .cursor').length};
                }), {said: 'Peli on päättynyt.', cut: false, cursors: 0});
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

// What a reader of the game as text sees at a prompt: the smallest text size of its lines;
// whether what came since the last answer is shown from its first line (at the top of the view,
// or all of it in view, the prompt with it); whether the sign of more below shows exactly when
// there is more below; sideways scrolling, and where the touch keys are.
function reading(page, {width, height}) {
    return page.evaluate(({width, height}) => {
        const view = document.getElementById('text-view');
        const box = view.getBoundingClientRect();
        const padding = parseFloat(getComputedStyle(view).paddingTop);
        const turn = view.querySelector('[data-turn]').getBoundingClientRect();
        const prompt = [...view.querySelectorAll('.prompt')].at(-1);
        const below = view.scrollHeight - view.scrollTop - view.clientHeight > 2;
        const spans = [...view.querySelectorAll('p span, li span')];
        return {
            smallest: Math.min(...spans.map((span) => parseFloat(getComputedStyle(span).fontSize))),
            prompt: prompt?.textContent.trimEnd(),
            fromFirstLine: Math.abs(turn.top - (box.top + padding)) <= 2 ||
                           (turn.top >= box.top && !below),
            below,
            more: !document.getElementById('more').hidden,
            sideways: document.documentElement.scrollWidth > width,
            keysAtBottom: height - document.getElementById('touch').getBoundingClientRect().bottom,
        };
    }, {width, height});
}

// The text view's upright sizes: phones, the browser zoomed to 400 % (the viewport divided by
// the zoom), and the browser's font at 24 px.
const UPRIGHT = [
    {name: 'phone 320x568', width: 320, height: 568, touch: true, scale: 2},
    {name: 'phone 360x800', width: 360, height: 800, touch: true, scale: 3},
    {name: 'phone 390x844', width: 390, height: 844, touch: true, scale: 3},
    {name: 'phone 412x915', width: 412, height: 915, touch: true, scale: 3},
    {name: 'laptop at 400 %', width: 320, height: 200, scale: 4},
    {name: 'phone 360x800, font at 24 px', width: 360, height: 800, touch: true, scale: 3, font: 24},
];

describe('a phone held upright', () => {
    for (const screen of UPRIGHT) {
        it(`${screen.name}: each scene from its first line, a sign of more below, one tap an option`,
           {timeout: 45000}, async () => {
            const rig = await openGame({...screen, beforeLoad: async (page) => {
                if (screen.font) {
                    const cdp = await page.context().newCDPSession(page);
                    await cdp.send('Page.setFontSizes', {fontSizes: {standard: screen.font, fixed: screen.font}});
                }
            }});
            try {
                const {page} = rig;
                const hit = screen.touch ? tap : click;
                assert.equal((await fitsInView(page, screen)).view, 'text');
                await settled(page);
                // The title and the credits wait for any key: a tap on the text goes on.
                for (const next of ['credits', 'briefing']) {
                    await hit(page, '#text-view');
                    await settled(page);
                    assert.equal(await screenText(page), golden(next));
                }
                // The briefing, then a few scenes and their answers, each taken with one tap.
                for (const step of [null, 'A', 'A', 'A', 'B']) {
                    if (step) {
                        await optionTap(page, step, hit);
                        await settled(page);
                    }
                    const seen = await reading(page, screen);
                    assert.match(seen.prompt, /^COMMAND \[A,.*X\]\?$/);
                    assert.ok(seen.fromFirstLine, `after ${step}: shown from its first line`);
                    assert.equal(seen.more, seen.below, `after ${step}: the sign of more below`);
                    if (!screen.font) assert.ok(seen.smallest >= 14, `text at ${seen.smallest} px`);
                    assert.equal(seen.sideways, false);
                    if (screen.touch) {
                        assert.ok(seen.keysAtBottom >= 0 && seen.keysAtBottom <= 24,
                                  `the touch keys ${seen.keysAtBottom} px above the bottom edge`);
                    }
                    // The sign leads to the rest, the prompt at the end of it.
                    for (let taps = 0; (await reading(page, screen)).more; taps++) {
                        assert.ok(taps < 40, 'the sign of more below leads to the end');
                        await hit(page, '#more');
                    }
                    assert.equal((await reading(page, screen)).below, false);
                }
                // The story so far stays above: the briefing is still there to scroll back to.
                assert.ok(await page.evaluate(() => document.getElementById('text-view').textContent
                    .includes('Tämänkertainen tehtäväsi:')));
                saveArtifact(`text-view-${screen.width}x${screen.height}${screen.font ? '-font' : ''}.png`,
                             await page.screenshot());
                assert.deepEqual(rig.errors, []);
            } finally {
                await rig.close();
            }
        });
    }

    it('an on-screen keyboard taking half the height leaves the view upright and as text, the keys at the bottom',
       {timeout: 45000}, async () => {
        const screen = UPRIGHT[2];
        const rig = await openGame(screen);
        try {
            const {page} = rig;
            await settled(page);
            await page.setViewportSize({width: screen.width, height: Math.round(screen.height / 2)});
            // The page lays out again on the visual viewport's resize: wait for all of it.
            await waitFor('the layout to follow', async () => {
                const now = await reading(page, {...screen, height: screen.height / 2});
                return now.keysAtBottom >= 0 && now.keysAtBottom <= 24;
            });
            assert.equal((await fitsInView(page, screen)).view, 'text');
            assert.equal((await reading(page, {...screen, height: screen.height / 2})).sideways, false);
            await page.setViewportSize({width: screen.width, height: screen.height});

            // The VGA screen a tap away, the same game on it, and back.
            const before = await screenText(page);
            await tap(page, '#view');
            assert.deepEqual(await fitsInView(page, screen), {view: 'vga', whole: true, sideways: false});
            assert.equal(await screenText(page), before);
            await tap(page, '#view');
            assert.equal((await fitsInView(page, screen)).view, 'text');
            assert.deepEqual(rig.errors, []);
        } finally {
            await rig.close();
        }
    });
});
