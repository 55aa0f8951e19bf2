// The keyboard in the browser: Finnish letters typed and echoed, the line editor's keys, a
// modifier alone ending a pause, the break key, keys kept from the browser, text that comes
// without keys, and any paste or storm of keys leaving a page that still answers.
import assert from 'node:assert/strict';

import {after, ALT, before, beforeEach, CTRL, describe, it, openGame, paste, press, screenText,
        settled, SHIFT, type, waitFor}
    from './browser.mjs';

// The row of the prompt the game waits at: the last row that starts with "COMMAND [".
async function promptRow(page) {
    const rows = (await screenText(page)).split('\n');
    return rows.findLast((row) => row.startsWith('COMMAND [')) ?? '';
}

// The whole typed line of the prompt (it may wrap onto the rows below).
async function typedLine(page) {
    const rows = (await screenText(page)).split('\n');
    const at = rows.findLastIndex((row) => row.startsWith('COMMAND [A,X]? '));
    let line = '';
    for (let r = at; r >= 0 && r < rows.length; r++) line += rows[r].padEnd(80, ' ');
    return line.slice('COMMAND [A,X]? '.length).trimEnd();
}

describe('typing at a prompt', () => {
    let rig;
    before(async () => {
        rig = await openGame();
        await type(rig.cdp, 'xy');  // the title's and the credits' keys: the home prompt
        await settled(rig.page);
    }, {timeout: 45000});
    after(async () => {
        await rig?.close();
    });
    beforeEach(async () => {
        await press(rig.cdp, 'Escape');  // an empty line for each case
        await settled(rig.page);
    }, {timeout: 20000});

    it('echoes ä ö å Ä Ö Å as typed, and "?" for what code page 437 lacks',
       {timeout: 30000}, async () => {
        await type(rig.cdp, 'äöåÄÖÅ€');
        await settled(rig.page);
        assert.equal(await promptRow(rig.page), 'COMMAND [A,X]? äöåÄÖÅ?');
    });

    it('erases with Backspace and Left arrow, and the whole line with Esc',
       {timeout: 30000}, async () => {
        const {page, cdp} = rig;
        await type(cdp, 'abcd');
        await press(cdp, 'Backspace');
        await press(cdp, 'ArrowLeft');
        await settled(page);
        assert.equal(await promptRow(page), 'COMMAND [A,X]? ab');
        await press(cdp, 'Escape');
        await settled(page);
        assert.equal(await promptRow(page), 'COMMAND [A,X]?');
    });

    it('keeps the keys the game takes from the browser, and leaves it its own',
       {timeout: 30000}, async () => {
        const {page, cdp} = rig;
        await page.evaluate(() => {
            window.kept = [];
            window.reloadMarker = true;
            addEventListener('keydown', (e) => window.kept.push(`${e.key}:${e.defaultPrevented}`));
        });
        for (const key of ['F5', 'Backspace', 'Tab', ' ', 'ArrowDown', 'F12']) await press(cdp, key);
        await press(cdp, 'v', {modifiers: CTRL});       // paste
        await press(cdp, 'Shift', {modifiers: SHIFT});  // a key down, for pauses only
        await settled(page);
        assert.deepEqual(await page.evaluate(() => window.kept), [
            'F5:true', 'Backspace:true', 'Tab:true', ' :true', 'ArrowDown:true', 'F12:true',
            'v:false', 'Shift:false',
        ]);
        // F5 reloaded nothing, and the focus stayed on the game.
        assert.equal(await page.evaluate(() => window.reloadMarker), true);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
    });

    it('takes text that comes without a keydown, under a paste\'s rules',
       {timeout: 30000}, async () => {
        const {page, cdp} = rig;
        await cdp.send('Input.insertText', {text: 'Äx'});
        await paste(page, 'ö\u001b\u001c\b');  // Esc, Ctrl-\ and Backspace do nothing
        await settled(page);
        assert.equal(await promptRow(page), 'COMMAND [A,X]? Äxö');
        assert.equal(await page.evaluate(() => window.harkimus.running()), true);
        assert.equal(await page.evaluate(() => document.getElementById('keys').value), '');
    });

    it('takes a lone surrogate in a paste as one character it cannot type, and the next whole',
       {timeout: 30000}, async () => {
        const {page} = rig;
        const before = (await screenText(page)).split('\n').filter((r) => r === 'COMMAND [A,X]? X?');
        await paste(page, 'X\udc00\r');
        await settled(page);
        // The line was entered (the scene drawn again below it), and it held X and "?".
        const rows = (await screenText(page)).split('\n');
        assert.equal(rows.filter((r) => r === 'COMMAND [A,X]? X?').length, before.length + 1);
        assert.equal(await promptRow(page), 'COMMAND [A,X]?');
    });

    it('holds a line of 255 characters at most, whatever is pasted', {timeout: 45000}, async () => {
        const {page} = rig;
        // 3 MB: far more than the type-ahead queue holds.
        const pasted = await paste(page, 'k'.repeat(3_000_000));
        await settled(page);
        assert.equal(await typedLine(page), 'k'.repeat(255));
        assert.ok(pasted < 1000, `the paste took ${pasted} ms`);
    });

    it('keeps answering after a storm of keys and pastes of every kind',
       {timeout: 45000}, async () => {
        const {page, cdp} = rig;
        const keys = ['a', 'ä', 'z', '5', ' ', 'Backspace', 'Tab', 'ArrowLeft', 'ArrowUp', 'Home',
                      'End', 'Delete', 'F1', 'F12', 'Escape', 'Shift', 'Control', 'Alt', '€'];
        let seed = 11;
        const random = (n) => (seed = (seed * 1103515245 + 12345) % 2147483648) % n;
        const sent = [];
        let previous = '';
        for (let i = 0; i < 3000; i++) {
            let key = keys[random(keys.length)];
            // Esc and then Tab would leave the game (and the keys go on to the page's buttons).
            if (key === 'Tab' && previous === 'Escape') key = 'a';
            previous = key;
            const modifiers = random(4) === 0 ? ALT : 0;
            sent.push(press(cdp, key, {modifiers}));  // not awaited one by one: as fast as it goes
        }
        await Promise.all(sent);
        let text = '';
        for (let i = 0; i < 20000; i++) text += String.fromCharCode(random(0x10000));
        for (const piece of [text, '\u001b[201~\u001b[D\u001c', '\ud800', '\r\n'.repeat(300)]) {
            await paste(page, piece);
            await settled(page, {timeout: 30000});
        }
        assert.equal(await page.evaluate(() => window.harkimus.running()), true);
        // The home scene, drawn again for every line the pasted line ends entered; it still
        // answers a command, and goes to the yard.
        assert.equal(await promptRow(page), 'COMMAND [A,X]?');
        await press(cdp, 'Escape');
        await type(cdp, 'A\r');
        await settled(page);
        assert.match(await promptRow(page), /^COMMAND \[A,B,.*X\]\?$/);
    });
});

