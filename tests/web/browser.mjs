// The browser tests' and benchmarks' rig: Debian's headless Chromium, driven over the DevTools
// protocol by playwright-core, on the site served from 127.0.0.1; keys typed with
// Input.dispatchKeyEvent (key, code and text set, as a real keyboard gives them); the screen read
// from #screen-text. Whatever is missing (the site, Chromium, playwright-core) fails with a line
// that says how to get it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../web/tools/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const checkout = path.resolve(here, '../..');

export const SITE = process.env.HARKIMUS_SITE ?? path.join(checkout, 'build-web/site');
export const GOLDENS = process.env.HARKIMUS_GOLDENS ?? path.join(checkout, 'tests/goldens');
export const ARTIFACTS = process.env.HARKIMUS_ARTIFACTS ?? path.join(checkout, 'build-web/tests/web-artifacts');

// The golden screens shared with the in-process tests, as #screen-text holds them: the 25 rows
// joined by line feeds.
export function golden(name) {
    return fs.readFileSync(path.join(GOLDENS, `${name}.txt`), 'utf8').replace(/\n$/, '');
}

export function findChromium() {
    const named = process.env.HARKIMUS_CHROMIUM;
    if (named) {
        if (!fs.existsSync(named)) throw new Error(`HARKIMUS_CHROMIUM=${named}: no such file`);
        return named;
    }
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    throw new Error('Chromium is not on PATH (Debian: apt-get install chromium; or set HARKIMUS_CHROMIUM)');
}

async function playwright() {
    try {
        return await import('playwright-core');
    } catch {
        throw new Error(`playwright-core is missing: run "npm ci" in ${here} (make test does)`);
    }
}

// A fresh browser with one page on the served site. close() ends both and removes the profile;
// stopServer() takes the network away. The browser speaks Finnish unless `locale` says
// otherwise; `touch` makes it a phone or tablet: a touch screen and no mouse, the screen's
// device pixels `scale` to a CSS pixel.
// `site` and `before` are serve.mjs's: another folder to serve, a hook that answers first.
export async function openSite({width = 1280, height = 720, reducedMotion = 'no-preference',
                                locale = 'fi-FI', touch = false, scale = 1, site = SITE,
                                before} = {}) {
    if (!fs.existsSync(path.join(SITE, 'index.html')))
        throw new Error(`no site in ${SITE}: build it with "make web"`);
    const {chromium} = await playwright();
    const executablePath = findChromium();
    const {server, url} = await serve(site, 0, {before});
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'harkimus-chromium-'));
    let context;
    try {
        context = await chromium.launchPersistentContext(profile, {
            executablePath,
            headless: true,  // --headless
            // Chromium's sandbox cannot start as root; anyone else keeps it.
            chromiumSandbox: process.getuid?.() !== 0,
            viewport: {width, height},
            deviceScaleFactor: scale,
            isMobile: touch,
            hasTouch: touch,
            locale,
            reducedMotion,
            args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                   '--disable-component-update', '--disable-sync', '--disable-quic'],
        });
    } catch (error) {
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
        throw error;
    }
    const page = context.pages()[0] ?? await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const cdp = await context.newCDPSession(page);
    const stopServer = () => new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
    });
    let stopped = null;
    return {
        page, cdp, url, errors, profile, context,
        stopServer() {
            stopped ??= stopServer();
            return stopped;
        },
        async close() {
            await context.close();
            stopped ??= stopServer();
            await stopped;
            fs.rmSync(profile, {recursive: true, force: true});
        },
    };
}

// Loads the game and waits until it runs. With `fast`, its pauses run on virtual time (the blink
// and the cursor are frozen first, or their timers would race virtual time on). `beforeLoad`
// is given the page before it loads.
export async function openGame({fast = true, beforeLoad, ...options} = {}) {
    const rig = await openSite(options);
    await beforeLoad?.(rig.page);
    await rig.page.goto(rig.url);
    await rig.page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
    if (fast) await fastTime(rig);
    return rig;
}

export async function fastTime({page, cdp}) {
    await page.evaluate(() => window.harkimus.screen.freeze(0));
    await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'advance'});
}

