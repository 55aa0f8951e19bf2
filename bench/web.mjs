// The web front end's benchmarks, in Debian's headless Chromium on the built site: the size of
// the wasm and of the page, the first frame with the title's words after navigation on a first
// and on a later visit and when the font's and the wasm's requests start, the CPU the page uses while the game waits (against its targets: a key wait
// within 1.5 times an empty page, the blinking prompt's renderer under 1.2 % of a core), and the
// time from a key to its echo on the canvas. Prints every figure.
//
//   node bench/web.mjs [loads] [idle seconds] [keys]     (defaults 20, 10, 500; make web first)
//
// Uses tests/web/browser.mjs and its playwright-core (npm ci in tests/web).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import os from 'node:os';

import {SITE, findChromium, openSite, playwright, press, settled, type, waitFor} from '../tests/web/browser.mjs';
import {serve} from '../web/tools/serve.mjs';

const [loads = 20, idleSeconds = 10, keyCount = 500] = process.argv.slice(2).map(Number);

function quantiles(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return {n: sorted.length, min: sorted[0], p50: at(0.5), p90: at(0.9), p99: at(0.99), max: sorted.at(-1)};
}

function show(name, q, unit = 'ms') {
    const f = (v) => v.toFixed(2);
    console.log(`${name}: n ${q.n}, min ${f(q.min)}, p50 ${f(q.p50)}, p90 ${f(q.p90)}, p99 ${f(q.p99)}, max ${f(q.max)} ${unit}`);
}

// --- Sizes --------------------------------------------------------------------------------

// What a browser fetches besides, to play offline and to install the site.
const FOR_INSTALLING = ['sw.js', 'manifest.webmanifest', 'icon-48.png'];

function sizes() {
    console.log('== sizes (gzip -9)');
    const loaded = ['index.html', 'page.js', 'vga.js', 'palette.js', 'codes.js', 'harkimus.js', 'harkimus.wasm', 'vga8x16.bin'];
    let raw = 0, packed = 0;
    for (const name of [...loaded, ...FOR_INSTALLING]) {
        const data = fs.readFileSync(path.join(SITE, name));
        const gz = zlib.gzipSync(data, {level: 9}).length;
        raw += data.length;
        packed += gz;
        console.log(`${name}: ${data.length} bytes, ${gz} gzip`);
    }
    console.log(`everything the page loads: ${raw} bytes, ${packed} gzip`);
}

// --- CPU of the browser's processes --------------------------------------------------------

// CPU time of a process in nanoseconds: the sum over its threads of /proc/PID/task/*/schedstat,
// which the scheduler keeps exactly, where utime and stime count 10 ms ticks (a 10 s window of
// a process that uses 1 % would be off by a tenth at every tick it is charged or not).
function schedNs(pid) {
    let ns = 0;
    for (const task of fs.readdirSync(`/proc/${pid}/task`))
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    return ns;
}

function processes() {
    const table = new Map();  // pid -> {ppid, cmdline}
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            table.set(Number(entry), {
                ppid: Number(fields[1]),
                cpu: schedNs(entry),
                cmdline: fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8'),
            });
        } catch {
            // gone meanwhile
        }
    }
    return table;
}

// CPU time (ns) of every process of the browser started with `profile`, and of the renderer
// alone.
function browserCpu(profile) {
    const table = processes();
    const roots = [...table].filter(([, p]) => p.cmdline.includes(profile) && !p.cmdline.includes('--type=')).map(([pid]) => pid);
    const tree = new Set(roots);
    for (let grew = true; grew;) {
        grew = false;
        for (const [pid, p] of table) {
            if (!tree.has(pid) && tree.has(p.ppid)) {
                tree.add(pid);
                grew = true;
            }
        }
    }
    let all = 0, renderer = 0;
    for (const pid of tree) {
        const p = table.get(pid);
        all += p.cpu;
        if (p.cmdline.includes('--type=renderer')) renderer += p.cpu;
    }
    return {all, renderer, processes: tree.size};
}

async function idleCpu(rig, what, seconds) {
    // The browser's start-up work settles first.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const before = browserCpu(rig.profile);
    const metricsBefore = await rig.cdp.send('Performance.getMetrics');
    const start = Date.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const elapsed = (Date.now() - start) / 1000;
    const after = browserCpu(rig.profile);
    const metricsAfter = await rig.cdp.send('Performance.getMetrics');
    const metric = (m, name) => m.metrics.find((x) => x.name === name)?.value ?? 0;
    const task = metric(metricsAfter, 'TaskDuration') - metric(metricsBefore, 'TaskDuration');
    const share = (ns) => 100 * ns / 1e9 / elapsed;
    const all = share(after.all - before.all), renderer = share(after.renderer - before.renderer);
    console.log(`${what}: ${elapsed.toFixed(1)} s; all ${after.processes} processes ${all.toFixed(2)} %` +
                ` of a core, renderer ${renderer.toFixed(2)} %,` +
                ` page main thread busy ${(1000 * task).toFixed(1)} ms (${(100 * task / elapsed).toFixed(3)} %)`);
    return {all, renderer};
}

