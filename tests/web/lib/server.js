'use strict';
// A static server for build-web/ on 127.0.0.1 that counts what it sends.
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
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// Serves `root`; with `gzip`, answers gzip-accepting requests compressed, as
// a production server would; with `keep`, lets the browser keep the files
// (a return visit); the files named in `missing` answer 404. `sent`
// lists every answered request with the bytes that went over the wire.
async function Serve(root, { gzip = false, keep = false, missing = [] } = {}) {
  const sent = [];
  const cache = new Map(); // path -> gzipped bytes
  // Absolute, so that a folder given relative to the working folder serves too.
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let relative = decodeURIComponent(url.pathname);
    if (relative.endsWith('/')) relative += 'index.html';
    const file = path.join(base, path.normalize(relative).replace(/^(\.\.[/\\])+/, ''));
    const absent = missing.includes(path.basename(file)) || !fs.existsSync(file) || !fs.statSync(file).isFile();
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
      'Cache-Control': keep ? 'max-age=3600' : 'no-store',
    };
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      if (!cache.has(file)) cache.set(file, zlib.gzipSync(body, { level: 9 }));
      body = cache.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
    sent.push({ path: relative, status: 200, bytes: body.length, raw });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    sent,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

module.exports = { Serve };
