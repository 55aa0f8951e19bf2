// Audits of the site as `make serve` serves it: Lighthouse's four categories on its mobile and
// desktop profiles, each 100, with no layout shift; and axe-core's accessibility rules, with no
// violation, on a phone in a game (the game as text there; Lighthouse's mobile profile, 412
// pixels across, shows it too) and on a desktop after one. Keeps Lighthouse's reports as
// artefacts.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import {closeOnFailure, describe, findChromium, it, openGame, saveArtifact, settled, SITE, type,
        waitFor} from './browser.mjs';
import {serve} from '../../web/tools/serve.mjs';
import {TO_SIGNPOST} from './walkthrough.mjs';

const require = createRequire(import.meta.url);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

async function lighthouseReport(profile) {
    let lighthouse, launch, desktop;
    try {
        lighthouse = (await import('lighthouse')).default;
        ({launch} = await import('chrome-launcher'));
        desktop = (await import('lighthouse/core/config/desktop-config.js')).default;
    } catch {
        throw new Error('lighthouse is missing: run "npm ci" in tests/web (make test does)');
    }
    const {server, url} = await serve(SITE, 0);
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'harkimus-lighthouse-'));
    let chrome;
    const forget = closeOnFailure(async () => {
        await chrome?.kill();
        server.close();
    });
    try {
        chrome = await launch({
            chromePath: findChromium(),
            userDataDir,
            chromeFlags: ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-sync',
                          '--disable-background-networking', '--disable-component-update',
                          ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
        });
        // Asynchronous, as the server answers from this same process.
        const result = await lighthouse(url, {port: chrome.port, output: 'json', logLevel: 'error',
                                              onlyCategories: CATEGORIES},
                                        profile === 'desktop' ? desktop : undefined);
        saveArtifact(`lighthouse-${profile}.json`, result.report);
        return result.lhr;
    } finally {
        forget();
        await chrome?.kill();
        server.close();
        fs.rmSync(userDataDir, {recursive: true, force: true});
    }
}

function failing(lhr) {
    const scores = Object.fromEntries(CATEGORIES.map((c) => [c, Math.round(lhr.categories[c].score * 100)]));
    const audits = Object.values(lhr.audits)
        .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' &&
                       a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
        .map((a) => `${a.id}: ${a.title}`);
    return {scores, audits};
}

describe('Lighthouse', () => {
    for (const profile of ['mobile', 'desktop']) {
        it(`scores 100 in every category on the ${profile} profile, with no layout shift`,
           {timeout: 240000}, async () => {
            // The performance score varies from run to run with the machine's load (its timings
            // are measured), so a report short of 100 is taken again, up to three in all, as
            // Lighthouse's own advice on variability has it; the other categories do not vary.
            let lhr, scores, audits;
            for (let run = 0; run < 3; run++) {
                lhr = await lighthouseReport(profile);
                ({scores, audits} = failing(lhr));
                if (CATEGORIES.every((c) => scores[c] === 100)) break;
            }
            assert.deepEqual(scores, Object.fromEntries(CATEGORIES.map((c) => [c, 100])), audits.join('\n'));
            assert.equal(lhr.audits['cumulative-layout-shift'].numericValue, 0);
        });
    }
});

async function axeViolations(page) {
    await page.evaluate(fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8'));
    const result = await page.evaluate(() => window.axe.run(document, {
        runOnly: ['wcag2a', 'wcag2aa', 'wcag21aa', 'best-practice'],
    }));
    return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
}

describe('axe-core', () => {
    it('finds nothing on a phone in a game and at its end, in the game as text', {timeout: 60000}, async () => {
        const rig = await openGame({width: 390, height: 844, touch: true, scale: 3});
        try {
            await type(rig.cdp, 'xy');
            await settled(rig.page);
            assert.equal(await rig.page.evaluate(() => document.documentElement.dataset.view), 'text');
            assert.deepEqual(await axeViolations(rig.page), []);
            // And the whole story so far at its end: the spent menus, the pictures and tables,
            // a table too wide for the view scrolling sideways.
            await type(rig.cdp, [...TO_SIGNPOST, 'A\r'].join(''));
            await waitFor('the end', () => rig.page.evaluate(() => !window.harkimus.running()));
            assert.deepEqual(await axeViolations(rig.page), []);
        } finally {
            await rig.close();
        }
    });

    it('finds nothing on a phone with a game taken up from the last visit, and its offer', {timeout: 60000},
       async () => {
        const rig = await openGame({width: 390, height: 844, touch: true, scale: 3});
        try {
            await type(rig.cdp, 'xy');
            await settled(rig.page);
            await rig.page.reload();
            await rig.page.waitForFunction(() => window.harkimus?.running());
            await waitFor('the offer', () => rig.page.evaluate(() => !document.getElementById('new-game').hidden));
            assert.deepEqual(await axeViolations(rig.page), []);
        } finally {
            await rig.close();
        }
    });

    it('finds nothing on a desktop once the game has ended, in English',
       {timeout: 60000}, async () => {
        const rig = await openGame({locale: 'en-US'});
        try {
            await type(rig.cdp, ['x', 'y', ...TO_SIGNPOST, 'A\r'].join(''));
            await waitFor('the end', () => rig.page.evaluate(() => !window.harkimus.running()));
            assert.deepEqual(await axeViolations(rig.page), []);
        } finally {
            await rig.close();
        }
    });
});
