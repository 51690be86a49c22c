'use strict';
// The deployable site (build-web/site/, or MOONBAY_WEB_DIR) as a phone meets
// it, in Debian's headless Chromium: web/serve.py's encodings, caching and
// types; the manifest and icons Chromium reads; the service worker's offline
// copy, second visit and update to a new build; the pages whose worker cannot
// register; the persistent storage request; the safe areas.
const assert = require('node:assert/strict');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { test, before, after } = require('node:test');
const { PNG } = require('pngjs');

const { Launch, LaunchProfile, NewPage, Watch, OpenGame, WaitReady, Command } = require('./lib/browser');
const { Serve, BuildName } = require('./lib/server');
const { SOURCE } = require('./lib/playthrough');
const { GameArea, CanvasToPage, TitleButtonCentre, WaitFrames, TitleObjects } = require('./lib/page_geometry');

const SITE = process.env.MOONBAY_WEB_DIR || path.join(SOURCE, 'build-web', 'site');
// The page's files under their own names, which web/site.py made the site of.
const FILES = path.join(SITE, '..', 'files');
const SECOND_VISIT_LIMIT = 20000;

let browser;
const errors = [];

before(async () => {
  if (!fs.existsSync(path.join(SITE, 'index.html'))) throw new Error(`no site in ${SITE}: ./scripts/web builds it`);
  browser = await Launch();
});

after(async () => {
  if (browser) await browser.close();
});

function SiteFile(buildName) {
  const found = fs.readdirSync(SITE).filter((n) => !/\.(br|gz)$/.test(n) && BuildName(n) === buildName);
  assert.equal(found.length, 1, `one ${buildName} in the site: ${found}`);
  return found[0];
}