export function screenText(page) {
    return page.evaluate(() => document.getElementById('screen-text').textContent);
}

// Polls from here, in real time: the page's own timers may run on virtual time.
export async function waitFor(what, check, {timeout = 10000} = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
        last = await check();
        if (last) return last;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
}

// Waits until the game waits for a key with nothing else to do: every key typed has been taken.
export function settled(page, options) {
    return waitFor('the game to wait for a key',
                   () => page.evaluate(() => window.harkimus.waitingForKey() || !window.harkimus.running()),
                   options);
}

export async function waitForScreen(page, expected, options) {
    let seen = '';
    try {
        await waitFor('the screen', async () => (seen = await screenText(page)) === expected, options);
    } catch {
        throw new Error(`the screen did not become the expected one; it is:\n${seen}\n--- expected:\n${expected}`);
    }
}

// Named keys as a keyboard sends them: KeyboardEvent.key, .code, the Windows virtual key code
// Chromium wants, and the text some of them type.
const NAMED = {
    Enter: {code: 'Enter', keyCode: 13, text: '\r'},
    Backspace: {code: 'Backspace', keyCode: 8},
    Tab: {code: 'Tab', keyCode: 9},
    Escape: {code: 'Escape', keyCode: 27},
    ArrowLeft: {code: 'ArrowLeft', keyCode: 37},
    ArrowUp: {code: 'ArrowUp', keyCode: 38},
    ArrowRight: {code: 'ArrowRight', keyCode: 39},
    ArrowDown: {code: 'ArrowDown', keyCode: 40},
    Home: {code: 'Home', keyCode: 36},
    End: {code: 'End', keyCode: 35},
    Delete: {code: 'Delete', keyCode: 46},
    F1: {code: 'F1', keyCode: 112},
    F5: {code: 'F5', keyCode: 116},
    F12: {code: 'F12', keyCode: 123},
    Shift: {code: 'ShiftLeft', keyCode: 16},
    Control: {code: 'ControlLeft', keyCode: 17},
    Alt: {code: 'AltLeft', keyCode: 18},
    Pause: {code: 'Pause', keyCode: 19},
    ScrollLock: {code: 'ScrollLock', keyCode: 145},
    ' ': {code: 'Space', keyCode: 32, text: ' '},
};

// DevTools' modifier bits.
export const ALT = 1, CTRL = 2, META = 4, SHIFT = 8;

// One key down and up. `key` is a KeyboardEvent.key value: a named key or the character typed.
export async function press(cdp, key, {modifiers = 0, code} = {}) {
    const named = NAMED[key];
    const character = !named || named.text;
    const ascii = /^[A-Za-z0-9]$/.test(key) ? key.toUpperCase() : '';
    const down = {
        key,
        code: code ?? named?.code ?? (ascii ? (/\d/.test(ascii) ? `Digit${ascii}` : `Key${ascii}`) : ''),
        windowsVirtualKeyCode: named?.keyCode ?? (ascii ? ascii.charCodeAt(0) : 0),
        modifiers,
    };
    // A key that types, types its text (unless Ctrl or Alt is held, as on a keyboard).
    const text = named?.text ?? (named ? undefined : key);
    if (character && text !== undefined && !(modifiers & (CTRL | ALT))) {
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', text, unmodifiedText: text, ...down});
    } else {
        await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...down});
    }
    await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...down});
}

// Types a script: each character as its key, "\r" as Enter.
export async function type(cdp, script) {
    for (const ch of script) await press(cdp, ch === '\r' ? 'Enter' : ch);
}

// Pastes text into the game as Ctrl+V does: a paste event on its textarea. Returns how long the
// page took to take it, in milliseconds.
export function paste(page, text) {
    return page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        const started = performance.now();
        document.getElementById('keys').dispatchEvent(
            new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        return performance.now() - started;
    }, text);
}

export function saveArtifact(name, data) {
    fs.mkdirSync(ARTIFACTS, {recursive: true});
    const file = path.join(ARTIFACTS, name);
    fs.writeFileSync(file, data);
    return file;
}
