'use strict';
// The browser build's site (build-web/site/, MOONBAY_WEB_DIR, or a server already running
// at MOONBAY_WEB_URL) in Debian's headless
// Chromium: the whole stage through the page's protocol with a reload in the
// middle, a real touch on the title, the four areas against the native
// software render, every text's line breaks against the desktop's, the
// language, and a clean console over all of it.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');

const { OpenSuite, CloseSuite, NewPage, OpenGame, WaitReady, Command } = require('./lib/browser');
const { Serve } = require('./lib/server');
const { SOURCE, ReadBlocks, Named, RunBlock } = require('./lib/playthrough');
const { RunNative, ListTexts } = require('./lib/native');
const image = require('./lib/image');
const { GameArea, TitleButtonCentre, CanvasToPage, WaitFrames, WaitPictures } = require('./lib/page_geometry');

const WEB_DIR = process.env.MOONBAY_WEB_DIR || path.join(SOURCE, 'build-web', 'site');
// MOONBAY_WEB_SHOTS keeps the screenshots (page and native) in that folder.
const SHOTS = process.env.MOONBAY_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'moonbay-web-shots-'));
fs.mkdirSync(SHOTS, { recursive: true });

// The compared picture: the canvas above the simulated ads' test banner (the
// bottom 100 of its 1280 rows), which the browser shows as the desktop game
// does and the headless program, whose ads are scripted, does not draw.
const COMPARED = { x: 0, y: 0, width: 720, height: 1180 };
const COMPARE_W = 180, COMPARE_H = 295;
// Mean absolute difference (0..255 per channel, averaged over 4×4 blocks of
// the compared picture) under which a page screenshot is the native render of
// the same state. Measured here: 0.01–0.04 for the four areas (the page draws
// the same pictures and text at 720×1280, pixel ratio 2); the native render of
// the first room with and without the first key in the item bar differs by
// 0.19, and other areas by 22 and more.
const SAME_RENDER = 0.1;

let server, browser;
const errors = [];

before(async () => ({ server, browser } = await OpenSuite(WEB_DIR)));
after(() => CloseSuite({ server, browser }, SHOTS));

// To the title screen from a fresh start, by the protocol.
async function ToTitle(page) {
  for (const line of ['wait 1.1', 'tap /Stage1', 'wait 1.1']) assert.equal((await Command(page, line)).ok, true, line);
  assert.equal((await Command(page, 'state')).screen, 'title');
}

const areas = new Map(); // "V01" ... "V04" -> { file, nativeFile }

