'use strict';
// Where the game's 720×1280 canvas is on the page, and where its buttons are.
const fs = require('node:fs');
const path = require('node:path');
const { SOURCE } = require('./playthrough');

const CANVAS_W = 720, CANVAS_H = 1280;

// The 9:16 picture in CSS pixels: the largest one centred in the canvas
// element's box (the element may be the picture itself or a letterboxed frame).
async function GameArea(page) {
  const box = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    if (!canvas) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  if (!box || box.width === 0) throw new Error('the page has no visible canvas');
  const scale = Math.min(box.width / CANVAS_W, box.height / CANVAS_H);
  const width = CANVAS_W * scale, height = CANVAS_H * scale;
  return { x: box.x + (box.width - width) / 2, y: box.y + (box.height - height) / 2, width, height };
}

function CanvasToPage(area, point) {
  return { x: area.x + (point.x * area.width) / CANVAS_W, y: area.y + (point.y * area.height) / CANVAS_H };
}

// The title scene's objects (a generated included file: its objects beside the "generated" note).
function TitleObjects() {
  return JSON.parse(fs.readFileSync(path.join(SOURCE, 'content/scenes/moonbay/title.json'), 'utf8')).objects;
}

// The centre, in canvas coordinates, of a button of the title screen, from
// the title's scene data (/Title fills the canvas; its buttons have rects
// [x, y, width, height] from its top-left corner).
function TitleButtonCentre(name) {
  const root = TitleObjects().find((o) => o.name === 'Title');
  const button = root && root.fill && (root.children || []).find((o) => o.name === name);
  if (!button || !Array.isArray(button.rect)) throw new Error(`title.json has no /Title/${name} with a rect`);
  const [x, y, w, h] = button.rect;
  return { x: x + w / 2, y: y + h / 2 };
}

// Lets the browser run `n` more frames of the game (each reads the input
// that came since the last; under automation a frame presents only when
// something changed, so presented frames do not count here).
async function WaitFrames(page, n) {
  const start = await page.evaluate(() => window.moonbay.frames);
  await page.waitForFunction((target) => window.moonbay.frames >= target, start + n, { timeout: 10000 });
}

// Waits for a frame that shows every picture it draws: the page decodes
// pictures in its workers in real time, while commands move game time only.
async function WaitPictures(page, seconds = 20) {
  const settled = await page.evaluate(
    (limit) => Promise.race([window.moonbay.pictures().then(() => true), new Promise((resolve) => setTimeout(() => resolve(false), limit))]),
    seconds * 1000,
  );
  if (!settled) throw new Error(`pictures still decoding after ${seconds} s`);
}

module.exports = { GameArea, CanvasToPage, TitleButtonCentre, WaitFrames, WaitPictures, TitleObjects, CANVAS_W, CANVAS_H };
