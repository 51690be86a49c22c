'use strict';
// A static server for the site (build-web/site/) on 127.0.0.1 that counts
// what it sends, with a host's caching headers (web/serve.py's: hashed names
// immutable, the fixed names revalidated).
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};
// name.0123456789.ext: a name web/site.py gave a file from its content's hash.
const HASHED = /\.[0-9a-f]{10}(\.[A-Za-z0-9]+)$/;

// The name a file has in the build (moonbay.wasm for moonbay.0123456789.wasm).
function BuildName(file) {
  return path.basename(file).replace(HASHED, '$1');
}

// Serves `root`; with `gzip`, answers gzip-accepting requests compressed, as
// a production server would; with `precompressed`, answers with the site's
// own .br or .gz copy as web/serve.py does (brotli first); with `keep`, lets
// the browser keep every file, fixed names too (a benchmark's return visit).
// The files named in `missing` (by their build names) answer 404. `sent`
// lists every answered request with the bytes of its body that went over the
// wire; `root` may be changed to serve another build at the same address.
async function Serve(root, { gzip = false, precompressed = false, keep = false, missing = [] } = {}) {
  const sent = [];
  const cache = new Map(); // path -> gzipped bytes
  const served = {
    // Absolute, so that a folder given relative to the working folder serves too.
    root: path.resolve(root),
    sent,
  };
  const server = http.createServer((request, response) => {
    const base = served.root;
    const url = new URL(request.url, 'http://127.0.0.1');
    let relative = decodeURIComponent(url.pathname);
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.join(base, path.normalize(relative).replace(/^(\.\.[/\\])+/, ''));
    const absent = missing.includes(BuildName(file)) || !fs.existsSync(file) || !fs.statSync(file).isFile();
    if (!file.startsWith(base) || absent) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found');
      sent.push({ path: relative, status: 404, bytes: 0, raw: 0 });
      return;
    }
    let body = fs.readFileSync(file);
    const raw = body.length;
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': keep ? 'max-age=3600' : HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      Vary: 'Accept-Encoding',
    };
    const accepts = request.headers['accept-encoding'] || '';
    if (precompressed) {
      for (const [coding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (new RegExp(`\\b${coding}\\b`).test(accepts) && fs.existsSync(file + suffix)) {
          body = fs.readFileSync(file + suffix);
          headers['Content-Encoding'] = coding;
          break;
        }
      }
    } else if (gzip && /\bgzip\b/.test(accepts)) {
      if (!cache.has(file)) cache.set(file, zlib.gzipSync(body, { level: 9 }));
      body = cache.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
    sent.push({ path: relative, status: 200, bytes: body.length, raw, encoding: headers['Content-Encoding'] || null });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  served.url = `http://127.0.0.1:${port}/`;
  served.close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return served;
}

module.exports = { Serve, BuildName };
