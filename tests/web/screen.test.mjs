// The picture and the page around it: canvas pixels against the VGA palette and the font with
// the blink frozen, the ninth column, blinking text and the cursor; the screen's text and the
// live region; focus; whole-multiple scaling; redrawing only what changes while idle; the game
// held while the tab is hidden. Keeps screenshots as artefacts.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {after, before, describe, fastTime, golden, it, openGame, openSite, saveArtifact, screenText,
        settled, SITE, type, waitFor}
    from './browser.mjs';
import {TO_SIGNPOST} from './walkthrough.mjs';

// The VGA's 16 colours, written out here independently of the page's own table.
const VGA = ['000000', '0000aa', '00aa00', '00aaaa', 'aa0000', 'aa00aa', 'aa5500', 'aaaaaa',
             '555555', '5555ff', '55ff55', '55ffff', 'ff5555', 'ff55ff', 'ffff55', 'ffffff'];
const font = fs.readFileSync(path.join(SITE, 'vga8x16.bin'));

// What a cell must look like: 16 rows of 9 pixels as colour numbers.
function expectedCell(ch, foreground, background, {ink = true, cursor = false} = {}) {
    const rows = [];
    for (let y = 0; y < 16; y++) {
        const bits = font[ch * 16 + y];
        const row = [];
        for (let x = 0; x < 8; x++) row.push(ink && bits & (0x80 >> x) ? foreground : background);
        row.push(ink && ch >= 0xc0 && ch <= 0xdf && bits & 1 ? foreground : background);
        rows.push(cursor && (y === 13 || y === 14) ? Array(9).fill(foreground) : row);
    }
    return rows;
}

// A cell of a canvas read back as colour numbers (-1 for a colour not in the palette).
async function cellOnCanvas(page, selector, row, column) {
    const rgba = await page.evaluate(({selector, row, column}) => {
        const canvas = typeof selector === 'string' ? document.querySelector(selector) : window[selector.global];
        return Array.from(canvas.getContext('2d').getImageData((column - 1) * 9, (row - 1) * 16, 9, 16).data);
    }, {selector, row, column});
    const rows = [];
    for (let y = 0; y < 16; y++) {
        const row = [];
        for (let x = 0; x < 9; x++) {
            const at = (y * 9 + x) * 4;
            const hex = rgba.slice(at, at + 3).map((v) => v.toString(16).padStart(2, '0')).join('');
            row.push(VGA.indexOf(hex));
        }
        rows.push(row);
    }
    return rows;
}

describe('the title screen on the canvas', () => {
    let rig;
    before(async () => {
        rig = await openGame();
        await settled(rig.page);
    }, {timeout: 45000});
    after(async () => {
        await rig?.close();
    });

    it('draws the font in the palette, with the blink frozen', {timeout: 30000}, async () => {
        const {page} = rig;
        assert.equal(await screenText(page), golden('title'));
        // "H" of "Harkimus" in light green, the frame's "/" in light magenta, a blank in black.
        assert.deepEqual(await cellOnCanvas(page, '#canvas', 10, 33), expectedCell(0x48, 10, 0));
        assert.deepEqual(await cellOnCanvas(page, '#canvas', 8, 28), expectedCell(0x2f, 13, 0));
        assert.deepEqual(await cellOnCanvas(page, '#canvas', 1, 1), expectedCell(0x20, 7, 0));
        saveArtifact('title.png', await page.screenshot());
    });

    it('holds the screen as text, and the live region has had its lines',
       {timeout: 30000}, async () => {
        const {page} = rig;
        const text = await screenText(page);
        assert.equal(text.split('\n').length, 25);
        const announced = await page.evaluate(
            () => [...document.querySelectorAll('#announcements p')].map((p) => p.textContent));
        assert.deepEqual(announced.slice(0, 3), ['VIRPAKKOSTUDIOTEHDAS', '1998', 'PRESENTS']);
        assert.equal(announced.at(-1), 'Lämäise vaikka <ENTeR>');
        assert.equal(announced.filter((line) => line === 'Lämäise vaikka <ENTeR>').length, 1);
    });

    it('draws nothing while nothing blinks and no cursor shows', {timeout: 30000}, async () => {
        const {page} = rig;
        await page.evaluate(() => window.harkimus.screen.freeze(null));
        assert.equal(await page.evaluate(() => window.harkimus.screen.timer), 0);
    });

    it('shows when the game has not got the keys, and a click gives them back',
       {timeout: 30000}, async () => {
        const {page} = rig;
        const notice = () => page.evaluate(
            () => getComputedStyle(document.getElementById('focus-notice')).display !== 'none');
        const steady = () => page.evaluate(() => window.harkimus.screen.steady);
        assert.equal(await notice(), false);
        assert.equal(await steady(), false);
        await page.evaluate(() => document.getElementById('keys').blur());
        assert.equal(await notice(), true);
        assert.equal(await steady(), true);  // nothing blinks in the background
        await page.click('#screen');
        assert.equal(await notice(), false);
        assert.equal(await steady(), false);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    });
});

