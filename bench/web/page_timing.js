'use strict';
// What both browser benchmarks (web_bench.js, phone_bench.js) measure in the
// page, and the figures they make of it.

function Median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
function Quantile(values, q) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)];
}
const ms = (v) => `${v.toFixed(1)} ms`;

// Runs in the page before its scripts (addInitScript): times every
// requestAnimationFrame callback (the main loop of either page draws in one)
// and the frames that commands step, in order, so that a frame's work is the
// steps before its drawing plus the drawing; Watch adds the decodes asked for
// and the presented frames that lacked a picture; `mark` tags the events of a
// part of the tour (the opening). OnNextFrame(line) runs one command at the
// start of the next animation frame, before the game's loop draws that frame
// (callbacks run in the order they were asked for); its work is the command's
// own run in the module (Module.ccall), and its promise also waits for the
// frame to be presented, which is not work.
function Instrument() {
  const original = window.requestAnimationFrame.bind(window);
  const bench = (window.moonbayBench = { events: [], measuring: false, mark: '', lacking: [], decodes: [], stored: [], storeBytes: 0 });
  window.requestAnimationFrame = (callback) =>
    original((timestamp) => {
      const start = performance.now();
      try {
        callback(timestamp);
      } finally {
        if (bench.measuring) bench.events.push(['draw', performance.now() - start, timestamp, start, bench.mark]);
      }
    });
  let timeNextCall = null;
  bench.OnNextFrame = (line) =>
    new Promise((resolve) => original(() => resolve())).then(() => {
      const ccall = window.Module.ccall;
      if (!ccall.timed) {
        window.Module.ccall = Object.assign((...args) => {
          const start = performance.now();
          try {
            return ccall(...args);
          } finally {
            if (timeNextCall && args[0] === 'moonbay_command') bench.events.push(['step', performance.now() - start, timeNextCall]);
            timeNextCall = null;
          }
        }, { timed: true });
      }
      timeNextCall = line;
      return window.moonbay.command(line);
    });
  bench.Frames = async (n) => {
    for (let i = 0; i < n; ++i) await bench.OnNextFrame('frames 1');
    return { ok: true, frames: n };
  };
  // Called once the game's module is up: decodes asked for (`decodes`; those
  // a decoder answered from its store of rasters made before are in `stored`
  // too, with the store's largest size), and presented frames that still
  // waited for a picture.
  bench.Watch = () => {
    const decoders = window.Module.moonbayDecoders;
    const send = decoders.send, take = decoders.take;
    const asked = new Map();
    decoders.send = (client, file, width, height, format) => {
      const job = send(client, file, width, height, format);
      if (bench.measuring) {
        bench.decodes.push(`${file} ${width}x${height}`);
        asked.set(job, `${file} ${width}x${height}`);
      }
      return job;
    };
    decoders.take = (client) => {
      const reply = take(client);
      if (reply && reply.stored && asked.has(reply.job)) {
        bench.stored.push(asked.get(reply.job));
        bench.storeBytes = Math.max(bench.storeBytes, reply.storeBytes || 0);
      }
      if (reply) asked.delete(reply.job);
      return reply;
    };
    const hooks = window.moonbayPage;
    const presented = hooks.presented, frameRan = hooks.frameRan;
    let presentedNow = false;
    hooks.presented = (count) => {
      presentedNow = true;
      return presented(count);
    };
    hooks.frameRan = (count, coming) => {
      if (presentedNow && coming > 0 && bench.measuring) bench.lacking.push(bench.mark);
      presentedNow = false;
      return frameRan(count, coming);
    };
  };
}

module.exports = { Median, Quantile, ms, Instrument };
