// Runs first in the picture decoder module (moonbay-decoder.js), which a
// page's decoder worker runs. The page compiles the module's WebAssembly once
// for all its workers and sends it as {module, slowdown}. Then a message {job, bytes,
// width, height, format, name}
// (the file's bytes, the size an SVG is rasterised at, the SDL pixel format
// the game's textures use) is answered with {job, width, height, scalable,
// opaque, pixels} (the pixels' buffer transferred, rows of width × 4 bytes)
// or {job, error}. Messages that come while the module is still loading wait.
(function () {
  'use strict';
  var waiting = [];
  var started = false;
  var compiled = null;
  var instantiate = null;
  // A benchmark at a phone's CPU slows the page's thread by this factor, which
  // reaches no worker: each decode then takes as long as there (1: as is).
  var slowdown = 1;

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
    if (slowdown > 1) for (var until = performance.now() + (slowdown - 1) * (performance.now() - started); performance.now() < until;) {}
    var copy = new Uint8Array(row * height);
    if (pitch === row) copy.set(HEAPU8.subarray(pixels, pixels + row * height));
    else for (var y = 0; y < height; ++y) copy.set(HEAPU8.subarray(pixels + y * pitch, pixels + y * pitch + row), y * row);
    _moonbay_decoded_free(out);
    reply = { job: message.job, width: width, height: height, scalable: !!(flags & 1), opaque: !!(flags & 2), pixels: copy.buffer };
    self.postMessage(reply, [copy.buffer]);
  }

  function decodeSafely(message) {
    try {
      decode(message);
    } catch (e) {
      self.postMessage({ job: message.job, error: 'the picture decoder failed on ' + message.name + ' (' + (e && e.message || e) + ')' });
    }
  }

  self.onmessage = function (event) {
    if (event.data.module) {
      compiled = event.data.module;
      slowdown = Number(event.data.slowdown) || 1;
      if (instantiate) instantiate(compiled);
    } else if (started) decodeSafely(event.data);
    else waiting.push(event.data);
  };
  Module['onRuntimeInitialized'] = function () {
    started = true;
    waiting.splice(0).forEach(decodeSafely);
  };
})();