describe('the VGA screen', () => {
    let rig;
    before(async () => {
        rig = await openSite();
        await rig.page.goto(rig.url);
        await rig.page.waitForFunction(() => window.harkimus?.running());
        // A screen of its own, on a canvas of its own, with a clock that the test sets.
        await rig.page.evaluate(async () => {
            const {VgaScreen} = await import('./vga.js');
            const font = new Uint8Array(await (await fetch('vga8x16.bin')).arrayBuffer());
            window.testCanvas = document.createElement('canvas');
            window.testScreen = new VgaScreen(window.testCanvas, font, {now: () => 0});
            const cells = new Uint16Array(2000).fill(0x0720);
            for (let c = 0; c < 16; c++) cells[c] = 0xdb | c << 8;  // a full block in each colour
            cells[80] = 0x41 | 0x9c << 8;  // a blinking light red "A" on blue
            cells[81] = 0xc4 | 0x0e << 8;  // "─": its ninth column joins the next cell
            cells[82] = 0xb3 | 0x0e << 8;  // "│": outside C0-DF, its ninth column is blank
            cells[83] = 0x20 | 0xf4 << 8;  // a blinking blank: nothing to blink
            window.testScreen.show(cells, 2, 5, true);  // the cursor on a blank
        });
    }, {timeout: 45000});
    after(async () => {
        await rig?.close();
    });

    const at = (row, column) => cellOnCanvas(rig.page, {global: 'testCanvas'}, row, column);
    const freeze = (frames) => rig.page.evaluate((ms) => window.testScreen.freeze(ms), frames * 1000 / 70 + 1);

    it('draws the 16 colours of the palette', {timeout: 30000}, async () => {
        await freeze(0);
        for (let c = 0; c < 16; c++) assert.deepEqual(await at(1, c + 1), expectedCell(0xdb, c, 0), `colour ${c}`);
    });

    it('repeats the eighth column in the ninth for C0-DF only', {timeout: 30000}, async () => {
        await freeze(0);
        assert.deepEqual(await at(2, 2), expectedCell(0xc4, 14, 0));
        assert.deepEqual(await at(2, 3), expectedCell(0xb3, 14, 0));
        assert.ok((await at(2, 2)).some((row) => row[8] === 14));  // ─ reaches its ninth column
        assert.ok((await at(2, 3)).every((row) => row[8] === 0));
    });

    it('blinks text 16 frames on and 16 off, and the cursor 8 and 8, on scan lines 13-14',
       {timeout: 30000}, async () => {
        const blank = expectedCell(0x20, 7, 0);
        await freeze(0);
        assert.deepEqual(await at(2, 1), expectedCell(0x41, 12, 1));
        assert.deepEqual(await at(2, 5), expectedCell(0x20, 7, 0, {cursor: true}));
        await freeze(8);  // the cursor off, the text still on
        assert.deepEqual(await at(2, 1), expectedCell(0x41, 12, 1));
        assert.deepEqual(await at(2, 5), blank);
        await freeze(16);  // the text off, the cursor on again
        assert.deepEqual(await at(2, 1), expectedCell(0x41, 12, 1, {ink: false}));
        assert.deepEqual(await at(2, 5), expectedCell(0x20, 7, 0, {cursor: true}));
        await freeze(32);
        assert.deepEqual(await at(2, 1), expectedCell(0x41, 12, 1));
    });

    it('redraws only the cells that a blink edge changes', {timeout: 30000}, async () => {
        const painted = await rig.page.evaluate(() => {
            const screen = window.testScreen;
            screen.freeze(1);
            const seen = [];
            const paint = screen.paint;
            screen.paint = function (i, state) {
                seen.push(i);
                return paint.call(this, i, state);
            };
            for (const frames of [8, 16, 24, 32]) screen.freeze(frames * 1000 / 70 + 1);
            screen.paint = paint;
            return seen;
        });
        // The cursor (cell 84) at every edge, the blinking "A" (cell 80) at every other; never
        // the blinking blank (83), nor anything else.
        assert.deepEqual(painted, [84, 80, 84, 84, 80, 84]);
    });
});

