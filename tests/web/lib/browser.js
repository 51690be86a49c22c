'use strict';
// Debian's Chromium through playwright-core: never a browser of its own.
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { Serve } = require('./server');

function ChromiumPath() {
  if (process.env.MOONBAY_CHROMIUM) return process.env.MOONBAY_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter).concat(['/usr/bin'])) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH or in /usr/bin (scripts/web-test installs Debian\'s); set MOONBAY_CHROMIUM');
}

// `args`: more of Chromium's switches.
function LaunchOptions(args = []) {
  return {
    executablePath: ChromiumPath(),
    headless: true,
    // Chromium's sandbox cannot start as root; playwright adds --no-sandbox then.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--headless=new',
      '--enable-unsafe-swiftshader', // WebGL without a GPU
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-quic',
      ...args,
    ],
  };
}

async function Launch({ args = [] } = {}) {
  return chromium.launch(LaunchOptions(args));
}

// A browser whose one context keeps its profile in `dir`: not off the record
// as Launch's contexts are, which Chromium never lets install a web app.
async function LaunchProfile(dir, contextOptions = {}) {
  return chromium.launchPersistentContext(dir, { ...LaunchOptions(), ...contextOptions });
}

// A fresh profile (a new browser context: empty storage) with the page's
// console errors and uncaught exceptions collected into `errors`.
async function NewPage(browser, errors, options = {}) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, locale: 'en-US', ...options });
  const page = await context.newPage();
  Watch(page, errors);
  return { context, page };
}

function Watch(page, errors) {
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()} (${page.url()})`);
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('crash', () => errors.push('the page crashed'));
}

// Opens the game and waits for its first drawn scene; a rejected ready
// promise fails with what the page says failed.
async function OpenGame(page, url) {
  await page.goto(url);
  await WaitReady(page);
}

async function WaitReady(page) {
  await page.waitForFunction(() => !!(window.moonbay && window.moonbay.ready), null, { timeout: 60000 });
  const failure = await page.evaluate(() =>
    Promise.race([
      window.moonbay.ready.then(() => null, (e) => `the page failed to load: ${e && e.message ? e.message : e}`),
      new Promise((resolve) => setTimeout(() => resolve('the page did not get ready within 60 s'), 60000)),
    ]),
  );
  if (failure) throw new Error(`${failure} (the page says: ${await page.evaluate(() => document.body.innerText)})`);
}

async function Command(page, line) {
  return page.evaluate((l) => window.moonbay.command(l), line);
}

// A test file's server and browser: the build under test (the server already
// running at MOONBAY_WEB_URL, or `dir` served here) and Chromium.
async function OpenSuite(dir) {
  let server;
  if (process.env.MOONBAY_WEB_URL) {
    server = { url: process.env.MOONBAY_WEB_URL, sent: [], close: async () => {} };
  } else {
    if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no browser build in ${dir}: ./scripts/web builds it`);
    server = await Serve(dir);
  }
  return { server, browser: await Launch() };
}

// Closes what OpenSuite opened; removes the file's folder of screenshots unless MOONBAY_WEB_SHOTS keeps it.
async function CloseSuite({ server, browser }, shots) {
  if (browser) await browser.close();
  if (server) await server.close();
  if (!process.env.MOONBAY_WEB_SHOTS) fs.rmSync(shots, { recursive: true, force: true });
}

module.exports = { ChromiumPath, Launch, LaunchProfile, OpenSuite, CloseSuite, NewPage, Watch, OpenGame, WaitReady, Command };
