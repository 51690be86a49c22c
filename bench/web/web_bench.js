'use strict';
// The browser build's figures, in Debian's headless Chromium on this machine:
//   first load: bytes over the wire, gzip-compressed, for everything the page
//     fetches until the title screen shows;
//   navigation to the first drawn frame (median of 5 fresh profiles), beside
//     the desktop program's cold start to its first presented frame;
//   touring every view: the whole playthrough in real time in the page, the
//     time of each frame's work (the game's requestAnimationFrame callback:
//     stepping and drawing) and the intervals between frames.
// Prints the rows of the README's performance table (Markdown) on standard
// output; the raw numbers go to build-web/web-bench.json. Then the same
// at a phone's CPU beside the bare SDL2 page (phone_bench.js); `phone` as
// the first argument runs only that.
//
// For iterating on the tour (the table's figure is the whole run):
//   MOONBAY_BENCH_TOUR=N        only the playthrough's first N blocks
//   MOONBAY_BENCH_ONLY=tour     only the tour (no first load, no start times)
//   MOONBAY_BENCH_ONLY=start    only the first load and the start times (no tour)
//   MOONBAY_BENCH_PROFILE=FILE  samples the page's thread over the tour into
//                               FILE (a .cpuprofile DevTools opens) and prints
//                               where the time of the slow frames went; a
//                               build with function names (MOONBAY_WEB_PROFILING=1
//                               ./scripts/web) names the module's functions
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const SOURCE = path.resolve(__dirname, '../..');
const lib = (name) => require(path.join(SOURCE, 'tests/web/lib', name));
const { Launch, NewPage, OpenGame, Command } = lib('browser');
const { Serve } = lib('server');
const { ReadBlocks, RunBlock } = lib('playthrough');

const WEB_DIR = process.env.MOONBAY_WEB_DIR || path.join(SOURCE, 'build-web', 'site');
const RUNS = 5;

const { Instrument, Quantile, Median, ms } = require('./page_timing');
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

async function ToTitle(page) {
  for (const line of ['wait 1.1', 'tap /Stage1', 'wait 1.1']) await Command(page, line);
  const state = await Command(page, 'state');
  if (state.screen !== 'title') throw new Error(`not on the title: ${JSON.stringify(state).slice(0, 200)}`);
}

async function FirstLoad(browser, errors) {
  const server = await Serve(WEB_DIR, { gzip: true });
  try {
    const { context, page } = await NewPage(browser, errors, { deviceScaleFactor: 3, viewport: { width: 390, height: 844 } });
    await OpenGame(page, server.url);
    await ToTitle(page);
    await context.close();
    const files = server.sent.filter((s) => s.status === 200);
    return {
      gzipBytes: files.reduce((n, s) => n + s.bytes, 0),
      rawBytes: files.reduce((n, s) => n + s.raw, 0),
      files: files.map(({ path: p, bytes, raw }) => ({ path: p, gzipBytes: bytes, rawBytes: raw })),
      notFound: server.sent.filter((s) => s.status !== 200).map((s) => s.path),
    };
  } finally {
    await server.close();
  }
}

// performance.now() when window.moonbay.ready resolved: milliseconds from
// the start of the navigation (the page's time origin) to the first drawn frame.
async function FirstFrames(browser, errors) {
  const server = await Serve(WEB_DIR, { gzip: true });
  const times = [];
  try {
    for (let i = 0; i < RUNS; ++i) {
      const { context, page } = await NewPage(browser, errors);
      await page.goto(server.url, { waitUntil: 'commit' });
      await page.waitForFunction(() => !!(window.moonbay && window.moonbay.ready), null, { timeout: 60000 });
      times.push(await page.evaluate(() => window.moonbay.ready.then(() => performance.now())));
      await context.close();
    }
  } finally {
    await server.close();
  }
  return times;
}

// The desktop program on SDL's offscreen driver, from spawning it to the
// first frame file SDL writes (as bench/cold_start_bench.cpp measures it).
function DesktopBinary() {
  for (const candidate of [process.env.MOONBAY_NATIVE, path.join(SOURCE, 'build-bench/moonbay'), path.join(SOURCE, 'build/moonbay')])
    if (candidate && fs.existsSync(candidate)) return candidate;
  throw new Error('no desktop build (build-bench/moonbay or build/moonbay)');
}

