'use strict';
// The saves of the browser build where they could be lost without a word:
// two tabs of the game, IndexedDB taken away, store-backs that the browser
// aborts, and damaged records in the store. Real Chromium, as browser.test.js.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');

const { OpenSuite, CloseSuite, Watch, WaitReady, Command } = require('./lib/browser');
const { SOURCE, ReadBlocks, Named, RunBlock } = require('./lib/playthrough');
const { GameArea, WaitFrames, WaitPictures } = require('./lib/page_geometry');
const image = require('./lib/image');

const WEB_DIR = process.env.MOONBAY_WEB_DIR || path.join(SOURCE, 'build-web', 'site');
// MOONBAY_WEB_SHOTS keeps the screenshots of the notices in that folder.
const SHOTS = process.env.MOONBAY_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'moonbay-saves-shots-'));
fs.mkdirSync(SHOTS, { recursive: true });
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const NOTICE = { 'en-US': 'Progress is not being saved', 'ja-JP': '進行状況は保存されていません' };

let server, browser;
const blocks = ReadBlocks();

before(async () => ({ server, browser } = await OpenSuite(WEB_DIR)));
after(() => CloseSuite({ server, browser }, SHOTS));

// A fresh profile whose pages share its storage. `console` collects every
// page's console lines, `errors` its errors.
async function NewProfile(options = {}) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, locale: 'en-US', ...options });
  const profile = { context, errors: [], console: [] };
  profile.open = async ({ ready = true } = {}) => {
    const page = await context.newPage();
    Watch(page, profile.errors);
    page.on('console', (message) => profile.console.push(message.text()));
    await page.goto(server.url);
    if (ready) await WaitReady(page);
    return page;
  };
  return profile;
}

// A page that is not the front one gets a frame a second: each command waits for one.
// The playthrough checks the English texts.
async function Play(page, ...titles) {
  await page.bringToFront();
  await Command(page, 'set lang en');
  for (const title of titles) await RunBlock(Named(blocks, title), (line) => Command(page, line));
}
const Step = (n) => blocks.find((b) => b.title.startsWith(`step ${n}:`)).title;

// A reloaded page is a restarted game: back into the game as "resume" does.
async function Resume(page) {
  await page.bringToFront();
  await RunBlock(Named(blocks, 'resume'), (line) => Command(page, line), { skipLine: (l) => l === 'restart' });
}

const Progress = async (page) => {
  await page.bringToFront();
  const { items, flags } = await Command(page, 'state');
  assert.ok(flags && Object.keys(flags).length > 0, 'the state shows the progress');
  return { items, flags };
};
const Flush = (page) => page.evaluate(() => window.moonbay.flush());

// The notice as the player sees it: the state's text, and the pixels of its
// words (light yellow) in the middle of the band on the picture's top edge,
// 48 of its 1280 rows. Measured here: 2400 to 2800 at a phone's pixel ratio
// 3 with the notice, 44 without it (the stars of the sky behind).
const NOTICE_DRAWN = 1000;
async function NoticeShown(page, locale, shot) {
  await page.bringToFront();
  await Command(page, `set lang ${locale.slice(0, 2)}`);
  await Command(page, 'frames 1');
  await WaitFrames(page, 2);
  await WaitPictures(page);
  const state = await Command(page, 'state');
  const file = path.join(SHOTS, shot);
  const picture = image.Read(await page.screenshot({ path: file, clip: await GameArea(page) }));
  let words = 0;
  for (let y = 0; y < Math.round((picture.height * 48) / 1280); ++y) {
    for (let x = Math.floor(picture.width * 0.3); x < picture.width * 0.7; ++x) {
      const i = (y * picture.width + x) * 4, [r, g, b] = picture.data.subarray(i, i + 3);
      if (r > 200 && g > 170 && g < 245 && b < g - 40) ++words;
    }
  }
  return { text: state.saveNotice, progress: state.progress, wanted: NOTICE[locale], drawn: words > NOTICE_DRAWN };
}

async function TabsScreen(page) {
  await page.waitForSelector('#tabs:not([hidden])', { timeout: 20000 });
  return page.evaluate(() => document.getElementById('tabs').innerText);
}

