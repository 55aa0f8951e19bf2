// The last step of the site's build, once every other file of it is made: it seals one version.
//
//   node seal.mjs SITE_DIR SW_TEMPLATE FILE...
//
// - SITE_DIR/_headers: the HTTP headers every host should send with the site (serve.mjs sends
//   them; Netlify and Cloudflare Pages read this file as it is; elsewhere set the same). The
//   Content-Security-Policy allows index.html's inline scripts and styles by their SHA-256,
//   worked out here from the built page, so a script or style added or changed there is allowed
//   with no hand-kept hash.
// - SITE_DIR/sw.js: the service worker, with the version's files (FILE..., relative to SITE_DIR),
//   each with the SHA-256 of its content as Subresource Integrity writes it ('sha256-' and the
//   digest in base64), against which the worker checks what the server sends before it keeps
//   any; and a version name made from their names and contents: a deploy that changes any file
//   changes sw.js, and the browser fills a new cache with the new set.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

// Every inline <script> of the page (none with a src): what the policy must allow by hash.
export function inlineScripts(html) {
    return [...html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/gi)]
        .filter(([, attributes]) => !/\bsrc\s*=/i.test(attributes))
        .map(([, , body]) => body);
}

// Every <style> of the page: the stylesheet is written in (first_frame.mjs).
export function inlineStyles(html) {
    return [...html.matchAll(/<style\b[^>]*>([\s\S]*?)<\/style>/gi)].map(([, body]) => body);
}

export function contentSecurityPolicy(html) {
    const hash = (body) => `'sha256-${crypto.createHash('sha256').update(body, 'utf8').digest('base64')}'`;
    const styles = inlineStyles(html).map(hash);
    return [
        "default-src 'self'",
        // The game is WebAssembly: compiling it needs wasm-unsafe-eval, which allows no eval().
        `script-src 'self' 'wasm-unsafe-eval' ${inlineScripts(html).map(hash).join(' ')}`.trimEnd(),
        ...(styles.length ? [`style-src 'self' ${styles.join(' ')}`] : []),
        "object-src 'none'",
        "base-uri 'none'",
        "form-action 'none'",
        "frame-ancestors 'none'",
    ].join('; ');
}

export function headers(html) {
    return {
        'Content-Security-Policy': contentSecurityPolicy(html),
        'X-Frame-Options': 'DENY',  // frame-ancestors for browsers that predate it
        'X-Content-Type-Options': 'nosniff',
        'Referrer-Policy': 'no-referrer',
    };
}

function main([site, template, ...files]) {
    if (!site || !template || files.length === 0) {
        console.error('usage: node seal.mjs SITE_DIR SW_TEMPLATE FILE...');
        process.exit(2);
    }
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    const lines = Object.entries(headers(html)).map(([name, value]) => `  ${name}: ${value}`);
    fs.writeFileSync(path.join(site, '_headers'),
                     `# The headers to send with every file of the site (made by web/tools/seal.mjs).\n/*\n${lines.join('\n')}\n`);

    files = [...new Set(files)].sort();
    const version = crypto.createHash('sha256');
    const integrity = {};
    for (const file of files) {
        const content = fs.readFileSync(path.join(site, file));
        version.update(`${file}\0`);
        version.update(content);
        integrity[file] = `sha256-${crypto.createHash('sha256').update(content).digest('base64')}`;
    }
    const worker = fs.readFileSync(template, 'utf8')
        .replace("'@VERSION@'", JSON.stringify(version.digest('hex').slice(0, 16)))
        .replace("{'@FILES@': '@INTEGRITY@'}", JSON.stringify(integrity, null, 4));
    if (worker.includes('@VERSION@') || worker.includes('@FILES@'))
        throw new Error(`${template}: no place for the version or the file list`);
    fs.writeFileSync(path.join(site, 'sw.js'), worker);
}

if (import.meta.url === `file://${process.argv[1]}`) main(process.argv.slice(2));
