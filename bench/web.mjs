// The web front end's benchmarks, in Debian's headless Chromium on the built site: the size of
// the wasm and of the page, the first frame after navigation, the CPU the page uses while the
// game waits, and the time from a key to its echo on the canvas. Prints every figure.
//
//   node bench/web.mjs [loads] [idle seconds] [keys]     (defaults 20, 10, 500; make web first)
//
// Uses tests/web/browser.mjs and its playwright-core (npm ci in tests/web).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {SITE, openSite, press, settled, type, waitFor} from '../tests/web/browser.mjs';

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

function sizes() {
    console.log('== sizes (gzip -9)');
    const loaded = ['index.html', 'harkimus.css', 'page.js', 'vga.js', 'palette.js', 'harkimus.js', 'harkimus.wasm', 'vga8x16.bin'];
    let raw = 0, packed = 0;
    for (const name of loaded) {
        const data = fs.readFileSync(path.join(SITE, name));
        const gz = zlib.gzipSync(data, {level: 9}).length;
        raw += data.length;
        packed += gz;
        console.log(`${name}: ${data.length} bytes, ${gz} gzip`);
    }
    console.log(`everything the page loads: ${raw} bytes, ${packed} gzip`);
}

// --- CPU of the browser's processes --------------------------------------------------------

const TICKS = 100;  // USER_HZ, as /proc counts utime and stime

function processes() {
    const table = new Map();  // pid -> {ppid, cmdline}
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            table.set(Number(entry), {
                ppid: Number(fields[1]),
                cpu: Number(fields[11]) + Number(fields[12]),  // utime + stime
                cmdline: fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8'),
            });
        } catch {
            // gone meanwhile
        }
    }
    return table;
}

// CPU ticks of every process of the browser started with `profile`, and of the renderer alone.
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
    const share = (ticks) => `${(100 * ticks / TICKS / elapsed).toFixed(2)} %`;
    console.log(`${what}: ${elapsed.toFixed(1)} s; all ${after.processes} processes ${share(after.all - before.all)}` +
                ` of a core, renderer ${share(after.renderer - before.renderer)},` +
                ` page main thread busy ${(1000 * task).toFixed(1)} ms (${(100 * task / elapsed).toFixed(3)} %)`);
}

// --- The benchmarks ----------------------------------------------------------------------

async function firstFrame(count) {
    console.log(`== first frame after navigation (${count} loads, a fresh page each)`);
    const rig = await openSite();
    try {
        const frames = [], loaded = [];
        for (let i = 0; i < count; i++) {
            const page = await rig.page.context().newPage();
            await page.goto(rig.url);
            await page.waitForFunction(() => performance.getEntriesByName('harkimus-first-frame').length > 0);
            const [frame, load] = await page.evaluate(() => [
                performance.getEntriesByName('harkimus-first-frame')[0].startTime,
                performance.getEntriesByType('navigation')[0].loadEventEnd,
            ]);
            frames.push(frame);
            loaded.push(load);
            await page.close();
        }
        show('navigation start to the first frame drawn', quantiles(frames));
        show('navigation start to the load event (for comparison)', quantiles(loaded));
    } finally {
        await rig.close();
    }
}

async function idle(seconds) {
    console.log(`== CPU while the game waits (${seconds} s each, real time)`);
    const blank = await openSite();
    try {
        await blank.page.goto('about:blank');
        await blank.cdp.send('Performance.enable');
        await idleCpu(blank, 'an empty page (the browser alone)', seconds);
    } finally {
        await blank.close();
    }
    const rig = await openSite();
    try {
        const {page, cdp} = rig;
        await cdp.send('Performance.enable');
        await page.goto(rig.url);
        await waitFor('the title', () => page.evaluate(() => window.harkimus?.waitingForKey()), {timeout: 20000});
        await idleCpu(rig, 'the title\'s key wait (nothing blinks, no cursor)', seconds);
        await type(cdp, 'xy');
        await settled(page);
        await idleCpu(rig, 'a command prompt (the cursor blinks)', seconds);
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
await idle(idleSeconds);
await echo(keyCount);
