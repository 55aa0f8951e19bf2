// The first frame a player sees: the title's first words are on the canvas before the game has
// loaded (its WebAssembly held back here), painted from the page's head as the game then draws
// them, pixel for pixel; where more contrast or forced colours are asked for, the game's own
// inks come first instead.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import {describe, it, openSite, SITE, waitFor} from './browser.mjs';

const font = fs.readFileSync(path.join(SITE, 'vga8x16.bin'));
const RED = [0xaa, 0, 0], LIGHT_GREY = [0xaa, 0xaa, 0xaa];

// The title's banner as the VGA shows it: red on light grey at row 10, column 33, nine pixels a
// cell, each row of pixels as [r, g, b] triples.
function banner() {
    const text = ' VIRPAKKOSTUDIOTEHDAS ';
    const rows = [];
    for (let y = 0; y < 16; y++) {
        const row = [];
        for (const ch of Buffer.from(text, 'latin1')) {
            const bits = font[ch * 16 + y];
            for (let x = 0; x < 8; x++) row.push(bits & (0x80 >> x) ? RED : LIGHT_GREY);
            row.push(LIGHT_GREY);
        }
        rows.push(row);
    }
    return {rows, x: 32 * 9, y: 9 * 16, width: text.length * 9};
}

// A site whose harkimus.wasm comes only once release() is called.
async function withWasmHeld(body) {
    const held = [];
    let released = false;
    const rig = await openSite({
        before(request, response) {
            if (released || !request.url.startsWith('/harkimus.wasm')) return false;
            held.push(response);
            return true;
        },
    });
    const release = () => {
        released = true;
        for (const response of held.splice(0))
            response.writeHead(200, {'content-type': 'application/wasm'}).end(fs.readFileSync(path.join(SITE, 'harkimus.wasm')));
    };
    try {
        // Every canvas draw, with a digest of the whole canvas after it.
        await rig.page.addInitScript(() => {
            window.draws = [];
            const put = CanvasRenderingContext2D.prototype.putImageData;
            CanvasRenderingContext2D.prototype.putImageData = function (...args) {
                put.apply(this, args);
                const {data} = this.getImageData(0, 0, 720, 400);
                let digest = 0;
                for (let i = 0; i < data.length; i++) digest = (digest * 31 + data[i]) | 0;
                window.draws.push({digest, full: args.length === 7 && args[5] === 720 && args[6] === 400});
            };
        });
        await body(rig, release);
    } finally {
        release();
        await rig.close();
    }
}

const marked = (page) => page.evaluate(() => performance.getEntriesByName('harkimus-first-words').length > 0);

describe('the first frame', () => {
    it('shows the title\'s first words before the game has loaded, as the game then draws them',
       {timeout: 45000}, async () => {
        await withWasmHeld(async ({page, url}, release) => {
            await page.goto(url);
            await waitFor('the first words', () => marked(page));
            assert.equal(await page.evaluate(() => window.harkimus === undefined), true, 'the game is not there yet');
            const {rows, x, y, width} = banner();
            const drawn = await page.evaluate(({x, y, width}) => Array.from(
                document.getElementById('canvas').getContext('2d').getImageData(x, y, width, 16).data), {x, y, width});
            const pixels = [];
            for (let row = 0; row < 16; row++) {
                pixels.push([]);
                for (let column = 0; column < width; column++) {
                    const at = (row * width + column) * 4;
                    pixels[row].push(drawn.slice(at, at + 3));
                }
            }
            assert.deepEqual(pixels, rows);
            const early = await page.evaluate(() => window.draws.at(-1).digest);

            release();
            await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
            // Every draw from the head's to the game's first frame (the banner alone) leaves it as
            // it was: nothing flashes between the two.
            await waitFor('the game\'s first draw', () => page.evaluate(() => window.draws.some((draw) => draw.full)));
            const draws = await page.evaluate(() => window.draws);
            assert.deepEqual(draws.slice(draws.findIndex((draw) => draw.full)).map((draw) => draw.digest).slice(0, 1), [early],
                             'the game\'s first draw changes no pixel');
            assert.ok(draws.slice(0, draws.findIndex((draw) => draw.full)).every((draw) => !draw.full));
        });
    });

    it('leaves the words to the game where more contrast or forced colours are asked for',
       {timeout: 45000}, async () => {
        for (const feature of [{name: 'prefers-contrast', value: 'more'}, {name: 'forced-colors', value: 'active'}]) {
            await withWasmHeld(async ({page, cdp, url}, release) => {
                await cdp.send('Emulation.setEmulatedMedia', {features: [feature]});
                await page.goto(url);
                await page.waitForFunction(() => performance.getEntriesByName('harkimus-first-frame').length > 0);
                assert.equal(await marked(page), false, feature.name);
                release();
                await waitFor('the game\'s words', () => marked(page));
            });
        }
    });
});
