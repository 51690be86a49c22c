'use strict';
// PNG comparison at a common size.
const fs = require('node:fs');
const { PNG } = require('pngjs');

function Read(fileOrBuffer) {
  return PNG.sync.read(Buffer.isBuffer(fileOrBuffer) ? fileOrBuffer : fs.readFileSync(fileOrBuffer));
}

// The RGB of `png` inside `rect` (device pixels), averaged down to w×h
// (each output pixel the mean of the source pixels it covers).
function Downscale(png, rect, w, h) {
  const out = new Float64Array(w * h * 3);
  const count = new Float64Array(w * h);
  for (let y = Math.max(0, Math.floor(rect.y)); y < Math.min(png.height, Math.ceil(rect.y + rect.height)); ++y) {
    const oy = Math.min(h - 1, Math.floor(((y - rect.y) * h) / rect.height));
    if (oy < 0) continue;
    for (let x = Math.max(0, Math.floor(rect.x)); x < Math.min(png.width, Math.ceil(rect.x + rect.width)); ++x) {
      const ox = Math.min(w - 1, Math.floor(((x - rect.x) * w) / rect.width));
      if (ox < 0) continue;
      const i = (y * png.width + x) * 4, o = oy * w + ox;
      out[o * 3] += png.data[i];
      out[o * 3 + 1] += png.data[i + 1];
      out[o * 3 + 2] += png.data[i + 2];
      count[o] += 1;
    }
  }
  for (let o = 0; o < w * h; ++o) for (let c = 0; c < 3; ++c) out[o * 3 + c] /= Math.max(1, count[o]);
  return out;
}

// Mean absolute difference per channel, 0..255.
function MeanAbsoluteDifference(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}

// Standard deviation of the luminance: a blank or one-colour picture is near 0.
function Spread(rgb) {
  const n = rgb.length / 3;
  let mean = 0;
  const lum = new Float64Array(n);
  for (let i = 0; i < n; ++i) {
    lum[i] = 0.299 * rgb[i * 3] + 0.587 * rgb[i * 3 + 1] + 0.114 * rgb[i * 3 + 2];
    mean += lum[i] / n;
  }
  let variance = 0;
  for (let i = 0; i < n; ++i) variance += (lum[i] - mean) ** 2 / n;
  return Math.sqrt(variance);
}

module.exports = { Read, Downscale, MeanAbsoluteDifference, Spread };
