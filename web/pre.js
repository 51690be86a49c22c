// Runs inside the module, before main: the saves folder on the browser's
// persistent storage. /save is IndexedDB-backed (IDBFS) and read into memory
// before main starts, so the first scene finds the player's progress. After
// the game's frames commit, the page syncs /save back: at most one sync in
// flight, changes made meanwhile coalesced into the next one, never waiting
// inside a frame.
(function () {
  'use strict';
  var saves = {
    usable: false,
    dirty: false,
    inFlight: false,
    failed: false,
    waiters: [],
    lastStamp: 0,
  };

  function underSave(path) {
    return typeof path === 'string' && (path === '/save' || path.indexOf('/save/') === 0);
  }
  function touch(path) {
    if (underSave(path)) saves.dirty = true;
  }

  // IDBFS stores only what its modification time says changed, and times
  // have millisecond steps: two commits within one millisecond would look
  // like one. Every file gets a fresh, strictly later time before each sync,
  // so the sync stores the folder whole, as one consistent picture between
  // two frames (the database and its log together).
  function stampAll() {
    var now = Math.max(Date.now(), saves.lastStamp + 1);
    saves.lastStamp = now;
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path);
        else FS.utime(path, now, now);
      });
    })('/save');
  }

  function settle() {
    if (saves.dirty || saves.inFlight) return;
    var waiting = saves.waiters;
    saves.waiters = [];
    waiting.forEach(function (resolve) { resolve(); });
  }

  function sync() {
    if (!saves.usable) { saves.dirty = false; settle(); return; }
    if (saves.inFlight) return;  // the sync in flight is followed by one more
    if (!saves.dirty) { settle(); return; }
    saves.dirty = false;
    saves.inFlight = true;
    try {
      stampAll();
    } catch (e) {
      // A file went away while walking: the next commit syncs again.
    }
    FS.syncfs(false, function (error) {
      saves.inFlight = false;
      if (error && !saves.failed) {
        saves.failed = true;
        console.warn('moonbay: progress is not reaching the browser\'s storage (' + describe(error) +
                     '); this visit\'s progress may be lost when the page closes');
      }
      if (!error && Module['moonbayProgressStored']) Module['moonbayProgressStored']();
      if (saves.dirty) sync(); else settle();
    });
  }

  function describe(error) {
    if (!error) return 'unknown reason';
    if (error.message) return error.message;
    if (error.name) return error.name;
    if (typeof error.errno === 'number') return 'file system error ' + error.errno;
    return String(error);
  }

  // Every call that changes a file or folder under /save marks it changed.
  // (This Emscripten has change callbacks only in its debug builds.)
  function watchChanges() {
    function wrap(name, pathsOf) {
      var original = FS[name];
      FS[name] = function () {
        var paths = pathsOf.apply(null, arguments);
        for (var i = 0; i < paths.length; ++i) touch(paths[i]);
        return original.apply(this, arguments);
      };
    }
    function streamPath(stream) { return [stream && stream.path]; }
    function path(p) { return [typeof p === 'string' ? p : (p && p.name !== undefined ? FS.getPath(p) : '')]; }
    wrap('write', streamPath);
    wrap('ftruncate', function (fd) { return streamPath(FS.getStream(fd)); });
    wrap('truncate', path);
    wrap('unlink', path);
    wrap('rmdir', path);
    wrap('mkdir', path);
    wrap('rename', function (from, to) { return [from, to]; });
  }

  function refuse(error) {
    var reason = describe(error);
    Module['moonbayStorage'] = { ok: false, reason: reason };
    console.warn('moonbay: playing without saving: the browser refused persistent storage (' + reason +
                 '); progress lasts until the page closes');
  }

  Module['moonbaySaves'] = {
    // After frames that may have saved: starts a sync when /save changed.
    committed: function () { if (saves.dirty) sync(); },
    // Resolves once every change so far has reached persistent storage.
    flush: function () {
      return new Promise(function (resolve) {
        saves.waiters.push(resolve);
        if (saves.dirty && !saves.inFlight) sync(); else settle();
      });
    },
  };

  var preRun = Module['preRun'] || [];
  Module['preRun'] = typeof preRun === 'function' ? [preRun] : preRun;
  Module['preRun'].push(function () {
    FS.mkdir('/save');
    if (typeof indexedDB === 'undefined') { refuse(new Error('no IndexedDB in this browser')); return; }
    try {
      FS.mount(IDBFS, {}, '/save');
    } catch (e) {
      refuse(e);
      return;
    }
    addRunDependency('moonbay-saves');
    FS.syncfs(true, function (error) {
      if (error) {
        refuse(error);
      } else {
        saves.usable = true;
        Module['moonbayStorage'] = { ok: true };
        watchChanges();
      }
      removeRunDependency('moonbay-saves');
    });
  });
})();