// web/serve.py on a free port (https with `tls`: [CERT, KEY]); resolves with its address once it listens.
async function StartServePy(folder, tls = []) {
  const child = spawn('/usr/bin/python3', [path.join(SOURCE, 'web/serve.py'), folder, '0', '127.0.0.1', ...tls], { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await new Promise((resolve, reject) => {
    let out = '', said = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /at (https?:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    child.stderr.on('data', (chunk) => { said += chunk; });
    child.once('exit', (code) => reject(new Error(`serve.py exited (${code}): ${out}${said}`)));
  });
  return { url, close: () => new Promise((resolve) => { child.once('exit', resolve); child.kill('SIGTERM'); }) };
}

function Get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

function Decoded(answer) {
  const coding = answer.headers['content-encoding'];
  if (coding === 'br') return zlib.brotliDecompressSync(answer.body);
  if (coding === 'gzip') return zlib.gunzipSync(answer.body);
  return answer.body;
}

test('serve.py answers as a host: the precompressed copy asked for, caching by name, MIME types, 304s and 404s', async () => {
  const server = await StartServePy(SITE);
  try {
    const wasm = SiteFile('moonbay.wasm');
    const cases = [
      // [file, Accept-Encoding, encoding, type, caching]
      ['', 'gzip, deflate, br', 'br', 'text/html; charset=utf-8', 'no-cache', 'index.html'],
      [wasm, 'gzip, deflate, br', 'br', 'application/wasm', 'public, max-age=31536000, immutable'],
      [wasm, 'gzip', 'gzip', 'application/wasm', 'public, max-age=31536000, immutable'],
      [wasm, 'br;q=0, gzip;q=0.5', 'gzip', 'application/wasm', 'public, max-age=31536000, immutable'],
      [wasm, undefined, undefined, 'application/wasm', 'public, max-age=31536000, immutable'],
      [SiteFile('moonbay.data'), 'br', 'br', 'application/octet-stream', 'public, max-age=31536000, immutable'],
      [SiteFile('moonbay.js'), 'br', 'br', 'text/javascript; charset=utf-8', 'public, max-age=31536000, immutable'],
      [SiteFile('icon-512.png'), 'br', 'br', 'image/png', 'public, max-age=31536000, immutable'],
      [SiteFile('favicon.ico'), 'identity', undefined, 'image/x-icon', 'public, max-age=31536000, immutable'],
      ['manifest.webmanifest', 'br', 'br', 'application/manifest+json', 'no-cache'],
      ['sw.js', 'gzip, br', 'br', 'text/javascript; charset=utf-8', 'no-cache'],
    ];
    for (const [file, accept, encoding, type, caching, onDisk = file] of cases) {
      const where = `${file || '/'} for Accept-Encoding ${accept}`;
      const answer = await Get(server.url + file, accept === undefined ? {} : { 'Accept-Encoding': accept });
      assert.equal(answer.status, 200, where);
      assert.equal(answer.headers['content-encoding'], encoding, where);
      assert.equal(answer.headers['content-type'], type, where);
      assert.equal(answer.headers['cache-control'], caching, where);
      assert.equal(answer.headers.vary, 'Accept-Encoding', where);
      assert.equal(Number(answer.headers['content-length']), answer.body.length, where);
      assert.ok(Decoded(answer).equals(fs.readFileSync(path.join(SITE, onDisk))), `${where}: the file's own bytes`);
      const again = await Get(server.url + file, { 'Accept-Encoding': accept || '', 'If-None-Match': answer.headers.etag });
      assert.equal(again.status, 304, `${where} again with its ETag`);
    }
    for (const file of [`${wasm}.br`, 'no-such-file.js', '..%2f..%2fetc%2fpasswd', '%2e%2e/%2e%2e/etc/passwd'])
      assert.equal((await Get(server.url + file)).status, 404, file);
  } finally {
    await server.close();
  }
});

test('serve.py serves https with the certificate and key it is given, and refuses ones that do not load', async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'moonbay-tls-'));
  const [cert, key] = [path.join(work, 'cert.pem'), path.join(work, 'key.pem')];
  try {
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
      '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key, '-out', cert], { stdio: 'ignore' });
    const server = await StartServePy(SITE, [cert, key]);
    try {
      assert.match(server.url, /^https:/);
      const answer = await new Promise((resolve, reject) => {
        https.get(server.url, { ca: fs.readFileSync(cert), headers: { 'Accept-Encoding': 'br' } }, (response) => {
          const chunks = [];
          response.on('data', (c) => chunks.push(c));
          response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
        }).on('error', reject);
      });
      assert.equal(answer.status, 200);
      assert.ok(Decoded(answer).equals(fs.readFileSync(path.join(SITE, 'index.html'))));
    } finally {
      await server.close();
    }
    await assert.rejects(StartServePy(SITE, [key, cert]), /does not load/);
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('Chromium reads the manifest with no installability error; the icons are the sizes it names', async () => {
  const server = await StartServePy(SITE);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'moonbay-profile-'));
  const context = await LaunchProfile(profile, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = context.pages()[0] || await context.newPage();
  Watch(page, errors);
  const encodings = new Map();
  page.on('response', async (response) => encodings.set(BuildName(new URL(response.url()).pathname) || 'index.html', (await response.allHeaders())['content-encoding']));
  try {
    await OpenGame(page, server.url);
    const cdp = await context.newCDPSession(page);
    const { url, errors: manifestErrors, parsed } = await cdp.send('Page.getAppManifest', {});
    assert.ok(url.endsWith('/manifest.webmanifest'), url);
    assert.deepEqual(manifestErrors, []);
    const manifest = JSON.parse(fs.readFileSync(path.join(SITE, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    for (const key of ['name', 'short_name', 'description', 'start_url', 'background_color', 'theme_color']) assert.ok(manifest[key], key);
    assert.ok(parsed, 'Chromium parsed it');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const purposes = [];
    for (const icon of manifest.icons) {
      const png = PNG.sync.read(fs.readFileSync(path.join(SITE, icon.src)));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      purposes.push(`${icon.sizes} ${icon.purpose}`);
      // The maskable icon fills its square; the others round their corners off.
      const corner = png.data[3];
      assert.equal(corner, icon.purpose === 'maskable' ? 255 : 0, `${icon.src}: the corner's opacity`);
    }
    assert.deepEqual(purposes.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    const links = await page.evaluate(() => ({
      apple: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
      favicon: document.querySelector('link[rel="icon"]')?.getAttribute('href'),
      capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content,
    }));
    assert.equal(PNG.sync.read(fs.readFileSync(path.join(SITE, links.apple))).width, 180, 'the apple-touch-icon');
    assert.equal(fs.readFileSync(path.join(SITE, links.favicon)).readUInt16LE(4), 3, 'the favicon holds 16, 32 and 48');
    assert.equal(links.capable, 'yes');
    for (const file of ['index.html', 'moonbay.wasm', 'moonbay.data', 'moonbay.js'])
      assert.equal(encodings.get(file), 'br', `${file} came brotli-encoded to Chromium`);
  } finally {
    await context.close();
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

async function ToTitle(page) {
  for (const line of ['wait 1.1', 'tap /Stage1', 'wait 1.1']) assert.equal((await Command(page, line)).ok, true, line);
  assert.equal((await Command(page, 'state')).screen, 'title');
}

// Start on a new profile, Continue where a page before saved progress.
async function IntoFirstRoom(page, button = 'Start') {
  await ToTitle(page);
  for (const line of [`tap /Title/${button}`, 'wait 4.1']) assert.equal((await Command(page, line)).ok, true, line);
  const state = await Command(page, 'state');
  assert.equal(state.screen, 'game');
  assert.equal(state.view, 'V01_01');
}

// Until the page's worker controls it, with this build's cache filled.
async function WaitOffline(page) {
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
}

// The site's files a page got (Resource Timing), by build name, with the bytes that came over the network.
async function Fetched(page) {
  return page.evaluate(() => performance.getEntriesByType('resource').map((e) => ({ name: new URL(e.name).pathname.slice(1), transfer: e.transferSize })));
}

test('the loading bar counts the files\' own bytes when the host sends them brotli-encoded', async () => {
  const server = await Serve(SITE, { precompressed: true });
  const { context, page } = await NewPage(browser, errors);
  try {
    // Slow enough for the bar to move a few times.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 4e6, uploadThroughput: 1e6 });
    await page.addInitScript(() => {
      window.moonbayProgressShown = [];
      document.addEventListener('DOMContentLoaded', () => {
        const detail = document.getElementById('detail');
        new MutationObserver(() => window.moonbayProgressShown.push(detail.textContent)).observe(detail, { childList: true, characterData: true, subtree: true });
      });
    });
    await OpenGame(page, server.url);
    const shown = (await page.evaluate(() => window.moonbayProgressShown)).filter((t) => t);
    const size = (name) => fs.statSync(path.join(SITE, SiteFile(name))).size;
    const total = ((size('moonbay.wasm') + size('moonbay.data')) / 1048576).toFixed(1);
    assert.ok(shown.length >= 3, `the bar moved: ${shown}`);
    for (const text of shown) {
      const [loaded, of] = text.split(' / ').map(parseFloat);
      assert.equal(text.endsWith(` / ${total} MB`), true, `"${text}" counts to ${total} MB`);
      assert.ok(loaded <= of, text);
    }
    assert.equal(shown[shown.length - 1], `${total} / ${total} MB`);
  } finally {
    await context.close();
    await server.close();
  }
});

// A fresh profile's first visit to `server`, closed once the worker holds the offline copy.
async function FirstVisit(server) {
  const { context, page } = await NewPage(browser, errors);
  await OpenGame(page, server.url);
  await WaitOffline(page);
  await page.close();
  return context;
}

test('a second visit fetches no game file, and with the network cut a reload plays from the title into the first room', async () => {
  const server = await Serve(SITE, { precompressed: true });
  let context;
  try {
    context = await FirstVisit(server);
    const before = server.sent.length;
    const second = await context.newPage();
    await OpenGame(second, server.url);
    const wire = server.sent.slice(before);
    assert.deepEqual(wire.map((s) => s.path).filter((p) => p !== '/sw.js'), [], 'only the worker\'s update check reaches the host');
    const bytes = wire.reduce((n, s) => n + s.bytes, 0);
    assert.ok(bytes <= SECOND_VISIT_LIMIT, `${bytes} bytes on the second visit (limit ${SECOND_VISIT_LIMIT})`);
    const got = await Fetched(second);
    assert.ok(got.length >= 8, `the page's files: ${got.map((g) => g.name)}`);
    assert.deepEqual(got.filter((g) => g.transfer > 0), [], 'every file from the cache');

    await context.setOffline(true);
    await second.reload();
    await WaitReady(second);
    await IntoFirstRoom(second);
  } finally {
    if (context) await context.close();
    await server.close();
  }
});

// Build B: build A's files with a page script that marks itself, made into a site by web/site.py.
function MakeSecondBuild(work) {
  const files = path.join(work, 'files');
  fs.cpSync(FILES, files, { recursive: true });
  fs.appendFileSync(path.join(files, 'page.js'), "\nwindow.moonbaySecondBuild = true;\n");
  const site = path.join(work, 'site');
  fs.cpSync(SITE, site, { recursive: true }); // its compressed copies are reused
  execFileSync('/usr/bin/python3', [path.join(SOURCE, 'web/site.py'), files, site], { stdio: 'pipe' });
  return site;
}

test('a new build under the same address is fetched in the background and starts on the next start, never mixed with the old', { skip: !fs.existsSync(FILES) && `no ${FILES}` }, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'moonbay-builds-'));
  const siteB = MakeSecondBuild(work);
  const filesOf = (site) => new Set(fs.readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n)));
  const [a, b] = [filesOf(SITE), filesOf(siteB)];
  assert.notDeepEqual([...a].sort(), [...b].sort(), 'the two builds differ in name');
  const server = await Serve(SITE, { precompressed: true });
  let context;
  try {
    context = await FirstVisit(server);
    server.root = siteB;
    const before = server.sent.length;
    const second = await context.newPage();
    await OpenGame(second, server.url);
    assert.equal(await second.evaluate(() => window.moonbaySecondBuild), undefined, 'the start after the deploy plays the old build');
    for (const { name } of await Fetched(second)) assert.ok(a.has(name), `${name} is the old build's`);
    // Meanwhile the new worker installs: it fetches the new build, and only that.
    await second.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => new Promise((resolve) => {
      const installed = () => r.waiting && resolve();
      installed();
      r.addEventListener('updatefound', () => r.installing.addEventListener('statechange', installed));
      const poll = setInterval(() => { if (r.waiting) { clearInterval(poll); resolve(); } }, 100);
    })));
    const fetchedB = server.sent.slice(before).filter((s) => s.status === 200).map((s) => s.path.slice(1));
    for (const name of fetchedB) assert.ok(name === 'sw.js' || b.has(name) || name === 'index.html', `${name} is the new build's`);
    assert.ok(fetchedB.includes(SiteFileIn(siteB, 'page.js')), 'the new page script was fetched in the background');
    await IntoFirstRoom(second);
    await second.close();

    const third = await context.newPage();
    await OpenGame(third, server.url);
    assert.equal(await third.evaluate(() => window.moonbaySecondBuild), true, 'the next start plays the new build');
    for (const { name, transfer } of await Fetched(third)) {
      assert.ok(b.has(name), `${name} is the new build's`);
      assert.equal(transfer, 0, `${name} came from the cache`);
    }
    await third.waitForFunction(() => caches.keys().then((k) => k.length === 1), null, { timeout: 10000 });
    const version = /"version": "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(siteB, 'sw.js'), 'utf8'))[1];
    assert.deepEqual(await third.evaluate(() => caches.keys()), [`moonbay-${version}`], 'only the new build\'s cache is left');
    await IntoFirstRoom(third, 'Continue');
  } finally {
    if (context) await context.close();
    await server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
});

function SiteFileIn(site, buildName) {
  return fs.readdirSync(site).find((n) => !/\.(br|gz)$/.test(n) && BuildName(n) === buildName);
}

// Not part of the clean-console run: these pages log why they have no offline copy.
const noWorker = [
  { name: 'from another address over plain http (no secure context)', host: 'moonbay.test', log: /no offline copy: .*not a secure context/ },
  { name: 'whose worker script does not load', missing: ['sw.js'], log: /no offline copy: the service worker did not register/ },
];
for (const { name, host, missing = [], log } of noWorker) {
  test(`a page ${name} plays as without a worker`, async () => {
    const server = await Serve(SITE, { missing });
    // Chromium resolves the name to this machine: an address that is not localhost.
    const other = host && await Launch({ args: [`--host-resolver-rules=MAP ${host} 127.0.0.1`] });
    const { context, page } = await NewPage(other || browser, []);
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    try {
      await OpenGame(page, host ? server.url.replace('127.0.0.1', host) : server.url);
      await IntoFirstRoom(page);
      assert.ok(lines.some((l) => log.test(l)), `the console says why: ${lines.join(' | ')}`);
      assert.equal(await page.evaluate(() => !!navigator.serviceWorker?.controller), false);
    } finally {
      await context.close();
      if (other) await other.close();
      await server.close();
    }
  });
}

test('persistent storage is asked for once the player\'s own tap has saved progress, and the answer is logged', async () => {
  const server = await Serve(SITE);
  const { context, page } = await NewPage(browser, errors, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  try {
    await OpenGame(page, server.url);
    await ToTitle(page);
    await page.evaluate(() => window.moonbay.flush());
    assert.deepEqual(lines.filter((l) => /persistent storage/.test(l)), [], 'nothing asked before the player played');
    const start = CanvasToPage(await GameArea(page), TitleButtonCentre('Start'));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: start.x, y: start.y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await WaitFrames(page, 5);
    await Command(page, 'wait 4.1');
    await page.evaluate(() => window.moonbay.flush());
    await new Promise((resolve) => setTimeout(resolve, 200)); // the browser's answer
    const asked = lines.filter((l) => /persistent storage/.test(l));
    assert.equal(asked.length, 1, `asked once: ${asked}`);
    assert.match(asked[0], /^moonbay: persistent storage (granted|refused)/);
  } finally {
    await context.close();
    await server.close();
  }
});

// A phone with a notch and a home indicator, upright (its browser's bars
// leave a page less tall than 16:9, where a picture fitted to the whole page
// would reach under the notch) and on its side.
const safeAreas = [
  { name: 'portrait 375×700', viewport: { width: 375, height: 700 }, insets: { top: 44, right: 0, bottom: 34, left: 0 } },
  { name: 'landscape 844×390', viewport: { width: 844, height: 390 }, insets: { top: 0, right: 47, bottom: 21, left: 47 } },
];
for (const { name, viewport, insets } of safeAreas) {
  test(`at ${name} with safe-area insets the picture and every title button stay inside them`, async () => {
    const server = await Serve(SITE);
    const { context, page } = await NewPage(browser, errors, { viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      const cdp = await context.newCDPSession(page);
      const max = Object.fromEntries(Object.entries(insets).map(([k, v]) => [`${k}Max`, v]));
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { ...insets, ...max } });
      await OpenGame(page, server.url);
      await ToTitle(page);
      const area = await GameArea(page);
      const inside = { left: insets.left, top: insets.top, right: viewport.width - insets.right, bottom: viewport.height - insets.bottom };
      const buttons = (TitleObjects().find((o) => o.name === 'Title').children || []).filter((o) => Array.isArray(o.rect));
      assert.ok(buttons.length >= 2, 'the title has buttons');
      const corners = [{ x: 0, y: 0, what: 'the picture' }, { x: 720, y: 1280, what: 'the picture' }];
      for (const b of buttons) corners.push({ x: b.rect[0], y: b.rect[1], what: b.name }, { x: b.rect[0] + b.rect[2], y: b.rect[1] + b.rect[3], what: b.name });
      for (const c of corners) {
        const p = CanvasToPage(area, c);
        assert.ok(p.x >= inside.left - 0.5 && p.x <= inside.right + 0.5 && p.y >= inside.top - 0.5 && p.y <= inside.bottom + 0.5,
          `${c.what} at (${p.x.toFixed(1)}, ${p.y.toFixed(1)}) outside the safe area ${JSON.stringify(inside)}`);
      }
      // As large as the safe area allows: it reaches two of its sides (within
      // the 2 pixels that whole CSS pixels at 9:16 may leave).
      const fits = Math.abs(area.width - (inside.right - inside.left)) <= 2 || Math.abs(area.height - (inside.bottom - inside.top)) <= 2;
      assert.ok(fits, `the picture ${area.width}×${area.height} fills the safe area ${inside.right - inside.left}×${inside.bottom - inside.top} one way`);
      // The letterbox, the page's own black, fills the insets.
      const shot = PNG.sync.read(await page.screenshot());
      const at = (x, y) => { const i = (Math.floor(y * 3) * shot.width + Math.floor(x * 3)) * 4; return [shot.data[i], shot.data[i + 1], shot.data[i + 2]]; };
      const bar = insets.top ? at(viewport.width / 2, insets.top / 2) : at(insets.left / 2, viewport.height / 2);
      assert.deepEqual(bar, [0, 0, 0], 'the inset is letterbox');
    } finally {
      await context.close();
      await server.close();
    }
  });
}

test('no errors in the browser console over the whole run', () => {
  assert.deepEqual(errors, []);
});