// --- The benchmarks ----------------------------------------------------------------------

// The reference for the first frame: a page that paints its canvas from inline script, served
// the same way, its first frame marked as the game's page marks its first words.
const REFERENCE = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>An inline canvas</title></head>
<body><canvas id="canvas" width="720" height="400"></canvas>
<script>
document.getElementById('canvas').getContext('2d', {alpha: false}).fillRect(0, 0, 720, 400);
performance.mark('harkimus-first-words');
</script></body></html>
`;

// Navigation start to the mark `name` in a new tab of `context` (and the tab, still open).
async function markedLoad(context, url, name = 'harkimus-first-words') {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction((name) => performance.getEntriesByName(name).length > 0, name, {timeout: 20000});
    const figures = await page.evaluate((name) => {
        const started = (file) => performance.getEntriesByType('resource')
            .find((r) => r.name.endsWith(file))?.startTime ?? NaN;
        return {
            words: performance.getEntriesByName(name)[0].startTime,
            cleared: performance.getEntriesByName('harkimus-first-frame')[0]?.startTime ?? NaN,
            load: performance.getEntriesByType('navigation')[0].loadEventEnd,
            // Answered by the service worker (the network's answer has no worker start).
            worker: performance.getEntriesByType('navigation')[0].workerStart > 0,
            font: started('/vga8x16.bin'),
            wasm: started('/harkimus.wasm'),
        };
    }, name);
    return {page, ...figures};
}

// The first frame with the title's words in it, from the navigation's start: on a first visit
// (a fresh browser context: nothing cached, no service worker) and on a later one (the same
// context once the service worker has taken over, a tab it answered), each against the inline
// canvas page's first frame in the same conditions (its later visit: the same context, the
// page revalidated).
async function firstFrame(count) {
    console.log(`== the first frame with words after navigation (${count} first and later visits)`);
    const {chromium} = await playwright();
    const browser = await chromium.launch({
        executablePath: findChromium(), headless: true, chromiumSandbox: process.getuid?.() !== 0,
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--disable-quic'],
    });
    const game = await serve(SITE, 0);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'harkimus-reference-'));
    fs.writeFileSync(path.join(dir, 'index.html'), REFERENCE);
    const reference = await serve(dir, 0);
    let networkAnswered = 0;
    const figures = {first: [], later: [], inlineFirst: [], inlineLater: [], cleared: [], load: [], font: [], wasm: []};
    try {
        for (let i = 0; i < count; i++) {
            // The reference first, each time: both in the same conditions.
            const plain = await browser.newContext({viewport: {width: 1280, height: 720}});
            const plainFirst = await markedLoad(plain, reference.url);
            figures.inlineFirst.push(plainFirst.words);
            await plainFirst.page.close();
            const plainLater = await markedLoad(plain, reference.url);
            figures.inlineLater.push(plainLater.words);
            await plain.close();

            const context = await browser.newContext({viewport: {width: 1280, height: 720}});
            const first = await markedLoad(context, game.url);
            figures.first.push(first.words);
            for (const name of ['cleared', 'load', 'font', 'wasm']) figures[name].push(first[name]);
            // Taken over, and told the language remembered, as by any visit before a later one.
            await first.page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
                (await caches.keys()).some((name) => name.startsWith('harkimus-')) &&
                await caches.has('harkimus:language') &&
                await (await caches.open('harkimus:language')).match('__language') !== undefined, null, {timeout: 20000});
            await first.page.close();
            // A tab opened just after the worker took over can still be answered by the network,
            // before the browser has the worker's registration for new pages: such a load is no
            // later visit, and is made again.
            let later;
            for (let tries = 0; tries < 20; tries++) {
                later = await markedLoad(context, game.url);
                if (later.worker) break;
                await later.page.close();
                networkAnswered++;
            }
            if (!later.worker) throw new Error('the service worker answered no later visit');
            figures.later.push(later.words);
            await context.close();
        }
        show('first visit: navigation start to the first words drawn', quantiles(figures.first));
        show('first visit: navigation start to the first (cleared) frame', quantiles(figures.cleared));
        show('first visit: navigation start to the load event', quantiles(figures.load));
        show('first visit: navigation start to the font\'s request', quantiles(figures.font));
        show('first visit: navigation start to the wasm\'s request', quantiles(figures.wasm));
        show('first visit: the inline canvas page\'s first frame', quantiles(figures.inlineFirst));
        show('later visit: navigation start to the first words drawn', quantiles(figures.later));
        console.log(`later visit: tabs the network answered instead, loaded again: ${networkAnswered}`);
        show('later visit: the inline canvas page\'s first frame', quantiles(figures.inlineLater));
        const median = (values) => quantiles(values).p50;
        for (const [visit, game, inline, target] of [['first', figures.first, figures.inlineFirst, 2.0],
                                                       ['later', figures.later, figures.inlineLater, 1.5]]) {
            const ratio = median(game) / median(inline);
            console.log(`${visit} visit: the first words against the inline canvas page's frame, p50: ` +
                        `${ratio.toFixed(2)} times (target ${target} at most): ${ratio <= target ? 'ok' : 'OVER'}`);
        }
    } finally {
        reference.server.close();
        game.server.close();
        fs.rmSync(dir, {recursive: true, force: true});
        await browser.close();
    }
}