function DesktopFirstFrame(binary, work) {
  const frames = path.join(work, 'frames');
  fs.rmSync(frames, { recursive: true, force: true });
  fs.mkdirSync(frames, { recursive: true });
  return new Promise((resolve, reject) => {
    let child;
    const watcher = fs.watch(frames, () => {
      const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
      watcher.close();
      clearTimeout(timer);
      child.kill('SIGTERM');
      child.once('exit', () => resolve(elapsed));
    });
    const timer = setTimeout(() => {
      watcher.close();
      child.kill('SIGKILL');
      reject(new Error('the desktop program drew no frame within 10 s'));
    }, 10000);
    const start = process.hrtime.bigint();
    child = spawn(binary, ['--content', path.join(SOURCE, 'content'), '--save-dir', path.join(work, 'saves'), '--scene', '0'], {
      cwd: frames,
      stdio: 'ignore',
      env: {
        ...process.env,
        SDL_VIDEODRIVER: 'offscreen',
        SDL_AUDIODRIVER: 'dummy',
        SDL_RENDER_DRIVER: 'software',
        SDL_FRAMEBUFFER_ACCELERATION: '0',
        SDL_VIDEO_OFFSCREEN_SAVE_FRAMES: '1',
      },
    });
  });
}

async function DesktopFirstFrames() {
  const binary = DesktopBinary();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'moonbay-cold-'));
  try {
    await DesktopFirstFrame(binary, work); // a first run creates the save
    const times = [];
    for (let i = 0; i < RUNS; ++i) times.push(await DesktopFirstFrame(binary, work));
    return { binary: path.relative(SOURCE, binary), times };
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

// Frames at 60 Hz of game time, one stepped and drawn per animation frame,
// as the desktop tour plays it: commands take over the game's clock in the
// page, so `wait S` steps S×60 frames one by one, and taps come at least
// 12 frames (0.2 s) apart (the script taps on consecutive frames, which no
// player does). Every check of the script still holds.
const TAP_GAP_FRAMES = 12;
// The tour's pixel ratio: a phone's 3 by default; MOONBAY_BENCH_DPR=1 shows
// how much of a frame the pixel count costs.
const TOUR_DPR = Number(process.env.MOONBAY_BENCH_DPR || 3);
const TOUR_BLOCKS = Number(process.env.MOONBAY_BENCH_TOUR || 0) || Infinity;
const PROFILE = process.env.MOONBAY_BENCH_PROFILE;
const SLOW_FRAME_MS = 16.7;

// Self and total time of the profile's samples that fall inside slow frames,
// by function (total: the function or what it called; "(program)" is the
// browser's own work, such as WebGL's native side).
function SlowFrameBreakdown(profile, pageStart, slowSpans) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parents = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parents.set(c, n.id);
  const self = new Map(), inclusive = new Map();
  let t = 0, total = 0, span = 0;
  const spans = [...slowSpans].sort((a, b) => a[0] - b[0]);
  for (let i = 0; i < profile.samples.length; ++i) {
    t += profile.timeDeltas[i];
    const at = pageStart + t / 1000 - (profile.timeDeltas[0] ?? 0) / 1000;
    const dt = profile.timeDeltas[i + 1] ?? 0;
    while (span < spans.length && spans[span][1] < at) ++span;
    if (span >= spans.length || spans[span][0] > at) continue;
    const Name = (id) => {
      const frame = nodes.get(id).callFrame;
      return frame.functionName || `(${frame.url.split('/').pop() || 'anonymous'})`;
    };
    const name = Name(profile.samples[i]);
    self.set(name, (self.get(name) || 0) + dt / 1000);
    const seen = new Set();
    for (let id = profile.samples[i]; id !== undefined; id = parents.get(id)) seen.add(Name(id));
    for (const n of seen) inclusive.set(n, (inclusive.get(n) || 0) + dt / 1000);
    total += dt / 1000;
  }
  const Top = (map) => [...map].sort((a, b) => b[1] - a[1]).slice(0, 25);
  return { total, top: Top(self), inclusive: Top(inclusive) };
}

