'use strict';
// The site on a phone's network (`./scripts/web bench network`), in Debian's
// headless Chromium, served by web/serve.py as a host would serve it:
//   bytes on the wire for a first visit (to the first drawn frame, and until
//     the service worker holds the offline copy) and for a second visit;
//   navigation to the first drawn frame on a first visit at Fast 3G and on a
//     repeat visit with the network cut, each at 4x CPU throttling;
//   the bare SDL2 page of bench/web-bare/ (build-web/bare/) at the same
//     network and throttling in the same run: the least a page of this
//     toolchain takes.
// The bytes are counted by a TCP relay between Chromium and serve.py: every
// byte the host sends, headers included. Fast 3G: 1.6 Mbps down, 750 kbps up,
// 150 ms added to each round trip (CDP's network emulation); the throttling slows the page's
// thread only (not its decoder workers, nor the service worker). Prints the
// rows of a Markdown table; the raw numbers go to build-web/web-network-bench.json.
//   MOONBAY_BENCH_RUNS=N   fresh profiles per figure (default 3)
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const SOURCE = path.resolve(__dirname, '../..');
const { Launch, Watch } = require(path.join(SOURCE, 'tests/web/lib/browser'));

const BUILD = path.dirname(process.env.MOONBAY_WEB_DIR || path.join(SOURCE, 'build-web', 'site'));
const SITE = process.env.MOONBAY_WEB_DIR || path.join(BUILD, 'site');
const BARE = path.join(BUILD, 'bare');
const RUNS = Number(process.env.MOONBAY_BENCH_RUNS || 3);
const FAST_3G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8, connectionType: 'cellular3g' };
const CPU_SLOWDOWN = 4;

const Median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const seconds = (list) => `${(Median(list) / 1000).toFixed(2)} s (${(Math.min(...list) / 1000).toFixed(2)}–${(Math.max(...list) / 1000).toFixed(2)})`;
const kb = (bytes) => (bytes >= 1e6 ? `${(bytes / 1e6).toFixed(2)} MB` : `${(bytes / 1e3).toFixed(1)} KB`);