const tabModes = [
  {
    name: 'with Web Locks',
    script: null,
    locale: 'en-US',
    openElsewhere: /^Moonbay is open in another tab\n[^]*\nPlay here$/,
    takenOver: /^Moonbay is playing in another tab\nProgress in this tab is no longer saved\.\nPlay here$/,
  },
  {
    // Plain http on a phone's local network is no secure context: no Web Locks there.
    name: 'without Web Locks (plain http), by BroadcastChannel, in Japanese',
    script: () => { delete Navigator.prototype.locks; },
    locale: 'ja-JP',
    openElsewhere: /^Moonbay は別のタブで開かれています\n[^]*\nここで遊ぶ$/,
    takenOver: /^Moonbay は別のタブで遊ばれています\n[^]*保存されません。\nここで遊ぶ$/,
  },
];

for (const mode of tabModes) {
  test(`two tabs ${mode.name}: the second is told and takes over; the first stops saving; the save holds the playing tab's progress`, async () => {
    const profile = await NewProfile({ ...PHONE, locale: mode.locale });
    if (mode.script) await profile.context.addInitScript(mode.script);
    const first = await profile.open();
    assert.equal(await first.evaluate(() => !!navigator.locks), !mode.script);
    await Play(first, 'start', Step(1));
    assert.equal(await Flush(first), true);

    const second = await profile.open({ ready: false });
    assert.match(await TabsScreen(second), mode.openElsewhere);
    await second.screenshot({ path: path.join(SHOTS, `tabs-open-elsewhere-${mode.locale}.png`) });
    assert.equal(await second.evaluate(() => Promise.race([window.moonbay.ready.then(() => 'ready'), new Promise((r) => setTimeout(() => r('waiting'), 500))])),
      'waiting', 'the second tab does not start the game before it takes over');
    const saved = await Progress(first);

    await second.click('#tabs-play');
    await WaitReady(second);
    await Resume(second);
    assert.deepEqual(await Progress(second), saved, 'the new tab reads the save fresh');
    assert.match(await TabsScreen(first), mode.takenOver);
    const notice = await NoticeShown(first, mode.locale, `tabs-taken-over-${mode.locale}.png`);
    assert.deepEqual([notice.text, notice.progress], [notice.wanted, 'not open']);

    // Both play on: only the second tab's progress reaches the save.
    await Play(first, Step(2), Step(3));
    assert.equal(await Flush(first), false, 'the first tab stores nothing');
    await Play(second, Step(2));
    assert.equal(await Flush(second), true);
    const kept = await Progress(second);
    assert.notDeepEqual(await Progress(first), kept);
    await first.close();
    await second.close();
    const third = await profile.open();
    await Resume(third);
    assert.deepEqual(await Progress(third), kept);

    // The first tab's "Play here" takes the game back, with the save as the second left it.
    const fourth = await profile.open({ ready: false });
    await TabsScreen(fourth);
    await fourth.click('#tabs-play');
    await WaitReady(fourth);
    await TabsScreen(third);
    await third.click('#tabs-play');
    await WaitReady(third);
    await Resume(third);
    assert.deepEqual(await Progress(third), kept);
    await TabsScreen(fourth);
    assert.deepEqual(profile.errors, []);
    await profile.context.close();
  });
}

for (const locale of ['en-US', 'ja-JP']) {
  test(`IndexedDB taken away before the load (${locale}): the game plays and the save notice is on screen`, async () => {
    const profile = await NewProfile({ ...PHONE, locale });
    await profile.context.addInitScript(() => { delete window.indexedDB; });
    const page = await profile.open();
    await Play(page, 'start');
    const notice = await NoticeShown(page, locale, `no-storage-${locale}.png`);
    assert.deepEqual([notice.text, notice.progress, notice.drawn], [notice.wanted, 'not open', true]);
    assert.ok(profile.console.some((l) => /playing without saving: .*no IndexedDB/.test(l)), 'the console says why');
    assert.equal(await Flush(page), false);
    assert.deepEqual(profile.errors, []);
    await profile.context.close();
  });
}

