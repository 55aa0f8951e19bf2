// A static file server for the site, on 127.0.0.1 only: what `make serve` runs, and what the
// browser tests and benchmarks serve the site with.
//
//   node serve.mjs SITE_DIR [PORT]     (PORT: the PORT variable, else 8000; 0 picks a free one)
//
// Prints the address once it listens. Imported, serve(dir, port) resolves to {server, url};
// serve(dir, port, {before}) first hands each request to before(request, response), which
// answers it itself by returning true (the tests' failing deploys).
//
// Served as a web server should serve the site: text and WebAssembly gzipped for a browser that
// takes it, and every file checked for changes before it is used again (no-cache with an ETag:
// the files keep their names from one version to the next, so none may be kept unchecked), and
// with the headers the build wrote into the site's _headers (its Content-Security-Policy and
// the rest: web/tools/seal.mjs), which any other host should send too. An address that names no
// file of the site, whatever bytes it holds, is answered 404 and the server goes on.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain; charset=utf-8',
    '.bin': 'application/octet-stream',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};
const COMPRESSED = new Set(['.html', '.css', '.js', '.mjs', '.wasm', '.txt', '.bin', '.webmanifest']);

// The headers of a Netlify-style _headers file ("/*" and then "  Name: value" lines), for every
// path: all the site's are.
export function readHeaders(file) {
    let text;
    try {
        text = fs.readFileSync(file, 'utf8');
    } catch {
        return {};
    }
    return Object.fromEntries(text.split('\n')
        .map((line) => /^\s+([\w-]+):\s*(.*?)\s*$/.exec(line))
        .filter(Boolean)
        .map(([, name, value]) => [name.toLowerCase(), value]));
}

export function serve(root, port = 0, {before = () => false} = {}) {
    root = path.resolve(root);
    const siteHeaders = readHeaders(path.join(root, '_headers'));
    const answer = (request, response) => {
        let name;
        try {
            name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        } catch {
            name = '';
        }
        if (name.endsWith('/')) name += 'index.html';
        // No file name holds a NUL (the file system would refuse it with an exception).
        const file = name.includes('\0') ? root : path.join(root, path.normalize(name));
        if (!file.startsWith(root + path.sep) || path.basename(file) === '_headers' ||
            (request.method !== 'GET' && request.method !== 'HEAD')) {
            response.writeHead(404, {'content-type': 'text/plain'}).end('not found\n');
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404, {'content-type': 'text/plain'}).end('not found\n');
                return;
            }
            const extension = path.extname(file);
            const gzip = COMPRESSED.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
            const tag = `"${crypto.createHash('sha1').update(data).digest('base64url')}${gzip ? '-gz' : ''}"`;
            const headers = {
                ...siteHeaders,
                'content-type': TYPES[extension] ?? 'application/octet-stream',
                'cache-control': 'no-cache',
                'etag': tag,
                'vary': 'accept-encoding',
                'x-content-type-options': 'nosniff',
            };
            if (request.headers['if-none-match'] === tag) {
                response.writeHead(304, headers).end();
                return;
            }
            if (gzip) {
                data = zlib.gzipSync(data, {level: 9});
                headers['content-encoding'] = 'gzip';
            }
            headers['content-length'] = data.length;
            response.writeHead(200, headers);
            response.end(request.method === 'HEAD' ? undefined : data);
        });
    };
    // Whatever a request holds, it costs the server at most its own answer.
    const server = http.createServer((request, response) => {
        try {
            if (!before(request, response)) answer(request, response);
        } catch (error) {
            console.error(`serve.mjs: ${request.url}: ${error.message}`);
            if (!response.headersSent) response.writeHead(404, {'content-type': 'text/plain'});
            response.end();
        }
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            server.off('error', reject);
            resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [root, portArgument] = process.argv.slice(2);
    if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
        console.error(`usage: node serve.mjs SITE_DIR [PORT]${root ? ` (no index.html in ${root}: run make web)` : ''}`);
        process.exit(2);
    }
    const port = Number(portArgument ?? process.env.PORT ?? 8000);
    serve(root, port).then(
        ({url}) => console.log(`serving ${path.resolve(root)} at ${url} (Ctrl-C stops)`),
        (error) => {
            console.error(`serve.mjs: cannot listen on 127.0.0.1:${port}: ${error.message}` +
                          (error.code === 'EADDRINUSE' ? ' (try PORT=0 for a free port)' : ''));
            process.exit(1);
        });
}
