// Runs inside the module, before main: the picture decoder workers. Each runs
// the decoder module (moonbay-decoder.js: the game's decode code and
// libraries) in a plain Worker; the game sends a picture file's bytes with
// the size and pixel format it wants, and takes the pixels back (transferred,
// not copied) in a later frame. Plain Workers and transferred buffers need no
// shared memory and no special headers, so this works on a page served over
// plain http. The workers start at once, loading while the game does.
(function () {
  'use strict';
  var WORKERS = 2;
  var workers = [];
  var clients = {};
  var nextClient = 1;
  var nextJob = 1;
  // The page's names for the site's files (their names carry a content hash).
  function locate(name) { return Module['locateFile'] ? Module['locateFile'](name, '') : name; }

  function deliver(client, reply) {
    if (!clients[client]) return;
    clients[client].push(reply);
    // The game's frame callback may stand still: the next frame uploads it.
    if (Module['_moonbay_wake']) Module['_moonbay_wake']();
  }

  function fail(worker, reason) {
    if (worker.dead) return;
    worker.dead = reason;
    if (worker.thread) worker.thread.terminate();
    console.error('moonbay: a picture decoder stopped: ' + reason);
    var jobs = worker.jobs;
    worker.jobs = {};
    Object.keys(jobs).forEach(function (job) {
      deliver(jobs[job].client, { job: Number(job), error: 'the picture decoder stopped (' + reason + ') on ' + jobs[job].name });
    });
  }

  function start() {
    var worker = { jobs: {}, busy: 0, dead: null, thread: null };
    try {
      worker.thread = new Worker(locate('moonbay-decoder.js'));
    } catch (e) {
      worker.dead = 'moonbay-decoder.js did not start: ' + (e && e.message || e);
      console.error('moonbay: ' + worker.dead);
      return worker;
    }
    worker.thread.onmessage = function (event) {
      var reply = event.data;
      var sent = worker.jobs[reply.job];
      if (!sent) return;
      delete worker.jobs[reply.job];
      worker.busy -= 1;
      deliver(sent.client, reply);
    };
    worker.thread.onerror = function (event) {
      if (event && event.preventDefault) event.preventDefault();
      fail(worker, (event && event.message) || 'moonbay-decoder.js did not load');
    };
    return worker;
  }
  for (var i = 0; i < WORKERS; ++i) workers.push(start());
  // The decoder's WebAssembly, fetched and compiled once for every worker.
  fetch(locate('moonbay-decoder.wasm'), { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error('moonbay-decoder.wasm did not load: HTTP ' + response.status);
    return response.arrayBuffer();
  }).then(function (bytes) {
    return WebAssembly.compile(bytes);
  }).then(function (module) {
    // moonbayDecodeSlowdown: set only by the phone benchmark (bench/web/phone_bench.js).
    var slowdown = Number(self.moonbayDecodeSlowdown) || 1;
    workers.forEach(function (w) { if (!w.dead) w.thread.postMessage({ module: module, slowdown: slowdown }); });
  }, function (error) {
    workers.forEach(function (w) { fail(w, (error && error.message) || String(error)); });
  });

  // The worker that rasterised a picture at a size keeps it in its store:
  // asked for again, the picture goes back to that worker, busy or not.
  var placed = {};
  function keyOf(path, width, height, format) { return path + ' ' + width + 'x' + height + ' ' + format; }

  function idleWorker() {
    var best = null;
    workers.forEach(function (w) { if (!w.dead && w.busy === 0 && !best) best = w; });
    return best;
  }
  function anyAlive() {
    return workers.some(function (w) { return !w.dead; });
  }

  Module['moonbayDecoders'] = {
    open: function () {
      var id = nextClient++;
      clients[id] = [];
      return id;
    },
    close: function (client) { delete clients[client]; },
    // One picture decoded at a time per worker, so that the game's own queue
    // decides what comes next. With every worker stopped, sending fails at once.
    hasRoom: function () { return !!idleWorker() || !anyAlive(); },
    // Returns the job's number, which its reply carries.
    send: function (client, path, width, height, format) {
      var job = nextJob++;
      var key = keyOf(path, width, height, format);
      var worker = (placed[key] && !placed[key].dead && placed[key]) || idleWorker();
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        deliver(client, { job: job, error: 'cannot read ' + path + ' (' + (e && e.message || e) + ')' });
        return job;
      }
      if (!worker) {
        var reason = workers.map(function (w) { return w.dead; }).filter(Boolean)[0] || 'none started';
        deliver(client, { job: job, error: 'no picture decoder (' + reason + ') for ' + path });
        return job;
      }
      placed[key] = worker;
      worker.jobs[job] = { client: client, name: path };
      worker.busy += 1;
      worker.thread.postMessage({ job: job, bytes: bytes.buffer, width: width, height: height, format: format, name: path },
                                [bytes.buffer]);
      return job;
    },
    arrived: function (client) { return clients[client] ? clients[client].length : 0; },
    // The oldest reply, left in place until take.
    peek: function (client) { return clients[client] && clients[client][0]; },
    take: function (client) { return clients[client] && clients[client].shift(); },
  };
})();