describe('leaving the game by keyboard', () => {
    let rig;
    before(async () => {
        rig = await openGame();
        await type(rig.cdp, 'xy');
        await settled(rig.page);
    }, {timeout: 45000});
    after(async () => {
        await rig?.close();
    });

    const focused = () => rig.page.evaluate(() => document.activeElement.id);

    // Keys pressed with the game's focus, and where the focus is after them.
    const cases = [
        {keys: ['Tab'], focus: 'keys'},
        {keys: ['Escape', 'Tab'], focus: 'break'},
        {keys: ['Escape', 'Shift', 'Shift+Tab'], focus: 'language'},
        {keys: ['Escape', 'Escape', 'Tab'], focus: 'break'},
        {keys: ['Escape', 'a', 'Tab'], focus: 'keys'},
        {keys: ['Escape', 'Ctrl+Tab'], focus: 'keys'},  // the browser's tab switching
        {keys: ['Escape', 'Shift+Escape', 'Tab'], focus: 'keys'},
    ];
    for (const {keys, focus} of cases) {
        it(`${keys.join(', ')}: the focus on #${focus}`, {timeout: 30000}, async () => {
            const {page, cdp} = rig;
            await page.focus('#keys');
            await press(cdp, 'b');  // nothing pending from the case before
            for (const key of keys) {
                const [name, modifier] = key.split('+').reverse();
                await press(cdp, name, {modifiers: {Shift: SHIFT, Ctrl: CTRL}[modifier] ?? 0});
            }
            await settled(page);
            assert.equal(await focused(), focus);
            assert.equal(await page.evaluate(() => window.harkimus.running()), true);
            await press(cdp, 'Escape');  // the line empty again
        });
    }

    it('says so when the keys leave the game, and reaches the language switch',
       {timeout: 45000}, async () => {
        const {page, cdp} = rig;
        await page.focus('#keys');
        await type(cdp, 'ab');
        await press(cdp, 'Tab');
        await settled(page);
        // Tab alone went to the game: typed into the line.
        assert.match((await screenText(page)).split('\n').findLast((r) => r.startsWith('COMMAND [')),
                     /^COMMAND \[A,X\]\? ab.$/);
        await press(cdp, 'Escape');
        await press(cdp, 'Tab', {modifiers: SHIFT});
        assert.equal(await focused(), 'language');
        await waitFor('the focus loss said', () => page.evaluate(() =>
            document.getElementById('announcements').lastElementChild?.textContent === 'Näppäimet eivät enää ohjaa peliä.'));
        await press(cdp, 'Enter');  // it asks first, and keeps the focus for the answer
        assert.equal(await focused(), 'language');
        await press(cdp, 'Enter');
        await waitFor('the game in English', () => page.evaluate(() =>
            document.documentElement.lang === 'en' && window.harkimus.running() &&
            window.harkimus.arguments().join(' ') === '--lang en'));
    });
});