test('the whole stage plays in the page from an empty profile to the clear dialog, and a reload keeps the progress', async () => {
  const blocks = ReadBlocks();
  const { context, page } = await NewPage(browser, errors, { deviceScaleFactor: 2 });
  await OpenGame(page, server.url);
  const native = []; // the same commands for build/moonbay, with its screenshots
  const run = async (line) => {
    native.push(line);
    return Command(page, line);
  };
  // The first view of each area, once its entrance has settled.
  const afterCheck = async (expectation) => {
    const view = expectation.match(/^state \/view == "(V0\d)/);
    if (!view || areas.has(view[1])) return;
    await run('wait 1');
    await WaitFrames(page, 3);
    await WaitPictures(page);
    const file = path.join(SHOTS, `web-${view[1]}.png`), nativeFile = path.join(SHOTS, `native-${view[1]}.png`);
    await page.screenshot({ path: file, clip: await GameArea(page) });
    native.push(`screenshot ${nativeFile}`);
    areas.set(view[1], { file, nativeFile });
  };
  const skipped = [];
  for (const block of blocks) {
    if (block.title === 'resume') continue;
    await RunBlock(block, run, { afterCheck, skipped });
    if (block.title.startsWith('step 19:')) {
      const before = await Command(page, 'state');
      await page.evaluate(() => window.moonbay.flush());
      await page.evaluate(() => (window.moonbayTestMark = true));
      await page.reload();
      await WaitReady(page);
      assert.equal(await page.evaluate(() => window.moonbayTestMark), undefined, 'the page reloaded');
      native.push('restart');
      // A reloaded page is a restarted game: the rest of "resume" brings it back.
      await RunBlock(Named(blocks, 'resume'), run, { skipLine: (l) => l === 'restart', skipped });
      const after = await Command(page, 'state');
      for (const key of ['items', 'flags', 'slots', 'view'])
        assert.deepEqual(after[key], before[key], `${key} after the reload`);
      assert.ok(Object.keys(after.flags).length >= 10, 'the middle of the stage has flags to keep');
    }
  }
  assert.deepEqual([...areas.keys()].sort(), ['V01', 'V02', 'V03', 'V04']);
  assert.equal(skipped.length, 2, 'only the stage mark\'s sprite checks are left to the headless test');
  RunNative(native);
  await context.close();
});

test('each area\'s page screenshot is drawn and matches the native software render', (t) => {
  assert.equal(areas.size, 4, 'the playthrough took the screenshots');
  const web = new Map(), native = new Map();
  for (const [area, { file, nativeFile }] of areas) {
    const w = image.Read(file), n = image.Read(nativeFile);
    assert.deepEqual([w.width, w.height, n.width, n.height], [720, 1280, 720, 1280], `${area}: both at 720×1280`);
    web.set(area, image.Downscale(w, COMPARED, COMPARE_W, COMPARE_H));
    native.set(area, image.Downscale(n, COMPARED, COMPARE_W, COMPARE_H));
  }
  for (const area of areas.keys()) {
    assert.ok(image.Spread(web.get(area)) > 20, `${area}: the page shows a picture, not a blank canvas`);
    const same = image.MeanAbsoluteDifference(web.get(area), native.get(area));
    t.diagnostic(`${area}: page vs native ${same.toFixed(2)}`);
    assert.ok(same < SAME_RENDER, `${area}: page vs native differ by ${same.toFixed(2)} (limit ${SAME_RENDER})`);
    for (const other of areas.keys()) {
      if (other === area) continue;
      const apart = image.MeanAbsoluteDifference(web.get(area), native.get(other));
      t.diagnostic(`${area}: page vs native ${other} ${apart.toFixed(2)}`);
      assert.ok(apart > 10 * SAME_RENDER, `${area} vs native ${other} differ by only ${apart.toFixed(2)}`);
    }
  }
});

// Window pixels per canvas unit that the game is drawn at: the browser tests'
// 360×640 page at pixel ratio 2 (the 720×1280 canvas), a phone's 390×844 at
// pixel ratio 3 (1170 pixels wide), and the desktop window on a 1024×768
// display (388 pixels wide).
const LAYOUT_SCALES = [1, 1170 / 720, 388 / 720];

test('every text of the content, in both languages, breaks into the same lines in the page as on the desktop', async () => {
  const texts = ListTexts();
  assert.ok(texts.some((t) => t.where === 'hint row 38 hint (Japanese)') && texts.some((t) => t.where.endsWith('(English)')),
    'the list holds the hints and both languages');
  const cases = LAYOUT_SCALES.flatMap((scale) => texts.map((t) => ({ ...t, scale })));
  const lines = cases.map((c) => `layout ${c.scale} ${c.font} ${c.fontSize} ${c.wrap ? c.width : '-'} ${encodeURIComponent(c.text)}`);
  const desktop = RunNative(lines);
  const { context, page } = await NewPage(browser, errors);
  await OpenGame(page, server.url);
  // All at once: each answer waits for the next drawn frame, which they share.
  const inPage = await page.evaluate((all) => Promise.all(all.map((l) => window.moonbay.command(l))), lines);
  // What the content cannot show yet, straight from the page's script: byte
  // offsets past 2-byte, 3-byte and 4-byte (two UTF-16 units) characters,
  // and the end of the text a mandatory break as on the desktop.
  const scriptCases = [
    ['é é', [[3, false], [5, true]]],
    ['鍵\nを', [[4, true], [7, true]]],
    ['\u{1F5DD}鍵', [[4, false], [7, true]]],
  ];
  const scriptAnswers = await page.evaluate((all) => all.map((text) => window.moonbayLineBreaks(text)), scriptCases.map((c) => c[0]));
  await context.close();
  const differences = [];
  cases.forEach((c, i) => {
    assert.equal(inPage[i].ok, true, `${c.where}: ${JSON.stringify(inPage[i])}`);
    // The breaks the layout may take are the same at every scale: once a text, and
    // they show a difference at widths the game does not use yet.
    if (i < texts.length && inPage[i].breaks !== desktop[i].breaks)
      differences.push(`${c.where}: the breaks the layout may take (byte offsets past them):\n` +
        `  desktop ${desktop[i].breaks}\n  page    ${inPage[i].breaks}`);
    // The phrase marks of content/phrases.json, which the lines prefer to break at.
    if (i < texts.length && inPage[i].phrases !== desktop[i].phrases)
      differences.push(`${c.where}: the phrases (byte offsets where one begins):\n` +
        `  desktop ${desktop[i].phrases}\n  page    ${inPage[i].phrases}`);
    if (JSON.stringify(inPage[i].lines) !== JSON.stringify(desktop[i].lines))
      differences.push(`${c.where} at ${inPage[i].fontSize} px, ${inPage[i].wrapWidth} px wide:\n` +
        `  desktop ${JSON.stringify(desktop[i].lines)}\n  page    ${JSON.stringify(inPage[i].lines)}`);
  });
  assert.deepEqual(differences, [], `${differences.length} differences in ${cases.length} layouts:\n${differences.join('\n')}`);
  const hint = cases.findIndex((c) => c.where === 'hint row 1 hint (Japanese)');
  assert.ok(hint >= 0 && inPage[hint].phrases !== '', 'the Japanese hints come with their phrase marks');
  scriptCases.forEach(([text, expected], i) =>
    assert.deepEqual(scriptAnswers[i].map((b) => [b.offset, b.required]), expected, JSON.stringify(text)));
});

// A tap through the browser's own input, mapped through the letterboxed canvas.
const inputs = [
  {
    name: 'a touch (DevTools touch events) at a phone\'s 390×844, pixel ratio 3',
    context: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
    tap: async (page, point) => {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: point.x, y: point.y }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
  },
  {
    name: 'a mouse click in a landscape desktop window',
    context: { viewport: { width: 1280, height: 720 } },
    tap: (page, point) => page.mouse.click(point.x, point.y),
  },
];

for (const input of inputs) {
  test(`${input.name} on the title's Start button enters the game; outside the picture it taps nothing`, async () => {
    const { context, page } = await NewPage(browser, errors, input.context);
    await OpenGame(page, server.url);
    await ToTitle(page);
    const area = await GameArea(page);
    // The letterbox bars (top and bottom in portrait, the sides in landscape).
    const outside = area.y > 2 ? { x: area.x + area.width / 2, y: area.y / 2 } : { x: area.x / 2, y: area.y + area.height / 2 };
    assert.ok(outside.x < area.x || outside.y < area.y, 'the window letterboxes the 9:16 picture');
    await input.tap(page, outside);
    await WaitFrames(page, 5);
    await Command(page, 'wait 4.1');
    assert.equal((await Command(page, 'state')).screen, 'title', 'a tap on the bar');

    const start = CanvasToPage(area, TitleButtonCentre('Start'));
    await input.tap(page, start);
    await WaitFrames(page, 5);
    await Command(page, 'wait 4.1');
    const state = await Command(page, 'state');
    assert.equal(state.screen, 'game', JSON.stringify(state).slice(0, 600));
    assert.equal(state.view, 'V01_01');
    await context.close();
  });
}

const languages = [
  { locale: 'ja-JP', start: 'はじめから' },
  { locale: 'en-US', start: 'Start' },
  { locale: 'fr-FR', start: 'Start' },
];

for (const { locale, start } of languages) {
  test(`a ${locale} browser shows the title in ${start === 'Start' ? 'English' : 'Japanese'}`, async () => {
    const { context, page } = await NewPage(browser, errors, { locale });
    await OpenGame(page, server.url);
    await ToTitle(page);
    const { texts } = await Command(page, 'state');
    assert.equal(texts.find((t) => t.path === '/Title/Start/Label')?.text, start);
    await context.close();
  });
}

// A settled screen is not drawn again, and nothing else is due: the page's
// frame callback stops until input comes. Sound opens on the first gesture,
// not before (a browser would refuse it), and the audio context does not mix
// silence while nothing sounds.
test('a still screen stops the frame callback and the audio; a touch starts them', async () => {
  const { context, page } = await NewPage(browser, errors, { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
  try {
    await OpenGame(page, server.url);
    const Frames = () => page.evaluate(() => window.moonbay.frames);
    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    // The loading screen passes to the stage select on the game's own clock.
    let still = null;
    for (let i = 0; i < 40 && still === null; ++i) {
      const before = await Frames();
      await page.waitForTimeout(500);
      if ((await Frames()) === before) still = before;
    }
    assert.notEqual(still, null, 'the frame callback still runs 20 s after the page was ready');
    assert.equal(await audio(), 'none', 'no sound opened before a gesture');
    const area = await GameArea(page);
    await page.touchscreen.tap(area.x + 4, area.y + 4);
    await page.waitForFunction((n) => window.moonbay.frames > n, still, { timeout: 5000 });
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'suspended', null,
      { timeout: 5000 });
  } finally {
    await context.close();
  }
});

// Not part of the clean-console run: a failed load logs its error.
for (const file of ['moonbay.wasm', 'moonbay.data']) {
  test(`a page whose ${file} does not load says so in the page`, { skip: !!process.env.MOONBAY_WEB_URL }, async () => {
    const broken = await Serve(WEB_DIR, { missing: [file] });
    const { context, page } = await NewPage(browser, []);
    try {
      await page.goto(broken.url);
      const failure = await page.evaluate(() =>
        Promise.race([
          window.moonbay.ready.then(() => 'loaded', (e) => String(e)),
          new Promise((resolve) => setTimeout(() => resolve('still loading after 30 s'), 30000)),
        ]),
      );
      assert.match(failure, new RegExp(file.replace('.', '\\.')));
      const shown = await page.evaluate(() => document.body.innerText);
      assert.match(shown, new RegExp(file.replace('.', '\\.')), 'the page names what failed');
    } finally {
      await context.close();
      await broken.close();
    }
  });
}

// Pictures are decoded in the page's decoder workers (every picture of the
// runs above came from them). Workers that cannot start must not leave the
// pictures pending for ever: each is drawn as the desktop draws a picture
// that failed to decode, and the game plays on.
test('a page whose decoder workers cannot load draws every picture as missing and plays on', { skip: !!process.env.MOONBAY_WEB_URL }, async () => {
  const broken = await Serve(WEB_DIR, { missing: ['moonbay-decoder.wasm'] });
  const { context, page } = await NewPage(browser, []);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  try {
    await OpenGame(page, broken.url);
    await ToTitle(page);
    await WaitPictures(page);
    const shot = image.Read(await page.screenshot({ clip: await GameArea(page) }));
    let placeholder = 0;
    for (let i = 0; i < shot.data.length; i += 4)
      if (shot.data[i] > 200 && shot.data[i + 1] < 60 && shot.data[i + 2] > 200) ++placeholder;
    assert.ok(placeholder > shot.width * shot.height * 0.2, `the placeholder covers ${placeholder} of ${shot.width * shot.height} pixels`);
    assert.ok(lines.some((l) => /a picture decoder stopped/.test(l)), 'the console says why');
    assert.ok(lines.some((l) => /^picture "[^"]+": .*drawing a placeholder$/.test(l)), 'each missing picture is named');
  } finally {
    await context.close();
    await broken.close();
  }
});

test('no errors in the browser console over the whole run', () => {
  assert.deepEqual(errors, []);
});