async function Tour(browser, errors) {
  const server = await Serve(WEB_DIR);
  try {
    const { context, page } = await NewPage(browser, errors, { deviceScaleFactor: TOUR_DPR, viewport: { width: 390, height: 844 } });
    await page.addInitScript(Instrument);
    await OpenGame(page, server.url);
    const run = async (line) => {
      if (line.startsWith('wait ')) return page.evaluate((n) => window.moonbayBench.Frames(n), Math.round(Number(line.slice(5)) * 60));
      if (line.startsWith('state')) return Command(page, line);
      if (line.startsWith('tap')) await page.evaluate((n) => window.moonbayBench.Frames(n), TAP_GAP_FRAMES);
      return page.evaluate((l) => window.moonbayBench.OnNextFrame(l), line);
    };
    await page.evaluate(() => {
      window.moonbayBench.events.length = 0;
      window.moonbayBench.measuring = true;
    });
    const started = Date.now();
    let cdp, profileStart;
    if (PROFILE) {
      cdp = await context.newCDPSession(page);
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
      await cdp.send('Profiler.start');
      profileStart = await page.evaluate(() => performance.now());
    }
    for (const block of ReadBlocks().slice(0, TOUR_BLOCKS)) {
      if (block.title === 'resume') continue;
      await RunBlock(block, run);
      process.stderr.write(`web-bench: tour ${block.title.split(':')[0]} (${((Date.now() - started) / 1000).toFixed(0)} s)\n`);
    }
    const seconds = (Date.now() - started) / 1000;
    const events = await page.evaluate(() => window.moonbayBench.events);
    const profile = cdp && (await cdp.send('Profiler.stop')).profile;
    await context.close();
    // A drawn frame's work: the steps since the last drawing, and the drawing.
    const work = [], drawing = [], stamps = [], slow = [], commands = [];
    let steps = 0, lines = [];
    for (const [kind, millis, stamp, start] of events) {
      if (kind === 'step') {
        steps += millis;
        if (stamp !== 'frames 1') lines.push(stamp);
      } else {
        if (steps + millis > SLOW_FRAME_MS) slow.push([start, millis, steps]);
        work.push(steps + millis);
        drawing.push(millis);
        stamps.push(stamp);
        commands.push(lines.join(', '));
        steps = 0;
        lines = [];
      }
    }
    // The slowest frames, with the commands (other than plain frames) stepped in them.
    const slowest = work.map((w, i) => [w, i]).sort((a, b) => b[0] - a[0]).slice(0, 5)
      .map(([w, i]) => ({ work: w, drawing: drawing[i], commands: commands[i] }));
    const intervals = stamps.slice(1).map((t, i) => t - stamps[i]);
    const stepped = events.filter((e) => e[0] === 'step').length;
    if (profile) {
      fs.writeFileSync(PROFILE, JSON.stringify(profile));
      // The profile's clock starts (within a millisecond or two) at the page
      // time read right after it started; a frame's steps come just before its drawing.
      const spans = slow.map(([start, millis, stepMillis]) => [start - stepMillis - 1, start + millis]);
      const { total, top, inclusive } = SlowFrameBreakdown(profile, profileStart, spans);
      process.stderr.write(`web-bench: ${slow.length} frames over ${SLOW_FRAME_MS} ms (steps + drawing: ` +
        `${slow.slice(0, 20).map(([, draw, step]) => `${step.toFixed(0)}+${draw.toFixed(0)}`).join(', ')}); their sampled self time ${total.toFixed(0)} ms:\n`);
      const Print = ([name, millis]) =>
        process.stderr.write(`  ${(100 * millis / total).toFixed(1).padStart(5)} %  ${millis.toFixed(0).padStart(7)} ms  ${name.slice(0, 160)}\n`);
      top.forEach(Print);
      process.stderr.write('web-bench: by total time (the function and what it called):\n');
      inclusive.forEach(Print);
    }
    return { seconds, work, drawing, intervals, stepped, slowest };
  } finally {
    await server.close();
  }
}

const LoadAverage = () => os.loadavg()[0].toFixed(1);

