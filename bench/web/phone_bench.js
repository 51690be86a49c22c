'use strict';
// The browser figures at a phone's CPU: headless Chromium with CDP CPU
// throttling at 4× and 6×, beside the bare SDL2 page (bench/web-bare, built
// by ./scripts/web from the same libraries) measured in the same run and the
// same browser. `./scripts/web bench phone` runs this alone.
//
// CDP's throttling slows the page's thread only, not Web Workers: each
// decode in the decoder workers then busy-waits (R−1) times its own time, so
// that pictures arrive as late as on the phone (the worker is told the rate
// by window.moonbayDecodeSlowdown, which only this bench sets).
//
//   MOONBAY_BENCH_TOUR=N         only the playthrough's first N blocks (CI)
//   MOONBAY_BENCH_RATES=4,6      the throttling rates
// A whole run (every block at 4× and 6×) adds its rows to MOONBAY_BENCH_ROWS
// (scripts/web-bench merges them into bench/results/browser.json): the 4×
// navigation and tour rows as "start" and "tour", in place of the
// desktop-speed figures of web_bench.js.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const SOURCE = path.resolve(__dirname, '../..');
const lib = (name) => require(path.join(SOURCE, 'tests/web/lib', name));
const { Launch, NewPage, WaitReady, Command } = lib('browser');
const { Serve } = lib('server');
const { ReadBlocks, RunBlock } = lib('playthrough');

const WEB_DIR = process.env.MOONBAY_WEB_DIR || path.join(SOURCE, 'build-web', 'site');
// Beside the site in the build folder: the bare page, and the module under its build name.
const BARE_DIR = path.join(WEB_DIR, '..', 'bare');
const RATES = (process.env.MOONBAY_BENCH_RATES || '4,6').split(',').map(Number);
const TOUR_BLOCKS = Number(process.env.MOONBAY_BENCH_TOUR || 0) || Infinity;
const STARTS = 3;
const TAP_GAP_FRAMES = 12;
const BARE_FRAMES = 600;
const STILL_SECONDS = 5;
const PHONE = { deviceScaleFactor: 3, viewport: { width: 390, height: 844 } };

const { Instrument, Quantile, Median, ms } = require('./page_timing');
const { Functions } = require('./module_sizes');
const Max = (values) => (values.length ? Math.max(...values) : NaN);

async function Throttle(context, page, rate) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await cdp.send('Performance.enable');
  return cdp;
}

async function PhonePage(browser, errors, rate) {
  const { context, page } = await NewPage(browser, errors, PHONE);
  await page.addInitScript(Instrument);
  await page.addInitScript((r) => { window.moonbayDecodeSlowdown = r; }, rate);
  const cdp = await Throttle(context, page, rate);
  return { context, page, cdp };
}

// The bare page's window.bare.ready resolves at its first drawn frame, as the game's window.moonbay.ready does.
async function BareReady(page) {
  await page.waitForFunction(() => !!(window.bare && window.bare.ready), null, { timeout: 60000 });
  await page.evaluate(() => window.bare.ready);
}

// Navigation to the first drawn frame with the files in the browser's cache
// (served with a lifetime, one visit first to fill it): the median of STARTS.
// The time is the frame's own (what `ready` resolves with): work the page
// does after its first frame is not in it.
async function Starts(browser, errors, rate, url, bare) {
  const { context, page } = await PhonePage(browser, errors, rate);
  const times = [];
  try {
    for (let i = 0; i <= STARTS; ++i) {
      await page.goto(url, { waitUntil: 'commit' });
      // A navigation starts a new document, which keeps the target's throttling.
      if (bare) await BareReady(page);
      else await WaitReady(page);
      const at = bare
        ? await page.evaluate(() => window.bare.ready)
        : await page.evaluate(() => window.moonbay.ready);
      if (i > 0) times.push(at);
    }
  } finally {
    await context.close();
  }
  return times;
}

// The main thread's busy time (CDP's TaskDuration) over STILL_SECONDS of a
// settled screen, as a share of the wall time.
async function Busy(cdp, page) {
  const Task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await Task();
  const started = Date.now();
  await page.waitForTimeout(STILL_SECONDS * 1000);
  return (await Task() - before) / ((Date.now() - started) / 1000);
}