async function idle(seconds) {
    console.log(`== CPU while the game waits (${seconds} s each, real time)`);
    let empty;
    const blank = await openSite();
    try {
        await blank.page.goto('about:blank');
        await blank.cdp.send('Performance.enable');
        empty = await idleCpu(blank, 'an empty page (the browser alone)', seconds);
    } finally {
        await blank.close();
    }
    const rig = await openSite();
    try {
        const {page, cdp} = rig;
        await cdp.send('Performance.enable');
        await page.goto(rig.url);
        await waitFor('the title', () => page.evaluate(() => window.harkimus?.waitingForKey()), {timeout: 20000});
        const keyWait = await idleCpu(rig, 'the title\'s key wait (nothing blinks, no cursor)', seconds);
        await type(cdp, 'xy');
        await settled(page);
        // Three windows, judged by the median: a single window can catch the browser's own
        // occasional work (a garbage collection, the wasm's late tier-up) that is not the blink's.
        const prompts = [];
        for (let i = 1; i <= 3; i++)
            prompts.push(await idleCpu(rig, `a command prompt (the cursor blinks), window ${i}`, seconds));
        const median = (values) => [...values].sort((a, b) => a - b)[1];
        const prompt = {renderer: median(prompts.map((p) => p.renderer))};
        const verdict = (ok) => (ok ? 'ok' : 'OVER');
        const ratio = keyWait.all / empty.all;
        console.log(`the key wait against the empty page: ${ratio.toFixed(2)} times (target 1.5 at most): ` +
                    verdict(ratio <= 1.5));
        console.log(`the blinking prompt's renderer, the median of three windows: ` +
                    `${prompt.renderer.toFixed(2)} % (target under 1.2 %): ` +
                    verdict(prompt.renderer < 1.2));
        await page.evaluate(() => document.getElementById('keys').blur());
        await idleCpu(rig, 'a command prompt, the page without the focus (a steady cursor)', seconds);
    } finally {
        await rig.close();
    }
}

async function echo(count) {
    console.log(`== key to echo on the canvas (${count} keys at a prompt, one at a time)`);
    const rig = await openSite();
    try {
        const {page, cdp} = rig;
        await page.goto(rig.url);
        await waitFor('the title', () => page.evaluate(() => window.harkimus?.waitingForKey()), {timeout: 20000});
        await type(cdp, 'xy');
        await settled(page);
        // From the keydown's dispatch (a capturing listener on the window sees it first) to the
        // end of the draw that puts its echo on the canvas, and to the next frame after it.
        await page.evaluate(() => {
            window.echoes = [];
            let down = null;
            addEventListener('keydown', () => (down = performance.now()), {capture: true});
            window.harkimus.screen.ondraw = () => {
                if (down === null) return;
                const drawn = performance.now();
                const start = down;
                down = null;
                requestAnimationFrame(() => window.echoes.push([drawn - start, performance.now() - start]));
            };
        });
        for (let i = 0; i < count; i++) {
            await press(cdp, 'abcdefghijklmnopqrstuvwxyzäöå'[i % 29]);
            if (i % 200 === 199) await press(cdp, 'Escape');  // the line stays short of full
        }
        await settled(page);
        const echoes = await page.evaluate(() => window.echoes);
        show('keydown to the echo drawn', quantiles(echoes.map((e) => e[0])));
        show('keydown to the next animation frame after it', quantiles(echoes.map((e) => e[1])));
    } finally {
        await rig.close();
    }
}

console.log(`chromium, playwright-core, site ${SITE}`);
sizes();
await firstFrame(loads);
if (idleSeconds > 0) await idle(idleSeconds);
if (keyCount > 0) await echo(keyCount);
