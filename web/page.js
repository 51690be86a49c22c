// The page around the game: canvas fitting, loading progress, failures, the
// first-touch sound unlock and the automation API (window.moonbay).
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  // The loading screen's picture over the canvas until the game's first
  // frame that shows its pictures (they are decoded in workers, later).
  var cover = document.getElementById('cover');
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var detail = document.getElementById('detail');
  var bar = document.querySelector('#bar > div');
  var japanese = /^ja\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || '');
  var texts = japanese
    ? { loading: 'Moonbay を読み込み中…', starting: '準備中…', failed: '読み込めませんでした' }
    : { loading: 'Loading Moonbay…', starting: 'Starting…', failed: 'Moonbay could not load' };
  message.textContent = texts.loading;

  // The portrait 9:16 canvas, as large as the screen allows inside its safe
  // area (clear of a notch, rounded corners and the home indicator: #safe's
  // padding is the env(safe-area-inset-*) of the page), centred; whole CSS
  // pixels so that its pixel size is exact at the device's pixel ratio.
  var safe = document.getElementById('safe');
  function fit() {
    var view = window.visualViewport;
    var insets = getComputedStyle(safe);
    var top = Math.ceil(parseFloat(insets.paddingTop) || 0), left = Math.ceil(parseFloat(insets.paddingLeft) || 0);
    var width = Math.floor(view ? view.width : window.innerWidth) - left - Math.ceil(parseFloat(insets.paddingRight) || 0);
    var height = Math.floor(view ? view.height : window.innerHeight) - top - Math.ceil(parseFloat(insets.paddingBottom) || 0);
    var w = Math.max(0, Math.min(width, Math.floor(height * 9 / 16)));
    var h = Math.max(0, Math.min(height, Math.round(w * 16 / 9)));
    [canvas, cover].forEach(function (element) {
      if (!element) return;
      element.style.width = w + 'px';
      element.style.height = h + 'px';
      element.style.left = left + Math.floor((width - w) / 2) + 'px';
      element.style.top = top + Math.floor((height - h) / 2) + 'px';
    });
  }
  fit();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);

  // No scrolling, zooming, selecting, long-press menus or pull to refresh.
  ['touchmove', 'gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart', 'dragstart'].forEach(function (type) {
    document.addEventListener(type, function (event) { event.preventDefault(); }, { passive: false });
  });

  // Browsers start sound only after a user gesture: the game opens its sound
  // on the first one (and resumes the audio context should it be suspended).
  function unlockSound() {
    if (window.Module && Module['_moonbay_open_sound'] && Module['calledRun']) Module['_moonbay_open_sound']();
    var sdl = window.Module && Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (context && context.state === 'running') {
      ['pointerup', 'touchend', 'mouseup', 'keydown'].forEach(function (type) {
        window.removeEventListener(type, unlockSound, true);
      });
    }
  }
  ['pointerup', 'touchend', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockSound, true);
  });

  window.addEventListener('online', function () { console.log('moonbay: the browser is online'); });
  window.addEventListener('offline', function () { console.log('moonbay: the browser is offline'); });

  // The site's files carry their content's hash in their names (index.html
  // lists them with their sizes); messages name them as the build does.
  var files = window.moonbayFiles || {};
  function locate(name) { return files[name] ? files[name].name : name; }
  function sizeOf(name) { return (files[name] && files[name].size) || 0; }

  // Loading progress: the module and the packed content, by bytes (the
  // whole known from the start where the site lists the sizes).
  var progress = { wasm: [0, sizeOf('moonbay.wasm')], data: [0, sizeOf('moonbay.data')] };
  function showProgress() {
    if (stopped) return;
    var loaded = progress.wasm[0] + progress.data[0];
    var total = progress.wasm[1] + progress.data[1];
    if (total > 0) bar.style.width = Math.min(100, Math.round(100 * loaded / total)) + '%';
    detail.textContent = total > 0 ? (loaded / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB' : '';
  }

  var settled = false;
  var resolveReady, rejectReady;
  var ready = new Promise(function (resolve, reject) { resolveReady = resolve; rejectReady = reject; });
  var presented = 0;
  var frames = 0;
  var stopped = false;
  var frameWaiters = [];
  var settleWaiters = [];

  function failed(what) {
    if (stopped) return;
    stopped = true;
    if (cover) {
      cover.remove();
      cover = null;
    }
    status.className = 'failed';
    status.style.display = '';
    message.textContent = texts.failed;
    detail.textContent = what;
    frameWaiters.splice(0).forEach(function (resolve) { resolve(); });
    settleWaiters.splice(0).forEach(function (resolve) { resolve(); });
    if (!settled) {
      settled = true;
      rejectReady(new Error(what));
    }
  }

  var pageHooks = window.moonbayPage = {
    frameRan: function (count, picturesComing) {
      frames = count;
      if (cover && settled && picturesComing === 0) {
        cover.remove();
        cover = null;
      }
      if (picturesComing === 0) settleWaiters.splice(0).forEach(function (resolve) { resolve(); });
    },
    presented: function (count) {
      presented = count;
      if (!settled) {
        settled = true;
        status.style.display = 'none';
        resolveReady(performance.now());
      }
      frameWaiters.splice(0).forEach(function (resolve) { resolve(); });
    },
    failed: failed,
    japanese: japanese,
  };

  function nextFrame() {
    if (stopped) return Promise.resolve();
    return new Promise(function (resolve) { frameWaiters.push(resolve); });
  }

  // Reads a response's body to the end, counting its bytes for the progress
  // bar; resolves with the bytes when `keep`, else with nothing.
  function readCounted(body, total, keep) {
    var reader = body.getReader();
    var chunks = [];
    var loaded = 0;
    return (function pump() {
      return reader.read().then(function (step) {
        if (step.done) {
          if (!stopped) message.textContent = texts.starting;
          if (!keep) return null;
          var bytes = new Uint8Array(loaded);
          var at = 0;
          chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
          return bytes.buffer;
        }
        if (keep) chunks.push(step.value);
        loaded += step.value.length;
        progress.wasm = [loaded, Math.max(total, loaded)];
        showProgress();
        return pump();
      });
    })();
  }

  // Fetches and compiles the module with progress as soon as this script
  // runs: the compiling overlaps the loading of the other scripts, and the
  // module's own script (moonbay.js) only instantiates it. Compiled from the
  // response itself (streaming), the browser compiles while the bytes arrive
  // and keeps the compiled code for the next visit; a copy of the stream
  // counts the bytes. A server that does not send the module as
  // application/wasm gets it compiled from the bytes instead.
  var WASM = 'moonbay.wasm';
  function compileModule() {
    function fetchModule() {
      return fetch(locate(WASM), { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) throw new Error('the game module (' + WASM + ') did not load: HTTP ' + response.status);
        // A compressed answer's Content-Length is not the size of what the stream gives.
        progress.wasm = [0, sizeOf(WASM) || Number(response.headers.get('Content-Length')) || 0];
        return response;
      });
    }
    function fromBytes(response) {
      var bytes = response.body && response.body.getReader
        ? readCounted(response.body, progress.wasm[1], true) : response.arrayBuffer();
      return bytes.then(function (b) { return WebAssembly.compile(b); });
    }
    return fetchModule().then(function (response) {
      if (!WebAssembly.compileStreaming || !response.body || !response.clone) return fromBytes(response);
      readCounted(response.clone().body, progress.wasm[1], false).catch(function () {});
      return WebAssembly.compileStreaming(response).catch(function (error) {
        if (!(error instanceof TypeError)) throw error;
        return fetchModule().then(fromBytes);
      });
    });
  }
  function moduleFailed(error) {
    failed(error && error.message && /did not load/.test(error.message)
      ? error.message : 'the game module (' + WASM + ') could not start: ' + (error && error.message || error));
  }
  var compiled = compileModule();
  compiled.catch(moduleFailed);

  function instantiateWasm(imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        if (!stopped) receive(instance, module);
      });
    }).catch(moduleFailed);
    return {};
  }

  window.addEventListener('error', function (event) {
    var text = String((event && event.message) || '');
    if (/NetworkError for|moonbay(\.[0-9a-f]+)?\.data/.test(text)) failed('the game\'s content (moonbay.data) did not load: ' + text);
    else if (!settled) failed('the game failed while loading: ' + text);
  });

  var waitsBeforeMain = false;
  window.Module = {
    canvas: canvas,
    arguments: [],
    moonbayPage: pageHooks,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The packed content's download progress (its loader's only report).
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        progress.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    // With a status callback, Emscripten starts main a timer's turn after
    // the last thing main waits for (to paint its "Running..."), behind
    // whatever else the page's thread has queued. The waits that follow the
    // first pre-run step end with the content's: the callback goes then.
    preRun: [function () { waitsBeforeMain = true; }],
    monitorRunDependencies: function (left) { if (left === 0 && waitsBeforeMain) delete Module['setStatus']; },
    // The game decodes the packed sounds and pictures itself (its mixer, the
    // picture workers): Emscripten would otherwise have the browser decode
    // each one as audio or an image before main could start.
    noAudioDecoding: true,
    noImageDecoding: true,
    instantiateWasm: instantiateWasm,
    locateFile: locate,
    onAbort: function (what) { failed('the game stopped: ' + what); },
  };

  window.moonbay = {
    // Resolves once the first scene is loaded and drawn, with that frame's
    // performance.now() (work after it delays what waits for the promise,
    // not the frame); rejects when the load fails.
    ready: ready,
    get presentedFrames() { return presented; },
    // Browser frames the game has run (input read, stepped when not under
    // automation), presented or not: a frame that changes nothing presents nothing.
    get frames() { return frames; },
    // Runs one automation command; resolves with its answer once the page
    // has drawn the state the command left.
    command: function (line) {
      return ready.then(function () {
        var answer = JSON.parse(Module.ccall('moonbay_command', 'string', ['string'], [String(line)]));
        return nextFrame().then(function () { return answer; });
      });
    },
    // Resolves after the next frame that shows every picture it draws: the
    // pictures are decoded in the page's workers, in real time, while game
    // time moves only with commands.
    pictures: function () {
      return ready.then(function () {
        if (stopped) return;
        var settledFrame = new Promise(function (resolve) { settleWaiters.push(resolve); });
        Module['_moonbay_wake']();  // the frame callback may stand still on a settled screen
        return settledFrame;
      });
    },
    // Stores what is not stored yet, now; resolves with whether every
    // committed save has reached the browser's storage (false while storing
    // fails, is refused, or another tab plays).
    flush: function () {
      return ready.then(function () { return Module['moonbaySaves'].flush(); });
    },
  };
})();