async function StillScreen(browser, errors, rate, url, bare) {
  const { context, page, cdp } = await PhonePage(browser, errors, rate);
  try {
    await page.goto(url);
    if (bare) await BareReady(page);
    else await WaitReady(page);
    // The game's own clock, no commands: the loading screen passes to the
    // stage select, which then stands still.
    await page.waitForTimeout(4000);
    return await Busy(cdp, page);
  } finally {
    await context.close();
  }
}

// The GPU process's resident memory (Chromium's own process list).
async function GpuMemory(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  const gpu = processInfo.find((p) => p.type === 'GPU');
  if (!gpu) return NaN;
  const status = fs.readFileSync(`/proc/${gpu.id}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) * 1024;
}

function FrameFigures(events) {
  const work = [], gaps = [], opening = { gaps: [], frames: 0 };
  let steps = 0, last = null;
  for (const [kind, millis, stamp, , mark] of events) {
    if (kind === 'step') {
      steps += millis;
      continue;
    }
    work.push(steps + millis);
    steps = 0;
    if (last !== null) {
      gaps.push(stamp - last);
      if (mark === 'opening') opening.gaps.push(stamp - last);
    }
    if (mark === 'opening') opening.frames += 1;
    last = stamp;
  }
  return { work, gaps, opening };
}

// The playthrough in the page, one frame stepped per animation frame, taps
// TAP_GAP_FRAMES apart (as the desktop-speed tour of web_bench.js plays it).
async function Tour(errors, rate, url) {
  const browser = await Launch();
  try {
    const { context, page } = await PhonePage(browser, errors, rate);
    await page.goto(url);
    await WaitReady(page);
    await page.evaluate(() => window.moonbayBench.Watch());
    let openingNext = false;
    const run = async (line) => {
      if (line.startsWith('wait ')) {
        const answer = await page.evaluate((n) => window.moonbayBench.Frames(n), Math.round(Number(line.slice(5)) * 60));
        if (openingNext) await page.evaluate(() => { window.moonbayBench.mark = ''; });
        openingNext = false;
        return answer;
      }
      if (line.startsWith('state')) return Command(page, line);
      if (line.startsWith('tap')) await page.evaluate((n) => window.moonbayBench.Frames(n), TAP_GAP_FRAMES);
      if (line === 'tap /Title/Start') {
        openingNext = true;
        await page.evaluate(() => { window.moonbayBench.mark = 'opening'; });
      }
      return page.evaluate((l) => window.moonbayBench.OnNextFrame(l), line);
    };
    await page.evaluate(() => { window.moonbayBench.measuring = true; });
    const started = Date.now();
    for (const block of ReadBlocks().slice(0, TOUR_BLOCKS)) {
      if (block.title === 'resume') continue;
      await RunBlock(block, run);
      process.stderr.write(`phone-bench: ${rate}× tour ${block.title.split(':')[0]} (${((Date.now() - started) / 1000).toFixed(0)} s)\n`);
    }
    const { events, lacking, decodes, stored, storeBytes } = await page.evaluate(() => window.moonbayBench);
    const gpu = await GpuMemory(browser);
    await context.close();
    const figures = FrameFigures(events);
    return {
      ...figures,
      seconds: (Date.now() - started) / 1000,
      lacking: lacking.length,
      openingLacking: lacking.filter((m) => m === 'opening').length,
      // A raster inflated from a decoder's store is not a decode.
      decodes: decodes.length - stored.length,
      stored: stored.length,
      storeBytes,
      pictures: new Set(decodes.map((d) => d.split(' ')[0])).size,
      picturesAtSizes: new Set(decodes).size,
      gpu,
    };
  } finally {
    await browser.close();
  }
}

// The bare page's frames: BARE_FRAMES animation frames of its loop.
async function BareTour(errors, rate, url) {
  const browser = await Launch();
  try {
    const { context, page } = await PhonePage(browser, errors, rate);
    await page.goto(url);
    await BareReady(page);
    await page.evaluate(() => { window.moonbayBench.measuring = true; });
    await page.waitForFunction((n) => window.moonbayBench.events.length >= n, BARE_FRAMES, { timeout: 120000, polling: 100 });
    const { events } = await page.evaluate(() => window.moonbayBench);
    const gpu = await GpuMemory(browser);
    await context.close();
    return { ...FrameFigures(events.slice(0, BARE_FRAMES)), gpu };
  } finally {
    await browser.close();
  }
}

// The module's code and data sections.
function ModuleSections(file) {
  const bytes = fs.readFileSync(file);
  return { ...Functions(bytes).sections, total: bytes.length };
}

async function Main() {
  for (const dir of [WEB_DIR, BARE_DIR])
    if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no page in ${dir}: ./scripts/web builds it`);
  const loadBefore = os.loadavg()[0].toFixed(1);
  const errors = [];
  const game = await Serve(WEB_DIR, { gzip: true, keep: true });
  const bare = await Serve(BARE_DIR, { gzip: true, keep: true });
  const results = { rates: {} };
  try {
    const browser = await Launch();
    results.chromium = browser.version();
    try {
      for (const rate of RATES) {
        const r = (results.rates[rate] = {});
        r.gameStarts = await Starts(browser, errors, rate, game.url, false);
        r.bareStarts = await Starts(browser, errors, rate, bare.url, true);
        if (rate === RATES[0]) {
          r.gameStill = await StillScreen(browser, errors, rate, game.url, false);
          r.bareStill = await StillScreen(browser, errors, rate, bare.url, true);
        }
      }
    } finally {
      await browser.close();
    }
    for (const rate of RATES) {
      results.rates[rate].tour = await Tour(errors, rate, game.url);
      results.rates[rate].bare = await BareTour(errors, rate, bare.url);
    }
  } finally {
    await game.close();
    await bare.close();
  }
  results.module = ModuleSections(path.join(WEB_DIR, '..', 'files', 'moonbay.wasm'));
  const loadAfter = os.loadavg()[0].toFixed(1);

  const rows = [];
  const first = results.rates[RATES[0]];
  for (const rate of RATES) {
    const r = results.rates[rate];
    const ratio = Median(r.gameStarts) / Median(r.bareStarts);
    rows.push([rate === 4 ? 'start' : `phone_start_${rate}`, `Phone: navigation to the first frame, ${rate}× CPU, files cached`, rate === 4 ? '≤ 1.5× bare' : 'report',
      `${ratio.toFixed(2)}×`, `Moonbay median ${ms(Median(r.gameStarts))}, bare page ${ms(Median(r.bareStarts))} (${STARTS} visits each after one that filled the cache)`,
      rate === 4 ? (ratio <= 1.5 ? 'met' : 'missed') : '—']);
  }
  for (const rate of RATES) {
    const { tour, bare: b } = results.rates[rate];
    const over = tour.work.filter((w) => w > 33).length;
    const p99 = Quantile(tour.work, 0.99);
    const goal = rate === 4 ? 'p99 ≤ 16.7 ms, none over 33 ms' : rate === 6 ? 'p99 ≤ 25 ms, ≤ 5 over 33 ms' : 'report';
    const met = rate === 4 ? p99 <= 16.7 && over === 0 : rate === 6 ? p99 <= 25 && over <= 5 : null;
    rows.push([rate === 4 ? 'tour' : `phone_tour_${rate}`, `Phone: tour, frame work, ${rate}× CPU (workers slowed ${rate}×)`, goal,
      `p99 ${ms(p99)}, max ${ms(Max(tour.work))}; over 33 ms: ${over}`,
      `${tour.work.length} frames${TOUR_BLOCKS < Infinity ? ` (the first ${TOUR_BLOCKS} blocks)` : ''}, ${tour.seconds.toFixed(0)} s; bare page: p99 ${ms(Quantile(b.work, 0.99))}, ` +
        `max ${ms(Max(b.work))}, over 33 ms: ${b.work.filter((w) => w > 33).length} (${b.work.length} frames)`,
      met === null ? '—' : met ? 'met' : 'missed']);
  }
  const t = first.tour;
  rows.push(['phone_decodes', `Phone: decodes in one tour`, '≤ 1.2 × distinct pictures', `${t.decodes} for ${t.pictures} pictures = ${(t.decodes / t.pictures).toFixed(2)}×`,
    `${t.picturesAtSizes} distinct picture and size pairs; ${RATES[0]}× CPU; besides, ${t.stored} rasters inflated from the decoder workers' store ` +
      `of rasters made before (deflated, at most ${(t.storeBytes / 1e6).toFixed(1)} MB seen per worker), uploaded again but not rasterised again`,
    t.decodes <= 1.2 * t.pictures ? 'met' : 'missed']);
  rows.push(['phone_opening', `Phone: the opening, ${RATES[0]}× CPU`, 'no gap over 50 ms, no frame without its picture',
    `longest gap ${ms(Max(t.opening.gaps))}; ${t.openingLacking} frames lacking a picture`,
    `${t.opening.frames} frames; in the whole tour ${t.lacking} presented frames lacked a picture`,
    Max(t.opening.gaps) <= 50 && t.openingLacking === 0 ? 'met' : 'missed']);
  rows.push(['phone_still', `Phone: still screen, ${RATES[0]}× CPU, page thread busy`, '≤ bare page', `${(100 * first.gameStill).toFixed(1)} %`,
    `the stage select settled, ${STILL_SECONDS} s; bare page ${(100 * first.bareStill).toFixed(1)} %`, first.gameStill <= first.bareStill ? 'met' : 'missed']);
  rows.push(['phone_module', 'Phone: module code', '≤ 2.2 MB', `${(results.module.code / 1e6).toFixed(2)} MB`,
    `moonbay.wasm ${(results.module.total / 1e6).toFixed(2)} MB, data ${(results.module.data / 1e6).toFixed(2)} MB`, results.module.code <= 2.2e6 ? 'met' : 'missed']);
  const gpuRatio = t.gpu / first.bare.gpu;
  rows.push(['phone_gpu', `Phone: GPU process memory after the tour, ${RATES[0]}× CPU`, '≤ 1.5× bare', `${gpuRatio.toFixed(2)}×`,
    `${(t.gpu / 1e6).toFixed(0)} MB resident, bare page ${(first.bare.gpu / 1e6).toFixed(0)} MB (each in a browser of its own)`, gpuRatio <= 1.5 ? 'met' : 'missed']);

  console.log(`Phone figures: ${os.cpus()[0].model}, ${os.cpus().length} CPUs, headless Chromium ${results.chromium}; ` +
    `load average ${loadBefore} before, ${loadAfter} after; ${new Date().toISOString().slice(0, 16)} UTC`);
  console.log('| Figure | Goal | Measured | Context | Goal met |');
  console.log('|---|---|---|---|---|');
  for (const row of rows) console.log(`| ${row.slice(1).join(' | ')} |`);
  if (errors.length) console.log(`console errors during the run: ${errors.join('; ')}`);
  fs.writeFileSync(path.join(WEB_DIR, '..', 'phone-bench.json'), JSON.stringify(results, null, 1));
  const whole = TOUR_BLOCKS === Infinity && RATES.join(',') === '4,6';
  if (process.env.MOONBAY_BENCH_ROWS && whole) {
    const file = process.env.MOONBAY_BENCH_ROWS;
    // After web_bench.js in the same run: its rows first, the load over both.
    const before = fs.existsSync(file) && fs.statSync(file).size ? JSON.parse(fs.readFileSync(file, 'utf8')) : { rows: [] };
    fs.writeFileSync(file, JSON.stringify({
      machine: `${os.cpus()[0].model}, ${os.cpus().length} CPUs, headless Chromium ${results.chromium}; ${new Date().toISOString().slice(0, 16)} UTC`,
      loadBefore: before.loadBefore || loadBefore, loadAfter,
      rows: before.rows.concat(rows.map(([key, figure, goal, measured, sides, verdict]) => ({ key, figure, goal, measured, sides, verdict }))),
    }, null, 1));
  }
}

module.exports = { Main };
