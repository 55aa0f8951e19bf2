// The game in English in the browser: the page passes --lang to the game from its address
// (?lang=en) or from the language remembered on the page (localStorage "harkimus.lang"). The
// walkthrough is the Finnish one's own input (tests/transcripts/walkthrough.in), played to the
// signpost against the English golden screens of the in-process tests.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {describe, fastTime, golden, it, openSite, screenText, settled, type, waitFor, waitForScreen}
    from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// The lines of a transcript's input, as its runner reads them: a line "#include FILE" is FILE's
// lines (relative to the transcripts' folder), other lines that begin with "#" are notes.
function inputLines(file) {
    const text = fs.readFileSync(path.join(here, '../transcripts', file), 'utf8');
    return text.replace(/\n$/, '').split('\n').flatMap((line) => {
        const included = /^#include (.+)$/.exec(line);
        if (included) return inputLines(included[1]);
        return line.startsWith('#') ? [] : [line];
    });
}

// The walkthrough's lines. Its first two answer the title's and the credits' key waits, which
// in the browser take one key each: the line's first character, or Enter for an empty line.
function walkthrough() {
    const lines = inputLines('walkthrough.in');
    const [title, credits, ...commands] = lines;
    return {
        waits: [title, credits].map((line) => line[0] ?? '\r'),
        commands: commands.map((line) => `${line}\r`),
        last: commands.at(-1),
    };
}

// The golden signpost ends with "? A"; another direction shows its own letter there.
function signpostWith(letter) {
    const screen = golden('signpost_en');
    const at = screen.lastIndexOf('? A') + 2;
    return screen.slice(0, at) + letter + screen.slice(at + 1);
}

async function open(search = '', {before, arg} = {}) {
    const rig = await openSite();
    if (before) {
        // Storage belongs to the site's origin: set it there, then load the game anew.
        await rig.page.goto(rig.url);
        await rig.page.evaluate(before, arg);
    }
    await rig.page.goto(rig.url + search);
    return rig;
}

async function running(rig) {
    await rig.page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
    await fastTime(rig);
}

// Whether a game runs, and the page's status line; no game runs before the page has loaded one.
function status(page) {
    return page.evaluate(() => ({
        running: window.harkimus?.running() ?? false,
        text: document.getElementById('status').textContent,
    }));
}

describe('the game in English', () => {
    it('walks the Finnish walkthrough\'s keys from the title to the signpost',
       {timeout: 60000}, async () => {
        const rig = await open('?lang=en');
        try {
            const {page, cdp} = rig;
            await running(rig);
            const {waits, commands, last} = walkthrough();
            await settled(page);
            assert.equal(await screenText(page), golden('title_en'));
            await type(cdp, waits[0]);
            await settled(page);
            assert.equal(await screenText(page), golden('credits_en'));
            await type(cdp, waits[1]);
            await settled(page);
            assert.equal(await screenText(page), golden('briefing_en'));
            for (const command of commands.slice(0, -1)) {
                await type(cdp, command);
                await settled(page);
            }
            await type(cdp, commands.at(-1));
            await waitForScreen(page, signpostWith(last));
            assert.equal((await status(page)).running, false);
            assert.deepEqual(rig.errors, []);
        } finally {
            await rig.close();
        }
    });

    it('is the language remembered on the page, and stays so for the next game',
       {timeout: 45000}, async () => {
        const rig = await open('', {before: () => localStorage.setItem('harkimus.lang', 'en')});
        try {
            const {page, cdp} = rig;
            await running(rig);
            await settled(page);
            assert.equal(await screenText(page), golden('title_en'));
            await type(cdp, 'xyX\r');
            await settled(page);
            assert.equal(await screenText(page), golden('credits_en'));
            await type(cdp, ' ');
            await waitFor('the end', async () => !(await status(page)).running);
            await page.click('#again');
            await settled(page);
            assert.equal(await screenText(page), golden('title_en'));
        } finally {
            await rig.close();
        }
    });

    it('gives way to the address, and Finnish stays the default', {timeout: 45000}, async () => {
        const rig = await open('?lang=fi', {before: () => localStorage.setItem('harkimus.lang', 'en')});
        try {
            await running(rig);
            await settled(rig.page);
            assert.equal(await screenText(rig.page), golden('title'));
        } finally {
            await rig.close();
        }
        const plain = await open();
        try {
            await running(plain);
            await settled(plain.page);
            assert.equal(await screenText(plain.page), golden('title'));
        } finally {
            await plain.close();
        }
    });

    it('takes a language by its first subtag, and passes over one it does not speak',
       {timeout: 60000}, async () => {
        for (const {search, stored, expected} of [
            {search: '?lang=EN', expected: 'title_en'},
            {search: '?lang=en-GB', expected: 'title_en'},
            {search: '?lang=sv', stored: 'en', expected: 'title_en'},
            {search: '?lang=', expected: 'title'},
            {search: '?lang=xx', expected: 'title'},
        ]) {
            const remember = (code) => localStorage.setItem('harkimus.lang', code);
            const rig = await open(search, stored && {before: remember, arg: stored});
            try {
                await running(rig);
                await settled(rig.page);
                assert.equal(await screenText(rig.page), golden(expected), search);
                assert.equal((await status(rig.page)).text, '', search);
            } finally {
                await rig.close();
            }
        }
    });
});