// serve.py for `folder`, behind a relay that counts what the host sends.
async function Host(folder) {
  const child = spawn('/usr/bin/python3', [path.join(SOURCE, 'web/serve.py'), folder, '0', '127.0.0.1'], { stdio: ['ignore', 'pipe', 'pipe'] });
  const requests = [];
  child.stderr.on('data', (chunk) => {
    for (const line of String(chunk).split('\n')) {
      const m = /"GET (\S+) [^"]*" (\d+)/.exec(line);
      if (m) requests.push(`${m[1]} ${m[2]}`);
    }
  });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve(Number(m[1]));
    });
    child.once('exit', (code) => reject(new Error(`serve.py exited (${code}): ${out}`)));
  });
  const counted = { down: 0 };
  const sockets = new Set();
  const relay = net.createServer((client) => {
    const upstream = net.connect(port, '127.0.0.1');
    sockets.add(client).add(upstream);
    upstream.on('data', (chunk) => { counted.down += chunk.length; });
    client.pipe(upstream).pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); sockets.delete(client); sockets.delete(upstream); };
    client.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
  });
  await new Promise((resolve) => relay.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${relay.address().port}/`,
    counted,
    requests,
    // What the host sent and was asked for since `mark()`.
    mark() { return { bytes: counted.down, requests: requests.length }; },
    since(m) { return { bytes: counted.down - m.bytes, requests: requests.slice(m.requests) }; },
    close: async () => {
      for (const s of sockets) s.destroy();
      await new Promise((resolve) => relay.close(resolve));
      await new Promise((resolve) => { child.once('exit', resolve); child.kill('SIGTERM'); });
    },
  };
}

// A page with the phone's network and CPU, opened at `url`; resolves with the
// milliseconds from the navigation's start to the first drawn frame.
async function Visit(context, url, ready, errors, { network = FAST_3G } = {}) {
  const page = await context.newPage();
  Watch(page, errors);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
  await page.goto(url, { waitUntil: 'commit', timeout: 120000 });
  await page.waitForFunction(ready, null, { timeout: 120000 });
  const millis = await page.evaluate(`(${ready})().then(() => performance.now())`);
  return { page, millis };
}

const GAME_READY = () => window.moonbay && window.moonbay.ready;
const BARE_READY = () => window.bare && window.bare.ready;

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// One fresh profile's visits to the site: first, second, then offline.
async function GameRun(browser, host, errors) {
  const context = await browser.newContext(PHONE);
  try {
    let mark = host.mark();
    const first = await Visit(context, host.url, GAME_READY, errors);
    // The offline copy: the worker installs from the HTTP cache the page filled.
    await first.page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 120000 });
    const firstVisit = host.since(mark);
    await first.page.close();

    mark = host.mark();
    const second = await Visit(context, host.url, GAME_READY, errors);
    // The browser checks for a new worker after the navigation.
    for (let waited = 0; waited < 5000 && !host.since(mark).requests.some((r) => r.startsWith('/sw.js')); waited += 100)
      await second.page.waitForTimeout(100);
    const secondVisit = host.since(mark);
    await second.page.close();

    await context.setOffline(true);
    const offline = await Visit(context, host.url, GAME_READY, errors, { network: null });
    await offline.page.close();
    return {
      firstMillis: first.millis, firstVisitBytes: firstVisit.bytes, firstVisitRequests: firstVisit.requests,
      secondMillis: second.millis, secondVisitBytes: secondVisit.bytes, secondVisitRequests: secondVisit.requests, offlineMillis: offline.millis,
    };
  } finally {
    await context.close();
  }
}

async function BareRun(browser, host, errors) {
  const context = await browser.newContext(PHONE);
  try {
    const mark = host.mark();
    const first = await Visit(context, host.url, BARE_READY, errors);
    const bytes = host.since(mark).bytes;
    await first.page.close();
    // Again, from the HTTP cache: its files have fixed names, so each is revalidated.
    const again = await Visit(context, host.url, BARE_READY, errors);
    return { millis: first.millis, bytes, repeatMillis: again.millis };
  } finally {
    await context.close();
  }
}

async function main() {
  for (const [folder, what] of [[SITE, 'the site'], [BARE, 'the bare SDL2 page']])
    if (!fs.existsSync(path.join(folder, 'index.html'))) throw new Error(`no ${what} in ${folder}: ./scripts/web builds it`);
  const loadBefore = os.loadavg()[0].toFixed(1);
  const browser = await Launch();
  const version = browser.version();
  const errors = [];
  const site = await Host(SITE), bare = await Host(BARE);
  const game = [], limit = [];
  try {
    // Taken in turns, so that the machine's load drifts alike for both.
    for (let i = 0; i < RUNS; ++i) {
      game.push(await GameRun(browser, site, errors));
      limit.push(await BareRun(browser, bare, errors));
    }
  } finally {
    await site.close();
    await bare.close();
    await browser.close();
  }
  const loadAfter = os.loadavg()[0].toFixed(1);
  const pick = (key) => game.map((r) => r[key]);
  const bareMillis = limit.map((r) => r.millis);
  const ratio = (list) => `${(Median(list) / Median(bareMillis)).toFixed(1)}× the bare page`;
  const brotli = fs.readdirSync(SITE).filter((n) => n.endsWith('.br')).reduce((n, f) => n + fs.statSync(path.join(SITE, f)).size, 0);
  const conditions = `Fast 3G (1.6 Mbps, 150 ms), ${CPU_SLOWDOWN}× CPU throttling, ${RUNS} fresh profiles, median (min–max)`;
  const rows = [
    ['Site on the wire, first visit', kb(Median(pick('firstVisitBytes'))),
      `until the service worker holds the offline copy; served by web/serve.py (brotli), every byte the host sent counted at the socket, headers included; the site's .br files add up to ${kb(brotli)}; ${Median(game.map((r) => r.firstVisitRequests.length))} requests, the worker's precache from the HTTP cache the page filled; the bare page: ${kb(Median(limit.map((r) => r.bytes)))}`],
    ['Site on the wire, second visit', kb(Median(pick('secondVisitBytes'))),
      `requests that reached the host: ${[...new Set(game.flatMap((r) => r.secondVisitRequests))].join(', ') || 'none'}`],
    ['First visit: navigation to the first drawn frame', seconds(pick('firstMillis')),
      `${conditions}; the bare SDL2 page ${seconds(bareMillis)}: ${ratio(pick('firstMillis'))}`],
    ['Repeat visit, offline: navigation to the first drawn frame', seconds(pick('offlineMillis')),
      `${CPU_SLOWDOWN}× CPU throttling, the network cut, from the service worker's cache; with the network on (Fast 3G) ${seconds(pick('secondMillis'))}; the bare page's repeat visit at Fast 3G (HTTP cache, revalidated) ${seconds(limit.map((r) => r.repeatMillis))}`],
  ];
  console.log(`Network figures: headless Chromium ${version}, ${os.cpus()[0].model}, ${os.cpus().length} CPUs; load average ${loadBefore} before, ${loadAfter} after`);
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
  if (errors.length) console.log(`console errors during the run: ${errors.join('; ')}`);
  fs.writeFileSync(path.join(BUILD, 'web-network-bench.json'), JSON.stringify({ chromium: version, game, bare: limit, loadBefore, loadAfter }, null, 1));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
