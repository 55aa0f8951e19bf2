// The game kept across visits: a reload, or the tab closed and opened again, goes on from the
// last command prompt with the same screen (in the VGA view and in the text view) and the same
// state; a new game is a tap away; an ended or broken-off game is not offered again; a kept
// text that is damaged or from another version is dropped with a word; storage that refuses
// to keep anything changes nothing for the player.
import assert from 'node:assert/strict';

import {after, before, describe, it, fastTime, golden, openGame, openSite, press, CTRL, screenText, settled, type, waitFor,
        waitForScreen} from './browser.mjs';
import {TO_SIGNPOST} from './walkthrough.mjs';

const KEY = 'harkimus.game.fi';
// From the title to the bank's prompt: home, the yard, the street, the bank.
const TO_BANK = 'xyA\rB\rA\r';

// What the player sees: the screen's text, its cells (bytes and colours) and its cursor, and
// the text view's text.
function seen(page) {
    return page.evaluate(() => ({
        text: document.getElementById('screen-text').textContent,
        cells: Array.from(window.harkimus.screen.cells),
        cursor: {...window.harkimus.screen.cursor},
        textView: document.getElementById('text-view').textContent,
    }));
}

function bar(page) {
    return page.evaluate(() => ({
        status: document.getElementById('status').textContent,
        goOn: !document.getElementById('go-on').hidden,
        newGame: !document.getElementById('new-game').hidden,
    }));
}

const kept = (page) => page.evaluate((key) => localStorage.getItem(key), KEY);

async function loaded(page) {
    await page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
}

async function reload(rig) {
    await rig.page.reload();
    await loaded(rig.page);
    await fastTime(rig);
    await settled(rig.page);
}

describe('the game kept across visits', () => {
    let rig;
    before(async () => {
        rig = await openGame();
    }, {timeout: 60000});
    after(async () => {
        await rig?.close();
    });

    it('goes on after a reload from the last prompt, as it was, and plays on the same', {timeout: 60000}, async () => {
        const {page, cdp} = rig;
        await settled(page);
        assert.equal(await kept(page), null, 'nothing is kept before the first prompt');
        assert.deepEqual(await bar(page), {status: '', goOn: false, newGame: false});
        await type(cdp, TO_BANK);
        await settled(page);
        const before = await seen(page);
        assert.notEqual(await kept(page), null);

        await reload(rig);
        assert.deepEqual(await seen(rig.page), before);
        assert.deepEqual(await bar(rig.page), {status: 'Peli jatkuu siitä, mihin jäit.', goOn: true, newGame: true});

        // Playing on takes the offer away, and the game is the one left: the withdrawal at the
        // counter and on the way there, as in a game played through.
        await type(rig.cdp, 'A\rA\rB\rC\r');
        await settled(rig.page);
        assert.deepEqual(await bar(rig.page), {status: '', goOn: false, newGame: false});
        assert.deepEqual(rig.errors, []);
    });

    it('goes on in a tab opened again after its tab was closed, to the end of the game', {timeout: 60000}, async () => {
        const before = await seen(rig.page);
        const second = await rig.context.newPage();
        second.on('pageerror', (error) => rig.errors.push(error.message));
        await rig.page.close();
        rig.page = second;
        rig.cdp = await rig.context.newCDPSession(second);
        await second.goto(rig.url);
        await loaded(second);
        await fastTime(rig);
        await settled(second);
        assert.deepEqual(await seen(second), before);

        // The walkthrough from the airport's prompt on (its eighth line): the ticket is bought
        // with the money drawn before the tab was closed.
        for (const step of TO_SIGNPOST.slice(7)) await type(rig.cdp, step);
        await type(rig.cdp, 'A\r');
        await waitForScreen(second, golden('signpost'));
        assert.equal(await kept(second), null, 'the ending forgets the game');
        await reload(rig);
        assert.equal(await screenText(rig.page), golden('title'));
        assert.deepEqual(await bar(rig.page), {status: '', goOn: false, newGame: false});
        assert.deepEqual(rig.errors, []);
    });

    it('starts a new game from the title at a tap, and forgets the old one', {timeout: 60000}, async () => {
        const {page, cdp} = rig;
        await type(cdp, TO_BANK);
        await settled(page);
        await reload(rig);
        await rig.page.click('#new-game');
        await waitForScreen(rig.page, golden('title'));
        await settled(rig.page);
        assert.equal(await kept(rig.page), null);
        assert.deepEqual(await bar(rig.page), {status: '', goOn: false, newGame: false});
        // The keys are the game's again: the new game plays.
        await type(rig.cdp, 'x');
        await waitForScreen(rig.page, golden('credits'));
        assert.deepEqual(rig.errors, []);
    });

    it('forgets a game broken off, or quit through the exit credits', {timeout: 60000}, async () => {
        for (const quit of [
            () => press(rig.cdp, 'Pause', {modifiers: CTRL}),
            () => type(rig.cdp, 'X\r '),
        ]) {
            await reload(rig);
            await type(rig.cdp, 'xy');
            await settled(rig.page);
            assert.notEqual(await kept(rig.page), null);
            await quit();
            await waitFor('the game to end', () => rig.page.evaluate(() => !window.harkimus.running()));
            assert.equal(await kept(rig.page), null);
        }
        assert.deepEqual(rig.errors, []);
    });
});