// The page's read-write transactions while window.moonbayTestStores says:
// 'abort' aborts each before it can commit anything, as when the storage's
// quota is exceeded; 'hang' keeps each busy (it neither completes nor fails)
// until the switch is off. moonbayTestStoreBacks counts them.
function FaultyStores() {
  window.moonbayTestStoreBacks = 0;
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const started = transaction.call(this, stores, mode, ...rest);
    if (mode !== 'readwrite') return started;
    window.moonbayTestStoreBacks += 1;
    if (window.moonbayTestStores === 'abort') queueMicrotask(() => started.abort());
    if (window.moonbayTestStores === 'hang') {
      const store = started.objectStore(started.objectStoreNames[0]);
      (function spin() { if (window.moonbayTestStores === 'hang') store.count().onsuccess = spin; })();
    }
    return started;
  };
}
const SetStores = (page, fault) => page.evaluate((f) => (window.moonbayTestStores = f), fault);

// Until the state says `progress` (a failed store-back is noticed in its own time).
async function WaitProgress(page, progress, seconds) {
  for (const until = Date.now() + seconds * 1000; ;) {
    if ((await Command(page, 'state')).progress === progress) return;
    if (Date.now() > until) throw new Error(`the progress is not "${progress}" after ${seconds} s`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

test('store-backs aborted for a stretch of play: the notice shows meanwhile; hiding the page stores back at once; every step reaches the save', async () => {
  const profile = await NewProfile(PHONE);
  await profile.context.addInitScript(FaultyStores);
  const page = await profile.open();
  await Play(page, 'start', Step(1));
  assert.equal(await Flush(page), true);
  const stored = await Progress(page);

  for (const [step, hiding] of [[2, 'the page is hidden'], [3, 'the page is left']]) {
    await SetStores(page, 'abort');
    await Play(page, Step(step));
    const notice = await NoticeShown(page, 'en-US', `store-back-failing-${step}.png`);
    assert.deepEqual([notice.text, notice.progress, notice.drawn], [notice.wanted, 'failing', true], `step ${step}`);
    // The storage heals; then the page is hidden or left, as a phone does before it
    // drops a page, well before the next try after the failures (2 s or more).
    const { flushed, started } = await page.evaluate(async (hidden) => {
      const flushed = await window.moonbay.flush();
      window.moonbayTestStores = undefined;
      const before = window.moonbayTestStoreBacks;
      if (hidden) {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        delete document.visibilityState;
      } else {
        window.dispatchEvent(new Event('pagehide'));
      }
      await new Promise((resolve) => setTimeout(resolve, 300));
      return { flushed, started: window.moonbayTestStoreBacks - before };
    }, hiding === 'the page is hidden');
    assert.equal(flushed, false, 'a flush while it fails says so');
    assert.equal(started, 1, `${hiding}: a store-back starts at once, whatever the pause after the failures`);
    assert.equal(await Flush(page), true);
    const after = await NoticeShown(page, 'en-US', `store-back-again-${step}.png`);
    assert.deepEqual([after.text, after.progress, after.drawn], [null, 'kept', false]);
  }
  assert.equal(profile.console.filter((l) => /progress did not reach the browser's storage .*trying again in/.test(l)).length, 2,
    'the console says so once a stretch');
  const played = await Progress(page);
  assert.notDeepEqual(played, stored, 'the stretches made progress');

  await page.reload();
  await WaitReady(page);
  await Resume(page);
  assert.deepEqual(await Progress(page), played, 'the reload holds every step, those during the faults too');
  assert.deepEqual(profile.errors, []);
  await profile.context.close();
});

test('a store-back that does not finish in time counts as failed (the notice shows) until one finishes', async () => {
  const profile = await NewProfile(PHONE);
  await profile.context.addInitScript(FaultyStores);
  const page = await profile.open();
  await Play(page, 'start');
  await SetStores(page, 'hang');
  await Play(page, Step(1));
  await WaitProgress(page, 'failing', 20);
  const notice = await NoticeShown(page, 'en-US', 'store-back-stalled.png');
  assert.deepEqual([notice.text, notice.drawn], [notice.wanted, true]);
  assert.ok(profile.console.some((l) => /storing the save did not finish in 10 s/.test(l)), 'the console says so');
  const played = await Progress(page);
  await SetStores(page, undefined);
  await WaitProgress(page, 'kept', 20);
  assert.equal(await Flush(page), true);
  await page.reload();
  await WaitReady(page);
  await Resume(page);
  assert.deepEqual(await Progress(page), played);
  assert.deepEqual(profile.errors, []);
  await profile.context.close();
});

// Runs `work(indexedDB)` in a page of the profile's origin that is not the game.
async function InOrigin(profile, work, arg) {
  const page = await profile.context.newPage();
  await page.goto(`${server.url}no-game-here`);
  const result = await page.evaluate(work, arg);
  await page.close();
  return result;
}

// The right to play and the saves' database are asked for while the module is
// still on its way: held back here until the database is open. The game
// starts with the progress and stores back on top.
test('the saves\' database opened before the module has arrived: the game starts with the progress and goes on saving', async () => {
  const profile = await NewProfile({ serviceWorkers: 'block' });
  const game = await profile.open();
  await Play(game, 'start', Step(1));
  assert.equal(await Flush(game), true);
  const played = await Progress(game);
  await game.close();

  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await profile.context.route(/\/moonbay\.[0-9a-f]{10}\.wasm$/, async (route) => {
    await held;
    await route.continue();
  });
  await profile.context.addInitScript(() => {
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
      const request = open.apply(this, args);
      request.addEventListener('success', () => { window.savesOpened = true; });
      return request;
    };
  });
  const page = await profile.open({ ready: false });
  await page.waitForFunction(() => window.savesOpened, null, { timeout: 20000 });
  assert.equal(await page.evaluate(() => !!Module.calledRun), false, 'the game has not started');
  release();
  await WaitReady(page);
  await Resume(page);
  assert.deepEqual(await Progress(page), played);
  await Play(page, Step(2));
  assert.equal(await Flush(page), true);
  const kept = await Progress(page);
  await page.close();
  await profile.context.unroute(/\/moonbay\.[0-9a-f]{10}\.wasm$/);
  const again = await profile.open();
  await Resume(again);
  assert.deepEqual(await Progress(again), kept);
  assert.deepEqual(profile.errors, []);
  await profile.context.close();
});

test('a save kept by the page before (IDBFS\'s database) loads; damaged records beside the good ones are set aside', async () => {
  const profile = await NewProfile();
  const game = await profile.open();
  await Play(game, 'start', Step(1));
  assert.equal(await Flush(game), true);
  const played = await Progress(game);
  await game.close();

  // The records as they are, in the database as IDBFS made it (version 21, the files
  // only), with damaged ones beside them.
  const damaged = await InOrigin(profile, async () => {
    const done = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const current = await done(indexedDB.open('/save'));
    const files = current.transaction(['FILE_DATA']).objectStore('FILE_DATA');
    const [keys, values] = [await done(files.getAllKeys()), await done(files.getAll())];
    current.close();
    await done(indexedDB.deleteDatabase('/save'));
    const records = [
      ['/save/notes', 'not a record'],
      ['/save/photo', { mode: 0o100644, timestamp: new Date(), contents: 'text, not bytes' }],
      ['/elsewhere/moonbay.db', { mode: 0o100644, timestamp: new Date(), contents: new Uint8Array(8) }],
    ];
    const opening = indexedDB.open('/save', 21);
    opening.onupgradeneeded = () =>
      opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    const old = await done(opening);
    const transaction = old.transaction(['FILE_DATA'], 'readwrite');
    keys.forEach((key, i) => transaction.objectStore('FILE_DATA').put(values[i], key));
    for (const [key, value] of records) transaction.objectStore('FILE_DATA').put(value, key);
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    });
    old.close();
    return records.map((r) => r[0]);
  });

  const page = await profile.open();
  await Resume(page);
  const state = await Command(page, 'state');
  assert.deepEqual({ items: state.items, flags: state.flags }, played, 'the good records loaded');
  assert.deepEqual([state.progress, state.saveNotice], ['kept', null]);
  for (const key of damaged)
    assert.ok(profile.console.some((l) => l.includes(`record "${key}"`) && /set aside/.test(l)), `the console names ${key}`);
  await page.close();
  const aside = await InOrigin(profile, () => new Promise((resolve) => {
    const open = indexedDB.open('/save');
    open.onsuccess = () => {
      const all = open.result.transaction(['aside']).objectStore('aside').getAll();
      all.onsuccess = () => { open.result.close(); resolve(all.result.map((r) => [r.key, typeof r.value])); };
    };
  }));
  assert.deepEqual(aside.sort(), [['/elsewhere/moonbay.db', 'object'], ['/save/notes', 'string'], ['/save/photo', 'object']],
    'the damaged records are kept aside as they were');
  assert.deepEqual(profile.errors, []);
  await profile.context.close();
});
