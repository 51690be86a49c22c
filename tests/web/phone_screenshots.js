'use strict';
// node tests/web/phone_screenshots.js OUT_DIR
// Screenshots of the browser build (build-web/site/, or MOONBAY_WEB_DIR) as a
// phone shows it: 390×844 CSS pixels at pixel ratio 3, the whole page with
// its letterbox, the title and the first room, in English and Japanese.
// docs/screenshots/phone_*.png come from here.
const fs = require('node:fs');
const path = require('node:path');
const { Launch, NewPage, OpenGame, Command } = require('./lib/browser');
const { Serve } = require('./lib/server');
const { SOURCE } = require('./lib/playthrough');
const { WaitFrames, WaitPictures } = require('./lib/page_geometry');

async function Main(out) {
  if (!out) throw new Error('usage: node tests/web/phone_screenshots.js OUT_DIR');
  fs.mkdirSync(out, { recursive: true });
  const server = await Serve(process.env.MOONBAY_WEB_DIR || path.join(SOURCE, 'build-web', 'site'));
  const browser = await Launch();
  const errors = [];
  try {
    for (const [language, locale] of [['en', 'en-US'], ['ja', 'ja-JP']]) {
      const { context, page } = await NewPage(browser, errors, {
        locale, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
      });
      await OpenGame(page, server.url);
      const shoot = async (name, lines) => {
        for (const line of lines) {
          const answer = await Command(page, line);
          if (!answer.ok) throw new Error(`${line}: ${JSON.stringify(answer)}`);
        }
        await WaitFrames(page, 3);
        await WaitPictures(page);
        const file = path.join(out, `phone_${name}_${language}.png`);
        await page.screenshot({ path: file });
        console.log(file);
      };
      await shoot('title', ['wait 1.1', 'tap /Stage1', 'wait 1.1']);
      await shoot('room', ['tap /Title/Start', 'wait 4.1', 'tap /Game/UI/Right', 'wait 1']);
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  if (errors.length) throw new Error(errors.join('\n'));
}

Main(process.argv[2]).catch((error) => {
  console.error(`phone_screenshots: ${error.stack || error}`);
  process.exit(1);
});