describe('keys that act at once', () => {
    it('a modifier alone ends a pause', {timeout: 45000}, async () => {
        const rig = await openGame({fast: false});
        try {
            const {page, cdp} = rig;
            await waitFor('the banner\'s last line', async () => (await screenText(page)).includes('PRESENTS'));
            // From here the page's clock stands still: the 3 s pause can only end by a key.
            await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
            const frozen = await page.evaluate(() => performance.now());
            await press(cdp, 'Shift', {modifiers: SHIFT});
            await waitFor('the title', async () => (await screenText(page)).includes('Harkimus ja rintaliivit'));
            assert.equal(await page.evaluate(() => performance.now()), frozen);
        } finally {
            await rig.close();
        }
    });

    // The break keys that --help and the size notice name, and the older keyboards' one.
    const breaks = {
        'Ctrl+\\': (rig) => press(rig.cdp, '\\', {modifiers: CTRL, code: 'Backslash'}),
        'Ctrl+4': (rig) => press(rig.cdp, '4', {modifiers: CTRL}),
        'Ctrl+Scroll Lock': (rig) => press(rig.cdp, 'ScrollLock', {modifiers: CTRL}),
        // Where \ needs AltGr (Finnish, German), with AltGr reported as AltGraph alone, as on
        // Linux: DevTools cannot press AltGr, so the page is handed the event itself.
        'Ctrl+AltGr+\\': (rig) => rig.page.evaluate(() => document.getElementById('keys').dispatchEvent(
            new KeyboardEvent('keydown', {key: '\\', code: 'Minus', ctrlKey: true,
                                          modifierAltGraph: true, bubbles: true, cancelable: true}))),
    };
    for (const [name, breakKey] of Object.entries(breaks)) {
        it(`${name} is the break key too`, {timeout: 45000}, async () => {
            const rig = await openGame();
            try {
                await type(rig.cdp, 'xy');
                await settled(rig.page);
                await breakKey(rig);
                await waitFor('the end', () => rig.page.evaluate(() => !window.harkimus.running()));
            } finally {
                await rig.close();
            }
        });
    }
});