describe('a kept game the game cannot take up', () => {
    let rig;
    let english;  // a sound snapshot, of the English story
    before(async () => {
        rig = await openSite();
        await rig.page.goto(`${rig.url}?lang=en`);
        await loaded(rig.page);
        await fastTime(rig);
        await type(rig.cdp, 'xy');
        await settled(rig.page);
        english = await rig.page.evaluate(() => localStorage.getItem('harkimus.game.en'));
        assert.ok(english);
    }, {timeout: 60000});
    after(async () => {
        await rig?.close();
    });

    const cases = [
        ['not a snapshot at all', () => '{"save-state": true}', 'Tallennettu peli oli vioittunut, joten peli alkaa alusta.'],
        ['cut short', (s) => s.slice(0, 400), 'Tallennettu peli oli vioittunut, joten peli alkaa alusta.'],
        ['of megabytes', (s) => s.repeat(400), 'Tallennettu peli oli vioittunut, joten peli alkaa alusta.'],
        ['empty', () => '', 'Tallennettu peli oli vioittunut, joten peli alkaa alusta.'],
        ['a character changed', (s) => s.slice(0, 500) + (s[500] === 'A' ? 'B' : 'A') + s.slice(501),
         'Tallennettu peli oli vioittunut, joten peli alkaa alusta.'],
        ['another language\'s story', (s) => s, 'Tallennettu peli oli pelin toisesta versiosta, joten peli alkaa alusta.'],
    ];
    for (const [what, make, word] of cases) {
        it(`drops one ${what}, says so and starts from the title`, {timeout: 60000}, async () => {
            const {page} = rig;
            await page.evaluate(([key, text]) => localStorage.setItem(key, text), [KEY, make(english)]);
            await page.goto(`${rig.url}?lang=fi`);
            await loaded(page);
            await fastTime(rig);
            await settled(page);
            assert.equal(await screenText(page), golden('title'));
            assert.deepEqual(await bar(page), {status: word, goOn: false, newGame: false});
            assert.equal(await kept(page), null);
            // The other language's game is its own, and stays.
            assert.equal(await page.evaluate(() => localStorage.getItem('harkimus.game.en')), english);
            // The word stays until the new game's first prompt, which is kept.
            await type(rig.cdp, 'xy');
            await settled(page);
            assert.deepEqual(await bar(page), {status: '', goOn: false, newGame: false});
            assert.notEqual(await kept(page), null);
            assert.deepEqual(rig.errors, []);
        });
    }
});

describe('storage that keeps nothing', () => {
    let rig;
    before(async () => {
        rig = await openGame({
            beforeLoad: (page) => page.addInitScript(() => {
                const full = () => {
                    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
                };
                Storage.prototype.setItem = full;
            }),
        });
    }, {timeout: 60000});
    after(async () => {
        await rig?.close();
    });

    it('leaves the game as it is without it, and a reload starts from the title', {timeout: 60000}, async () => {
        const {page, cdp} = rig;
        await type(cdp, TO_BANK);
        await settled(page);
        assert.match(await screenText(page), /COMMAND \[A,B,X\]\?$/m);
        await reload(rig);
        assert.equal(await screenText(rig.page), golden('title'));
        assert.deepEqual(await bar(rig.page), {status: '', goOn: false, newGame: false});
        assert.deepEqual(rig.errors, []);
    });
});

describe('the text view of a phone', () => {
    let rig;
    before(async () => {
        rig = await openGame({width: 360, height: 800, touch: true, scale: 2});
    }, {timeout: 60000});
    after(async () => {
        await rig?.close();
    });

    it('shows the game taken up as it was', {timeout: 60000}, async () => {
        const {page, cdp} = rig;
        assert.equal(await page.evaluate(() => document.documentElement.dataset.view), 'text');
        await type(cdp, TO_BANK);
        await settled(page);
        const before = await seen(page);
        assert.match(before.textView, /COMMAND \[A,B,X\]\?/);
        await reload(rig);
        assert.deepEqual(await seen(rig.page), before);
        // The offer by touch: carry on, and the keys are the game's.
        await rig.page.tap('#go-on');
        assert.deepEqual(await bar(rig.page), {status: '', goOn: false, newGame: false});
        assert.equal(await rig.page.evaluate(() => document.activeElement.id), 'keys');
        assert.deepEqual(rig.errors, []);
    });
});
