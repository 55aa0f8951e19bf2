// The game as text on a phone held upright: prose that flows at any width, the story's
// pictures and tables kept whole, the story so far kept above, the screen reader told the
// commands, and the page's own controls around it (the text size, the focus, the questions).
import assert from 'node:assert/strict';

import {describe, it, SHIFT, openGame, press, settled, type, waitFor} from './browser.mjs';
import {TO_SIGNPOST} from './walkthrough.mjs';

const PHONE = {width: 320, height: 568, touch: true, scale: 2};

// Plays by keys to the signpost's answer, in the language `lang`, on `screen`.
// Every line the live region is given is kept in window.said (the region keeps the latest).
async function playToEnd(screen, lang) {
    const rig = await openGame({...screen, locale: lang === 'en' ? 'en-GB' : 'fi-FI', beforeLoad: (page) =>
        page.addInitScript(() => {
            window.said = [];
            document.addEventListener('DOMContentLoaded', () => new MutationObserver((records) => {
                for (const record of records) for (const node of record.addedNodes) window.said.push(node.textContent);
            }).observe(document.getElementById('announcements'), {childList: true}));
        })});
    await settled(rig.page);
    await type(rig.cdp, 'xy');
    for (const step of [...TO_SIGNPOST, 'A\r']) {
        await type(rig.cdp, step);
        await settled(rig.page);
    }
    return rig;
}

// How the text view laid the story out: every picture's or table's rows with the lines each
// takes, and the briefing's first paragraph with the lines it takes and the fewest it could.
function layout(page) {
    return page.evaluate(() => {
        const view = document.getElementById('text-view');
        const lines = (element) => {
            const height = parseFloat(getComputedStyle(element).lineHeight);
            return Math.round(element.getBoundingClientRect().height / height);
        };
        const probe = document.createElement('span');
        probe.textContent = '0'.repeat(40);
        view.querySelector('p').append(probe);
        const column = probe.getBoundingClientRect().width / 40;
        probe.remove();
        const width = view.clientWidth - parseFloat(getComputedStyle(view).paddingLeft) * 2;
        const story = view.querySelector('p[data-colour="0e"]');
        return {
            blocks: [...view.querySelectorAll('.block')].map((block) => [...block.children].map(
                (row) => ({text: row.textContent, lines: lines(row), clipped: row.scrollWidth > block.scrollWidth}))),
            story: {lines: lines(story), chars: story.textContent.length,
                    fewest: Math.ceil(story.textContent.length / Math.floor(width / column))},
            sideways: document.documentElement.scrollWidth > innerWidth,
        };
    });
}