async function Main() {
  if (!fs.existsSync(path.join(WEB_DIR, 'index.html'))) throw new Error(`no browser build in ${WEB_DIR}: ./scripts/web builds it`);
  const loadBefore = LoadAverage();
  const errors = [];
  const browser = await Launch();
  const version = browser.version();
  let load, browserFrames, desktop, tour;
  try {
    if (process.env.MOONBAY_BENCH_ONLY === 'tour') {
      tour = await Tour(browser, errors);
      console.log(`tour: max ${ms(Math.max(...tour.work))}, p99 ${ms(Quantile(tour.work, 0.99))}, median ` +
        `${ms(Median(tour.work))}; ${tour.work.length} drawn frames, over 16.7 ms: ${tour.work.filter((w) => w > 16.7).length}, ` +
        `over 33 ms: ${tour.work.filter((w) => w > 33).length}; drawing alone p99 ${ms(Quantile(tour.drawing, 0.99))}; slowest: ` +
        tour.slowest.map((f) => `${ms(f.work)} (drawing ${ms(f.drawing)}${f.commands ? `; ${f.commands}` : ''})`).join(', '));
      if (errors.length) console.log(`console errors during the run: ${errors.join('; ')}`);
      return;
    }
    load = await FirstLoad(browser, errors);
    browserFrames = await FirstFrames(browser, errors);
    desktop = await DesktopFirstFrames();
    if (process.env.MOONBAY_BENCH_ONLY === 'start') {
      console.log(`first load: ${mb(load.gzipBytes)} gzip; navigation to the first drawn frame: median ` +
        `${ms(Median(browserFrames))} (max ${ms(Math.max(...browserFrames))}); the desktop's: median ` +
        `${ms(Median(desktop.times))} (max ${ms(Math.max(...desktop.times))})`);
      if (errors.length) console.log(`console errors during the run: ${errors.join('; ')}`);
      return;
    }
    tour = await Tour(browser, errors);
  } finally {
    await browser.close();
  }
  const loadAfter = LoadAverage();
  const biggest = [...load.files].sort((a, b) => b.gzipBytes - a.gzipBytes);
  const rows = [];
  rows.push([
    'Browser first load: bytes transferred (gzip) for the title screen',
    '≤ 3 MB',
    mb(load.gzipBytes),
    `${load.files.length} files, ${mb(load.rawBytes)} uncompressed; ` +
      biggest.map((f) => `${path.basename(f.path)} ${mb(f.gzipBytes)}`).join(', ') +
      '; engines\' web exports of an empty project: about 4–9 MB',
    load.gzipBytes <= 3e6 ? 'met' : 'missed',
  ]);
  rows.push([
    'Browser start: navigation to the first drawn frame',
    'report, beside the desktop cold start',
    `median ${ms(Median(browserFrames))} (max ${ms(Math.max(...browserFrames))})`,
    `headless Chromium ${version}, ${RUNS} fresh profiles, served gzip from 127.0.0.1, to window.moonbay.ready ` +
      `(the loading scene drawn); the desktop program in the same run (${desktop.binary}, SDL offscreen, software ` +
      `renderer, to its first presented frame): median ${ms(Median(desktop.times))} (max ${ms(Math.max(...desktop.times))})`,
    '—',
  ]);
  const over = (limit) => tour.work.filter((w) => w > limit).length;
  rows.push([
    'Browser: touring every view, frame work (step + draw)',
    'max ≤ 33 ms, p99 ≤ 16.7 ms',
    `max ${ms(Math.max(...tour.work))}, p99 ${ms(Quantile(tour.work, 0.99))} (median ${ms(Median(tour.work))})`,
    `${tour.work.length} drawn frames (${tour.stepped} stepped) of the playthrough at 60 Hz game time, taps ` +
      `${TAP_GAP_FRAMES} frames apart, 390×844 at pixel ratio ${TOUR_DPR}, in the page's main thread; over 16.7 ms: ` +
      `${over(16.7)}, over 33 ms: ${over(33)}; drawing alone p99 ${ms(Quantile(tour.drawing, 0.99))}, max ` +
      `${ms(Math.max(...tour.drawing))}; between frames (headless Chromium's software GL, SwiftShader, rasterising ` +
      `the page): median ${ms(Median(tour.intervals))}, p99 ${ms(Quantile(tour.intervals, 0.99))}; ` +
      `${tour.seconds.toFixed(0)} s wall; slowest: ` +
      tour.slowest.map((f) => `${ms(f.work)} (drawing ${ms(f.drawing)}${f.commands ? `; ${f.commands}` : ''})`).join(', '),
    Math.max(...tour.work) <= 33 && Quantile(tour.work, 0.99) <= 16.7 ? 'met' : 'missed',
  ]);
  console.log(`Browser figures: ${os.cpus()[0].model}, ${os.cpus().length} CPUs; load average ${loadBefore} before, ${loadAfter} after`);
  for (const row of rows) console.log(`| ${row.join(' | ')} |`);
  if (errors.length) console.log(`console errors during the run: ${errors.join('; ')}`);
  fs.writeFileSync(
    path.join(WEB_DIR, '..', 'web-bench.json'),
    JSON.stringify({ chromium: version, load, browserFirstFrameMillis: browserFrames, desktop, tour }, null, 1),
  );
  // The rows for bench/make_performance.py to merge into bench/results/browser.json: the bytes on
  // the wire; the phone bench's rows stand for the start and the tour (its keys "start" and "tour"),
  // whose desktop-speed figures above are printed only.
  if (process.env.MOONBAY_BENCH_ROWS) {
    fs.writeFileSync(process.env.MOONBAY_BENCH_ROWS, JSON.stringify({
      machine: `${os.cpus()[0].model}, ${os.cpus().length} CPUs`, loadBefore, loadAfter,
      rows: rows.slice(0, 1).map(([figure, goal, measured, sides, verdict]) => ({ key: 'first_load', figure, goal, measured, sides, verdict })),
    }, null, 1));
  }
}

const phone = () => require('./phone_bench').Main();
(process.argv[2] === 'phone' ? phone() : Main().then(() => (process.env.MOONBAY_BENCH_ONLY ? null : phone()))).catch((error) => {
  console.error(`web-bench: ${error.stack || error}`);
  process.exit(1);
});
