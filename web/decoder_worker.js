// Runs first in the picture decoder module (moonbay-decoder.js), which a
// page's decoder worker runs. The page compiles the module's WebAssembly once
// for all its workers and sends it as {module, slowdown}. Then a message {job, bytes,
// width, height, format, name}
// (the file's bytes, the size an SVG is rasterised at, the SDL pixel format
// the game's textures use) is answered with {job, width, height, scalable,
// opaque, pixels} (the pixels' buffer transferred, rows of width × 4 bytes)
// or {job, error}; `stored` is set on a reply made from the store below.
// Messages that come while the module is still loading wait.
//
// The store: every raster made here is also kept compressed (the browser's
// own deflate), within kStoreBudget bytes, least recently asked for going
// first. A picture asked for again at the same size (a view visited again
// after the game let its texture go) is inflated from it instead of
// rasterised again: several times cheaper, and the page still receives plain
// pixels. Messages are handled one at a time, to the end of any compression,
// so that the worker's time per job is its own.
(function () {
  'use strict';
  var waiting = [];
  var started = false;
  var compiled = null;
  var instantiate = null;
  // A benchmark at a phone's CPU slows the page's thread by this factor, which
  // reaches no worker: each decode (and each use of the store) then takes as
  // long as there (1: as is).
  var slowdown = 1;
  var kStoreBudget = 32 << 20;
  var canStore = typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';
  var store = new Map();  // "name width×height format" to deflated pixels, the least recently used first
  var storeBytes = 0;
  var queue = Promise.resolve();

  function keyOf(message) { return message.name + ' ' + message.width + 'x' + message.height + ' ' + message.format; }
  function slowed(since) {
    if (slowdown > 1) for (var until = performance.now() + (slowdown - 1) * (performance.now() - since); performance.now() < until;) {}
  }
  function through(bytes, transform) {
    return new Response(new Blob([bytes]).stream().pipeThrough(transform)).arrayBuffer();
  }
  function keep(key, pixels, info) {
    var since = performance.now();
    return through(pixels, new CompressionStream('deflate-raw')).then(function (packed) {
      slowed(since);
      if (packed.byteLength > kStoreBudget) return;
      if (store.has(key)) storeBytes -= store.get(key).packed.byteLength;
      store.delete(key);
      for (var oldest of store.keys()) {
        if (storeBytes + packed.byteLength <= kStoreBudget) break;
        storeBytes -= store.get(oldest).packed.byteLength;
        store.delete(oldest);
      }
      store.set(key, { packed: packed, width: info.width, height: info.height, flags: info.flags });
      storeBytes += packed.byteLength;
    }, function () {});
  }
  // The stored raster of `message` sent as its reply; false when there is none.
  function fromStore(message) {
    var key = keyOf(message);
    var kept = canStore && store.get(key);
    if (!kept) return null;
    store.delete(key);
    store.set(key, kept);
    var since = performance.now();
    return through(kept.packed, new DecompressionStream('deflate-raw')).then(function (pixels) {
      slowed(since);
      self.postMessage({ job: message.job, width: kept.width, height: kept.height, scalable: !!(kept.flags & 1),
                         opaque: !!(kept.flags & 2), pixels: pixels, stored: true, storeBytes: storeBytes }, [pixels]);
    }, function () {
      // Not inflated after all: rasterised as if never kept.
      storeBytes -= kept.packed.byteLength;
      store.delete(key);
      return decodeSafely(message);
    });
  }

  // Instantiated from the page's compiled module instead of fetching the file again.
  Module['instantiateWasm'] = function (imports, receive) {
    instantiate = function (module) {
      WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); }, function (error) {
        // Thrown outside the promise, so that the page's worker gets an error event.
        setTimeout(function () { throw error; });
      });
    };
    if (compiled) instantiate(compiled);
    return {};
  };

  function decode(message) {
    var started = performance.now();
    var input = _malloc(Math.max(1, message.bytes.byteLength));
    HEAPU8.set(new Uint8Array(message.bytes), input);
    var nameBytes = lengthBytesUTF8(message.name) + 1;
    var name = _malloc(nameBytes);
    stringToUTF8(message.name, name, nameBytes);
    var out = _moonbay_decode(input, message.bytes.byteLength, message.width, message.height, message.format, name);
    _free(input);
    _free(name);
    var fields = HEAP32.subarray(out >> 2, (out >> 2) + 6);
    var width = fields[0], height = fields[1], pitch = fields[2], flags = fields[3], pixels = fields[4] >>> 0;
    var reply;
    if (!pixels) {
      reply = { job: message.job, error: UTF8ToString(fields[5] >>> 0) };
      _moonbay_decoded_free(out);
      self.postMessage(reply);
      return;
    }
    var row = width * 4;
    slowed(started);
    var copy = new Uint8Array(row * height);
    if (pitch === row) copy.set(HEAPU8.subarray(pixels, pixels + row * height));
    else for (var y = 0; y < height; ++y) copy.set(HEAPU8.subarray(pixels + y * pitch, pixels + y * pitch + row), y * row);
    _moonbay_decoded_free(out);
    // The store's copy is taken before the pixels go to the page with their buffer.
    var kept = canStore ? copy.slice() : null;
    reply = { job: message.job, width: width, height: height, scalable: !!(flags & 1), opaque: !!(flags & 2), pixels: copy.buffer };
    self.postMessage(reply, [copy.buffer]);
    return kept ? keep(keyOf(message), kept, { width: width, height: height, flags: flags }) : null;
  }

  function decodeSafely(message) {
    try {
      return decode(message);
    } catch (e) {
      self.postMessage({ job: message.job, error: 'the picture decoder failed on ' + message.name + ' (' + (e && e.message || e) + ')' });
      return null;
    }
  }

  function handle(message) {
    queue = queue.then(function () { return fromStore(message) || decodeSafely(message); });
  }

  self.onmessage = function (event) {
    if (event.data.module) {
      compiled = event.data.module;
      slowdown = Number(event.data.slowdown) || 1;
      if (instantiate) instantiate(compiled);
    } else if (started) handle(event.data);
    else waiting.push(event.data);
  };
  Module['onRuntimeInitialized'] = function () {
    started = true;
    waiting.splice(0).forEach(handle);
  };
})();
