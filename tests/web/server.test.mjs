// The site's server and the headers it sends: any address that names no file is answered 404 and
// the server goes on; every answer carries the build's Content-Security-Policy, which allows
// index.html's inline scripts and style (by their hashes) and nothing from elsewhere, and no
// other site may frame the page. In the browser, the game plays under that policy with no violation.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

import {describe, it, openGame, settled, SITE, type, waitFor} from './browser.mjs';
import {serve} from '../../web/tools/serve.mjs';
import {inlineScripts, inlineStyles} from '../../web/tools/seal.mjs';

// One request with its path as given, byte for byte (no URL parser tidies it first).
function get(url, rawPath) {
    const {hostname, port} = new URL(url);
    return new Promise((resolve, reject) => {
        const request = http.request({hostname, port, path: rawPath, method: 'GET'}, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                              body: Buffer.concat(chunks).toString('utf8')}));
        });
        request.on('error', reject);
        request.end();
    });
}

async function withServer(body) {
    const {server, url} = await serve(SITE, 0);
    try {
        await body(url);
    } finally {
        server.closeAllConnections();
        await new Promise((resolve) => server.close(resolve));
    }
}

describe('the server', () => {
    it('answers every bad address 404 and goes on serving',
       {timeout: 20000}, () => withServer(async (url) => {
        const bad = [
            '/%00', '/index.html%00', '/%00.html', '/%', '/%E0%A4%A', '/%ff',
            '/..%2f..%2fetc%2fpasswd', '/../../etc/passwd', '/licences/', '/_headers',
            `/${'a'.repeat(5000)}`, '/index.html/',
        ];
        for (const address of bad) {
            const {status} = await get(url, address);
            assert.equal(status, 404, address);
        }
        const page = await get(url, '/');
        assert.equal(page.status, 200);
        assert.match(page.body, /<canvas id="canvas"/);
    }));

    it('sends the whole policy with every file: the page\'s inline scripts and style by hash, '
       + 'nothing else inline, nothing from elsewhere, no framing', {timeout: 20000}, () => withServer(async (url) => {
        const page = await get(url, '/');
        const hash = (body) => `'sha256-${crypto.createHash('sha256').update(body).digest('base64')}'`;
        const scripts = inlineScripts(page.body).map(hash), styles = inlineStyles(page.body).map(hash);
        assert.ok(scripts.length > 0, 'index.html has an inline script');
        assert.ok(styles.length > 0, 'index.html has its stylesheet written in');
        const policy = {
            'default-src': ["'self'"],
            'script-src': ["'self'", "'wasm-unsafe-eval'", ...scripts],
            'style-src': ["'self'", ...styles],
            'object-src': ["'none'"],
            'base-uri': ["'none'"],
            'form-action': ["'none'"],
            'frame-ancestors': ["'none'"],
        };
        const directives = (header) => Object.fromEntries((header ?? '').split(/\s*;\s*/).map((directive) => {
            const [name, ...values] = directive.split(/\s+/);
            return [name, values];
        }));
        for (const file of ['/', '/harkimus.js', '/harkimus.wasm', '/sw.js', '/vga8x16.bin']) {
            const {headers} = await get(url, file);
            assert.deepEqual(directives(headers['content-security-policy']), policy, file);
            assert.equal(headers['x-frame-options'], 'DENY', file);
            assert.equal(headers['x-content-type-options'], 'nosniff', file);
            assert.equal(headers['referrer-policy'], 'no-referrer', file);
        }
        // The headers a host is told to send are the ones served.
        const told = /^ {2}Content-Security-Policy: (.*)$/m.exec(fs.readFileSync(path.join(SITE, '_headers'), 'utf8'));
        assert.deepEqual(directives(told?.[1]), policy, '_headers');
    }));
});

describe('the page under its policy', () => {
    it('plays with no violation, and cannot be framed by another site',
       {timeout: 45000}, async () => {
        const rig = await openGame({
            fast: false,
            beforeLoad: (page) => page.addInitScript(() => {
                window.violations = [];
                document.addEventListener('securitypolicyviolation',
                                          (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
            }),
        });
        try {
            const {page, cdp} = rig;
            await type(cdp, 'xy');
            await settled(page);
            // The inline script ran (it set the screen's size), and the game is WebAssembly.
            assert.notEqual(await page.evaluate(
                () => document.documentElement.style.getPropertyValue('--screen-width')), '');
            assert.deepEqual(await page.evaluate(() => window.violations), []);

            // Another site (another port) framing the page gets nothing of it.
            const framing = http.createServer((request, response) => response
                .writeHead(200, {'content-type': 'text/html'})
                .end(`<!doctype html><iframe src="${rig.url}" title="framed"></iframe>`));
            await new Promise((resolve) => framing.listen(0, '127.0.0.1', resolve));
            try {
                await page.goto(`http://127.0.0.1:${framing.address().port}/`);
            } finally {
                framing.closeAllConnections();
                framing.close();
            }
            await waitFor('the frame', () => page.frames().length === 2);
            const framed = page.frames()[1];
            await framed.waitForLoadState('load');
            assert.equal(await framed.evaluate(() => document.getElementById('canvas') !== null), false);
        } finally {
            await rig.close();
        }
    });
});
