// The browser tests' and benchmarks' rig: Debian's headless Chromium, driven over the DevTools
// protocol by playwright-core, on the site served from 127.0.0.1; keys typed with
// Input.dispatchKeyEvent (key, code and text set, as a real keyboard gives them); the screen read
// from #screen-text. Whatever is missing (the site, Chromium, playwright-core) fails with a line
// that says how to get it.
//
// The browser tests fail fast: each is declared with this file's `it`, which wants its timeout,
// and a test still running then fails with what it was doing (the last thing waited for). The
// first failure in a file closes every browser still open and skips the file's other tests, so
// that a fault costs seconds and names itself rather than holding the run until ctest gives up.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as nodeTest from 'node:test';
import {fileURLToPath} from 'node:url';

import {serve} from '../../web/tools/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const checkout = path.resolve(here, '../..');

export const SITE = process.env.HARKIMUS_SITE ?? path.join(checkout, 'build-web/site');
export const GOLDENS = process.env.HARKIMUS_GOLDENS ?? path.join(checkout, 'tests/goldens');
export const ARTIFACTS = process.env.HARKIMUS_ARTIFACTS ?? path.join(checkout, 'build-web/tests/web-artifacts');

export {describe, after, afterEach} from 'node:test';

// What the running test is doing, for the message of a test that runs out of time.
let doing = 'starting';
// What to close should a test fail: every browser and server still open.
const open = new Set();
// The first failure in this file, which the tests after it are skipped for.
let firstFailure = null;
let exitHooked = false;

async function closeAll() {
    // Each gets a few seconds: a browser that does not close is ended with the process.
    await Promise.all([...open].map((close) => Promise.race([
        Promise.resolve().then(close).catch(() => {}),
        new Promise((resolve) => setTimeout(resolve, 5000).unref()),
    ])));
    open.clear();
}

// Runs `body` as a step of the file's tests: skipped after a failure, failing once `timeout`
// milliseconds have gone by, and closing what is open when it fails.
async function guarded(name, timeout, t, body) {
    if (firstFailure) {
        t.skip?.(firstFailure);  // a hook has nothing to skip: it only does nothing
        return;
    }
    if (!exitHooked) {
        exitHooked = true;
        // Once every test has ended, nothing that hangs keeps the file's process from ending.
        nodeTest.after(() => {
            if (firstFailure) setTimeout(() => process.exit(1), 5000).unref();
        });
    }
    doing = 'starting';
    let timer;
    const expired = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error(`not done within ${timeout / 1000} s, ${doing}`)), timeout);
    });
    try {
        await Promise.race([Promise.resolve().then(() => body(t)), expired]);
    } catch (error) {
        firstFailure = `skipped: "${name}" failed before`;
        await closeAll();
        throw error;
    } finally {
        clearTimeout(timer);
    }
}

// node:test's it, before and beforeEach, with a timeout each (in milliseconds) that fits them.
export function it(name, {timeout, ...options}, body) {
    if (!(timeout > 0)) throw new Error(`${name}: a browser test names its timeout`);
    nodeTest.it(name, options, (t) => guarded(name, timeout, t, body));
}

export function before(body, {timeout}) {
    nodeTest.before((t) => guarded('before', timeout, t, body));
}

export function beforeEach(body, {timeout}) {
    nodeTest.beforeEach((t) => guarded('beforeEach', timeout, t, body));
}

// Closed if a test fails before it closes itself (a browser of a test's own, say); returns
// the function that forgets it again.
export function closeOnFailure(close) {
    open.add(close);
    return () => open.delete(close);
}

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

export async function playwright() {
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
    doing = 'starting Chromium';
    try {
        context = await chromium.launchPersistentContext(profile, {
            executablePath,
            timeout: 60000,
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
    // Page actions (a load, a click) wait this long at most.
    context.setDefaultTimeout(30000);
    doing = 'opening a page';
    const page = context.pages()[0] ?? await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const cdp = await context.newCDPSession(page);
    const stopServer = () => new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
    });
    let stopped = null;
    let closed = null;
    const close = async () => {
        await context.close();
        stopped ??= stopServer();
        await stopped;
        fs.rmSync(profile, {recursive: true, force: true});
    };
    const forget = closeOnFailure(() => (closed ??= close()));
    doing = 'after opening the site';
    return {
        page, cdp, url, errors, profile, context,
        stopServer() {
            stopped ??= stopServer();
            return stopped;
        },
        close() {
            forget();
            closed ??= close();
            return closed;
        },
    };
}

// Loads the game and waits until it runs. With `fast`, its pauses run on virtual time (the blink
// and the cursor are frozen first, or their timers would race virtual time on). `beforeLoad`
// is given the page before it loads.
export async function openGame({fast = true, beforeLoad, ...options} = {}) {
    const rig = await openSite(options);
    await beforeLoad?.(rig.page);
    doing = 'loading the game';
    await rig.page.goto(rig.url);
    await rig.page.waitForFunction(() => window.harkimus?.running(), null, {timeout: 10000});
    doing = 'after loading the game';
    if (fast) await fastTime(rig);
    return rig;
}

// The game's waits pass at once, on virtual time. It stands still while a request is under way:
// a page loaded again on virtual time that leapt on meanwhile had its requests through the
// service worker fail now and then (net::ERR_FAILED at once, on a loaded machine), and its game
// never started.
export async function fastTime({page, cdp}) {
    await page.evaluate(() => window.harkimus.screen.freeze(0));
    await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'pauseIfNetworkFetchesPending'});
}

export function screenText(page) {
    return page.evaluate(() => document.getElementById('screen-text').textContent);
}

// Polls from here, in real time: the page's own timers may run on virtual time.
export async function waitFor(what, check, {timeout = 10000} = {}) {
    const end = Date.now() + timeout;
    let last;
    doing = `waiting for ${what}`;
    for (;;) {
        last = await check();
        if (last) {
            doing = `after waiting for ${what}`;
            return last;
        }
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