describe('the page', () => {
    it('reads a rule of dashes as one separator, in the screen\'s text and in the live region',
       {timeout: 45000}, async () => {
        const rig = await openGame();
        try {
            const {page, cdp} = rig;
            await type(cdp, 'xy');
            await settled(page);
            assert.equal(await screenText(page), golden('briefing'));  // the text itself is kept
            const read = await page.evaluate(() => ({
                separators: [...document.querySelectorAll('#screen-text [role=separator]')].map(
                    (s) => [s.textContent, s.getAttribute('aria-label')]),
                announced: [...document.querySelectorAll('#announcements p')].map((p) => p.textContent),
            }));
            const rule = '-'.repeat(58);
            assert.ok(read.separators.length >= 1);
            assert.deepEqual(read.separators[0], [rule, 'erotinviiva']);
            assert.ok(read.announced.includes('erotinviiva'));
            assert.ok(!read.announced.some((line) => line.includes('-----')));
        } finally {
            await rig.close();
        }
    });

    it('announces no line without a letter or digit: a frame once, a separator never twice in a row, '
       + 'each line in its language', {timeout: 45000}, async () => {
        const rig = await openGame();
        try {
            const {page, cdp} = rig;
            const announced = () => page.evaluate(() => [...document.querySelectorAll('#announcements p')]
                .map((p) => ({text: p.textContent, lang: p.lang})));
            const check = (lines) => {
                for (const [i, {text}] of lines.entries()) {
                    if (text === 'kehys' || text === 'frame' || text === 'erotinviiva' || text === 'separator') {
                        assert.notEqual(lines[i - 1]?.text, text, `${text} twice at line ${i}`);
                    } else {
                        assert.match(text, /[\p{L}\p{N}]/u, `line ${i} has a letter or digit`);
                    }
                }
            };
            await settled(page);  // the title: its framed art
            const title = await announced();
            check(title);
            assert.ok(title.some(({text}) => text === 'kehys'));
            await type(cdp, ['x', 'y', ...TO_SIGNPOST.slice(0, 4)].join(''));
            await settled(page);
            check(await announced());

            await page.click('#language');
            await page.click('#language');  // it asks first
            await waitFor('the English title', async () => (await screenText(page)) === golden('title_en'));
            const lines = await announced();
            check(lines);
            assert.ok(lines.some(({lang}) => lang === 'fi') && lines.at(-1).lang === 'en');
            // Every Finnish line came before the switch, every English one after it.
            const firstEnglish = lines.findIndex(({lang}) => lang === 'en');
            assert.ok(lines.slice(firstEnglish).every(({lang}) => lang === 'en'));
            assert.ok(lines.slice(0, firstEnglish).every(({lang}) => lang === 'fi'));
        } finally {
            await rig.close();
        }
    });

    it('tells a screen reader what a touch screen does: the notice read, "Tap", the story named after the input, '
       + 'its text there once', {timeout: 45000}, async () => {
        const rig = await openGame({width: 390, height: 844, touch: true, scale: 3});
        try {
            const {page, cdp} = rig;
            await settled(page);
            await page.evaluate(() => document.getElementById('keys').blur());
            const {nodes} = await cdp.send('Accessibility.getFullAXTree');
            const named = (name) => nodes.filter((n) => !n.ignored && n.name?.value === name);
            const texts = nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText').map((n) => n.name?.value);
            assert.ok(texts.includes('Napauta'), 'the notice says "Napauta"');
            assert.ok(!texts.includes('Napsauta'), 'and not "Napsauta"');
            // Upright, the game is shown as text: that is what a finger exploring the screen
            // finds, and the screen's rows as text are not there a second time.
            const [region] = named('Tarina tähän asti');
            assert.ok(region, 'the story is named');
            assert.deepEqual(named('Pelin ruutu tekstinä'), []);
            assert.ok(texts.includes('Harkimus ja rintaliivit'), 'the title is there to explore');
            const order = await page.evaluate(() => document.getElementById('keys').compareDocumentPosition(
                document.getElementById('text-view')) & Node.DOCUMENT_POSITION_FOLLOWING);
            assert.ok(order, 'and comes after the game\'s input');
            await waitFor('the focus loss said', () => page.evaluate(() =>
                [...document.getElementById('announcements').children].some(
                    (p) => p.textContent === 'Näppäimet eivät enää ohjaa peliä.')));
        } finally {
            await rig.close();
        }
    });

    it('lays the screen\'s rows as text over the VGA screen, each word where it shows, for a reader exploring by touch',
       {timeout: 45000}, async () => {
        const rig = await openGame({width: 768, height: 1024, touch: true, scale: 2});
        try {
            const {page} = rig;
            await settled(page);
            const [word, canvas] = await page.evaluate(() => {
                const text = [...document.getElementById('screen-text').childNodes].find((n) => n.textContent.includes('Harkimus'));
                const range = document.createRange();
                range.setStart(text, text.textContent.indexOf('Harkimus'));
                range.setEnd(text, text.textContent.indexOf('Harkimus') + 8);
                const box = (r) => ({x: r.x, y: r.y, width: r.width, height: r.height});
                return [box(range.getBoundingClientRect()), box(document.getElementById('canvas').getBoundingClientRect())];
            });
            // "Harkimus" stands from row 10, column 33, eight cells of 9x16 pixels.
            const cell = {width: canvas.width / 80, height: canvas.height / 25};
            assert.ok(Math.abs(word.x - (canvas.x + 32 * cell.width)) < cell.width / 2, `x ${word.x}`);
            assert.ok(Math.abs(word.y + word.height / 2 - (canvas.y + 9.5 * cell.height)) < cell.height / 2, `y ${word.y}`);
            assert.ok(Math.abs(word.width - 8 * cell.width) < cell.width, `width ${word.width}`);
            // Taps still reach the game.
            assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('screen-text-region')).pointerEvents), 'none');
        } finally {
            await rig.close();
        }
    });

    it('speaks the browser\'s language, switches with the game, and remembers the choice',
       {timeout: 45000}, async () => {
        const rig = await openGame({locale: 'en-GB'});
        try {
            const {page} = rig;
            const shown = () => page.evaluate(() => ({
                lang: document.documentElement.lang,
                heading: [...document.querySelectorAll('h2')].filter((h) => h.checkVisibility())
                    .map((h) => h.textContent),
                button: document.getElementById('language').innerText.trim(),
                arguments: window.harkimus.arguments(),
            }));
            assert.deepEqual(await shown(), {
                lang: 'en', heading: ['How to play'], button: 'Suomeksi', arguments: ['--lang', 'en'],
            });
            // Not chosen yet: nothing remembered, so the browser's language still decides.
            assert.equal(await page.evaluate(() => localStorage.getItem('harkimus.lang')), null);
            await type(rig.cdp, 'xy');
            await settled(page);
            // While a game runs the switch asks first, in the language it switches to.
            await page.click('#language');
            assert.deepEqual(await page.evaluate(() => {
                const question = document.querySelector('#language .question');
                return [question?.textContent, question?.lang, window.harkimus.arguments()];
            }), ['Aloitetaanko alusta suomeksi?', 'fi', ['--lang', 'en']]);
            await page.click('#language');
            // The game being played starts again from its title, in Finnish.
            await waitFor('the title again', async () => (await screenText(page)) === golden('title'));
            assert.deepEqual(await shown(), {
                lang: 'fi', heading: ['Näin pelaat'], button: 'In English', arguments: ['--lang', 'fi'],
            });
            assert.equal(await page.evaluate(() => window.harkimus.running()), true);
            await page.reload();
            await page.waitForFunction(() => window.harkimus?.running());
            assert.equal((await shown()).lang, 'fi');
            assert.equal(await page.evaluate(() => localStorage.getItem('harkimus.lang')), 'fi');
        } finally {
            await rig.close();
        }
    });

    it('takes the first of the browser\'s preferred languages that the game speaks, else Finnish',
       {timeout: 45000}, async () => {
        // As LANGUAGE's list on a terminal: one the game does not speak is passed over.
        for (const {languages, expected} of [
            {languages: ['sv-SE', 'en-GB', 'fi'], expected: 'en'},
            {languages: ['de', 'FI-fi'], expected: 'fi'},
            {languages: ['sv-SE', 'de'], expected: 'fi'},
        ]) {
            const rig = await openSite({locale: languages[0]});
            try {
                await rig.context.addInitScript((list) => {
                    Object.defineProperty(Navigator.prototype, 'languages', {get: () => list});
                }, languages);
                await rig.page.goto(rig.url);
                assert.equal(await rig.page.evaluate(() => document.documentElement.lang), expected,
                             languages.join(','));
            } finally {
                await rig.close();
            }
        }
    });

    it('fills its room by whole multiples of its pixels where little is lost, else as it fits',
       {timeout: 45000}, async () => {
        // The room is the viewport less 16 pixels of margins across and 120 down (the header, the
        // bar and the gaps), and less a scroll bar's gutter where there is one.
        for (const {width, height, scale = 1, touch = false, expected} of [
            {width: 1600, height: 1000, expected: [1440, 800]},   // 2.2 would fit: 2
            {width: 2400, height: 1400, expected: [2160, 1200]},  // 3.2: 3
            {width: 1000, height: 700, expected: [984, 547]},     // 1.37: as it fits
            {width: 1280, height: 800, scale: 2, expected: [1080, 600]},  // 3.4 device pixels: 3
            {width: 1280, height: 800, scale: 1.5, expected: [1223.333, 679.333]},  // 2.55: 2 loses too much
            // A phone on its side, the header, the touch keys and the bar beside the screen: 636
            // pixels across, 2.65 times the screen's 720 in device pixels, and 2 would lose too
            // much.
            {width: 844, height: 390, scale: 3, touch: true, expected: [636, 353.333]},
        ]) {
            const rig = await openSite({width, height, scale, touch});
            try {
                await rig.page.goto(rig.url);
                const box = await rig.page.evaluate(() => {
                    const {width, height} = document.getElementById('canvas').getBoundingClientRect();
                    return {width, height, room: document.documentElement.clientWidth - 16};
                });
                const name = `${width}x${height} at ${scale}`;
                assert.ok(Math.abs(box.width - expected[0]) < 0.05 && Math.abs(box.height - expected[1]) < 0.05,
                          `${name}: ${box.width}x${box.height}`);
                assert.ok(box.width <= box.room, name);
                // A whole number of device pixels across.
                assert.ok(Math.abs(box.width * scale - Math.round(box.width * scale)) < 0.05, name);
            } finally {
                await rig.close();
            }
        }
    });

    it('is no smaller in device pixels when zoomed, and smoothed below one device pixel a pixel',
       {timeout: 45000}, async () => {
        // Zoom as the browser does it: the viewport divided by the zoom, the device pixels to a
        // CSS pixel multiplied by it.
        const drawn = async ({width, height, scale, chooseScreen = false}) => {
            const rig = await openSite({width, height, scale});
            try {
                await rig.page.goto(rig.url);
                const view = await rig.page.evaluate(() => document.documentElement.dataset.view);
                if (chooseScreen && view === 'text') await rig.page.click('#view');
                return {view, ...await rig.page.evaluate(() => {
                    const canvas = document.getElementById('canvas');
                    const rendering = getComputedStyle(canvas).imageRendering;
                    return {devicePixels: Math.round(canvas.getBoundingClientRect().width * devicePixelRatio),
                            rendering: ['pixelated', 'crisp-edges'].includes(rendering) ? 'nearest' : rendering};
                })};
            } finally {
                await rig.close();
            }
        };
        const normal = await drawn({width: 1280, height: 800, scale: 1});
        assert.equal(normal.rendering, 'nearest');
        const twice = await drawn({width: 640, height: 400, scale: 2});
        assert.equal(twice.view, 'vga');
        assert.ok(twice.devicePixels >= normal.devicePixels, `200 %: ${twice.devicePixels} < ${normal.devicePixels}`);
        // At 400 % the page is 320 pixels across: the game as text reflows; the screen, chosen,
        // is as large but for the page's side margins, which grow with the zoom.
        const four = await drawn({width: 320, height: 200, scale: 4, chooseScreen: true});
        assert.equal(four.view, 'text');
        assert.ok(four.devicePixels >= normal.devicePixels - 16 * 4, `400 %: ${four.devicePixels} against ${normal.devicePixels}`);
        for (const {devicePixels, rendering} of [twice, four]) {
            assert.equal(rendering, devicePixels >= 720 ? 'nearest' : 'auto');
        }
        // A small window: fewer device pixels than the screen's, smoothed.
        const small = await drawn({width: 600, height: 400, scale: 1});
        assert.ok(small.devicePixels < 720, `${small.devicePixels}`);
        assert.equal(small.rendering, 'auto');
    });

    it('gives a dark colour a brighter form where more contrast or forced colours are asked for',
       {timeout: 45000}, async () => {
        // The ink of the briefing's warning, dark red on black (2.7:1 as the VGA has it).
        const ink = async (feature) => {
            const rig = await openSite();
            try {
                if (feature) await rig.cdp.send('Emulation.setEmulatedMedia', {features: [feature]});
                await rig.page.goto(rig.url);
                await rig.page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
                await fastTime(rig);
                await type(rig.cdp, 'xy');
                await settled(rig.page);
                return await rig.page.evaluate(() => {
                    const {cells} = window.harkimus.screen;
                    const i = cells.findIndex((cell) => (cell & 0xff) === 0x43 && (cell >> 8 & 0x7f) === 4);  // a "C"
                    const context = document.getElementById('canvas').getContext('2d');
                    const {data} = context.getImageData((i % 80) * 9, Math.floor(i / 80) * 16, 9, 16);
                    const colours = new Set();
                    for (let p = 0; p < data.length; p += 4) colours.add(`${data[p]},${data[p + 1]},${data[p + 2]}`);
                    colours.delete('0,0,0');
                    return [...colours].map((c) => c.split(',').map(Number));
                });
            } finally {
                await rig.close();
            }
        };
        const luminance = (rgb) => rgb.map((c) => c / 255).map((c) => c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4)
            .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
        assert.deepEqual(await ink(null), [[0xaa, 0, 0]]);
        for (const feature of [{name: 'prefers-contrast', value: 'more'}, {name: 'forced-colors', value: 'active'}]) {
            const [colour, ...others] = await ink(feature);
            assert.deepEqual(others, [], feature.name);
            assert.ok((luminance(colour) + 0.05) / 0.05 >= 4.5, `${feature.name}: ${colour}`);
            assert.ok(colour[0] > colour[1] && colour[0] > colour[2], `${feature.name}: still red, ${colour}`);
        }
    });

    it('blinks nothing for those who ask for reduced motion', {timeout: 45000}, async () => {
        const rig = await openGame({reducedMotion: 'reduce'});
        try {
            await type(rig.cdp, 'xy');
            await settled(rig.page);
            await rig.page.evaluate(() => window.harkimus.screen.freeze(null));
            const state = await rig.page.evaluate(() => {
                const {screen} = window.harkimus;
                return {timer: screen.timer, cursor: screen.cursor.visible, steady: screen.steady};
            });
            assert.deepEqual(state, {timer: 0, cursor: true, steady: true});
            // The cursor is drawn, steadily, after the prompt, in its cell's foreground colour.
            const {row, column, cell} = await rig.page.evaluate(() => {
                const {cursor, cells} = window.harkimus.screen;
                return {...cursor, cell: cells[(cursor.row - 1) * 80 + cursor.column - 1]};
            });
            assert.deepEqual(await cellOnCanvas(rig.page, '#canvas', row, column),
                             expectedCell(cell & 0xff, (cell >> 8) & 15, (cell >> 12) & 7, {cursor: true}));
        } finally {
            await rig.close();
        }
    });

    it('holds the game while the tab is hidden', {timeout: 45000}, async () => {
        const rig = await openGame({fast: false});
        try {
            const {page} = rig;
            await waitFor('the banner', async () => (await screenText(page)).includes('VIRPAKKO'));
            const hidden = await page.evaluate(() => {
                Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
                document.dispatchEvent(new Event('visibilitychange'));
                return performance.now();
            });
            // Longer than the first pause: it must not have run out meanwhile.
            await waitFor('1.5 s hidden', () => page.evaluate((t) => performance.now() > t + 1500, hidden));
            assert.doesNotMatch(await screenText(page), /1998/);
            await page.evaluate(() => {
                delete document.visibilityState;
                document.dispatchEvent(new Event('visibilitychange'));
            });
            await waitFor('the pause to go on', async () => (await screenText(page)).includes('1998'));
        } finally {
            await rig.close();
        }
    });
});