describe('the game as text', () => {
    for (const lang of ['fi', 'en']) {
        for (const width of [320, 412]) {
            it(`${lang}, ${width} px: prose flows, the frame, the credits, the card and the sign keep their rows`,
               {timeout: 60000}, async () => {
                const rig = await playToEnd({...PHONE, width}, lang);
                try {
                    const seen = await layout(rig.page);
                    // The title's frame, the credits, the camel's card and the sign, in that order.
                    assert.equal(seen.blocks.length, 4);
                    assert.match(seen.blocks[0][2].text, /^\|\s+Harkimus .+\|$/);
                    assert.match(seen.blocks[1][8].text, /^Kalle Kyttyrä {5}- kyttyra@example\.com \* /);
                    assert.match(seen.blocks[2][2].text, /^\S+ +: /);
                    assert.match(seen.blocks[3][1].text, /^\S+ *: /);
                    for (const [b, rows] of seen.blocks.entries()) {
                        for (const row of rows) assert.equal(row.lines, 1, `block ${b}: "${row.text}" on one line`);
                    }
                    // The briefing as one paragraph, filled line after line (with a line's slack
                    // for the words that do not fit at a line's end), not broken at the 1998 line
                    // ends.
                    assert.ok(seen.story.chars > 400, 'the eight lines of the story in one paragraph');
                    assert.ok(seen.story.lines <= Math.ceil(seen.story.fewest * 1.2) + 1,
                              `the story in ${seen.story.lines} lines, ${seen.story.fewest} at the fewest`);
                    assert.equal(seen.sideways, false);
                    assert.deepEqual(rig.errors, []);
                } finally {
                    await rig.close();
                }
            });
        }
    }

    it('keeps the story so far, each answer after its prompt and each spent menu greyed with its choice marked',
       {timeout: 60000}, async () => {
        const rig = await openGame(PHONE);
        try {
            const {page, cdp} = rig;
            await settled(page);
            await type(cdp, 'xy');
            await settled(page);
            // A wrong letter typed and taken back, then a tap: the tap's keys erase it first.
            await type(cdp, 'Q');
            await page.locator('#text-view ol:not(.spent) button[data-letter="A"]').last().click();
            await settled(page);
            await type(cdp, 'B\r');  // the yard, by keys
            await settled(page);
            const story = await page.evaluate(() => ({
                parts: document.querySelectorAll('#text-view .part').length,
                answers: [...document.querySelectorAll('#text-view .prompt .typed')].map((t) => t.textContent),
                chosen: [...document.querySelectorAll('#text-view button.chosen')].map((b) => b.textContent),
                enabled: [...document.querySelectorAll('#text-view ol button:not(:disabled)')].map((b) => b.dataset.letter),
                announced: [...document.querySelectorAll('#announcements p')].map((p) => p.textContent),
            }));
            // The title, its frame, the credits, the briefing and the yard: five parts, none emptied.
            assert.equal(story.parts, 5);
            assert.deepEqual(story.answers, ['A', 'B', '']);
            assert.deepEqual(story.chosen, ['A) Pihalle (valittu)', 'B) Kotikadulle (valittu)']);
            assert.deepEqual(story.enabled, ['A', 'B', 'C', 'X']);  // the street's menu alone
            // The screen reader hears the command each scene answers, tapped or typed.
            assert.ok(story.announced.includes('Valitsit: A) Pihalle'));
            assert.ok(story.announced.includes('Valitsit: B) Kotikadulle'));
            assert.deepEqual(rig.errors, []);
        } finally {
            await rig.close();
        }
    });

    it('tells a screen reader the free text typed, and shows no cursor once the game has ended', {timeout: 60000}, async () => {
        const rig = await playToEnd(PHONE, 'fi');
        try {
            const {page} = rig;
            const seen = await page.evaluate(() => ({
                announced: window.said,
                cursors: document.querySelectorAll('#text-view .cursor').length,
                enabled: document.querySelectorAll('#text-view ol button:not(:disabled)').length,
                ending: document.querySelector('#text-view .part:last-child > :last-child').textContent,
            }));
            assert.ok(seen.announced.includes('Kirjoitit: Äijä Könönen'), 'the name typed is said');
            assert.deepEqual([seen.cursors, seen.enabled, seen.ending], [0, 0, 'Peli on päättynyt.']);
        } finally {
            await rig.close();
        }
    });

    it('leaves a reader who scrolled back where they are when the window changes, and not otherwise', {timeout: 60000}, async () => {
        const rig = await openGame({width: 360, height: 800, touch: true, scale: 3});
        try {
            const {page, cdp} = rig;
            await settled(page);
            await type(cdp, 'xy');
            await settled(page);
            const top = () => page.evaluate(() => document.getElementById('text-view').scrollTop);
            const placed = await top();
            assert.ok(placed > 0, 'the briefing is shown from its first line, below the title and credits');
            await page.evaluate(() => { document.getElementById('text-view').scrollTop = 0; });
            await page.setViewportSize({width: 360, height: 760});
            await page.waitForFunction(() => innerHeight === 760);
            assert.equal(await top(), 0, 'still reading the title');
            // Once the game has shown the next scene (the yard, which fits), a smaller window
            // keeps all of it in view, the prompt at the bottom.
            await type(cdp, 'A\r');
            await settled(page);
            await page.setViewportSize({width: 360, height: 640});
            await page.waitForFunction(() => innerHeight === 640);
            assert.ok(await page.evaluate(() => {
                const view = document.getElementById('text-view');
                return view.scrollHeight - view.scrollTop - view.clientHeight <= 2;
            }), 'the prompt in view');
        } finally {
            await rig.close();
        }
    });

    it('has a text size control that the next visit keeps', {timeout: 60000}, async () => {
        const rig = await openGame(PHONE);
        try {
            const {page} = rig;
            await settled(page);
            const size = () => page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('text-view')).fontSize));
            const before = await size();
            await page.click('#larger');
            await page.click('#larger');
            assert.ok(Math.abs(await size() - before * 1.3) < 0.5, 'two steps larger');
            await page.reload();
            await page.waitForFunction(() => window.harkimus?.running());
            assert.ok(Math.abs(await size() - before * 1.3) < 0.5, 'kept');
            for (let i = 0; i < 10; i++) await page.click('#smaller', {force: true});
            assert.equal(await page.evaluate(() => document.getElementById('smaller').disabled), true);
            assert.ok(await size() < before);
        } finally {
            await rig.close();
        }
    });

    it('on a phone on its side, takes the whole height beside the touch keys', {timeout: 60000}, async () => {
        const rig = await openGame({width: 844, height: 390, touch: true, scale: 3});
        try {
            const {page} = rig;
            await page.click('#view');
            const box = await page.locator('#text-view').boundingBox();
            assert.ok(box.height >= 390 - 24, `the text view ${box.height} px high`);
            assert.ok(box.x + box.width <= await page.locator('#touch').boundingBox().then((t) => t.x));
        } finally {
            await rig.close();
        }
    });
});

describe('the page around the game, by keyboard', () => {
    it('shows a focus ring on the game while it has the keys', {timeout: 60000}, async () => {
        const rig = await openGame();
        try {
            const {page} = rig;
            await settled(page);
            const outline = () => page.evaluate(() => getComputedStyle(document.getElementById('canvas')).outlineStyle);
            assert.equal(await outline(), 'solid');
            await page.evaluate(() => document.getElementById('keys').blur());
            assert.equal(await outline(), 'dashed');
        } finally {
            await rig.close();
        }
    });

    it('takes the language question back with Esc, and with Tab back into the game', {timeout: 60000}, async () => {
        const rig = await openGame();
        try {
            const {page, cdp} = rig;
            await settled(page);
            const asking = () => page.evaluate(() => document.getElementById('language').classList.contains('asking'));
            // Out of the game to the language switch: Esc, Shift+Tab twice (Break comes after the
            // game, the switch before it).
            await press(cdp, 'Escape');
            await press(cdp, 'Tab', {modifiers: SHIFT});
            await waitFor('the switch focused', () => page.evaluate(() => document.activeElement.id === 'language'));
            await press(cdp, 'Enter');
            assert.equal(await asking(), true);
            await press(cdp, 'Escape');
            assert.equal(await asking(), false);
            await press(cdp, 'Enter');
            assert.equal(await asking(), true);
            await press(cdp, 'Tab');
            await waitFor('the game focused', () => page.evaluate(() => document.activeElement.id === 'keys'));
            assert.equal(await asking(), false);
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'fi');  // nothing switched
        } finally {
            await rig.close();
        }
    });
});
