// Runs inside the module, before main: the saves folder /save (in memory) kept
// in the browser's IndexedDB. The folder is read from it before main starts,
// so the first scene finds the player's progress; after frames that changed
// it, the folder is stored back whole, as one consistent picture between two
// frames (the database and its log together): at most one store-back in
// flight, changes made meanwhile going into the next one, never waiting inside
// a frame.
//
// A store-back that fails (its transaction aborts, as when the quota is
// exceeded) or does not finish in time is tried again with a growing pause;
// each one stores the whole folder, so it carries all the progress not stored
// yet. The game shows its save notice while progress lives in memory only:
// storage refused, store-backs failing, or another tab playing (web/tabs.js).
//
// The records are IDBFS's (the key a path, the value its time, mode and
// bytes), so saves made before stay readable. The database adds the record of
// the tab that writes: each store-back reads it in its own transaction and
// aborts when another tab has taken over, so two tabs never both write.
(function () {
  'use strict';
  var DB_NAME = '/save';
  var DB_VERSION = 22;  // 21 was IDBFS's, with the files only
  var FILES = 'FILE_DATA';
  var WRITER = 'writer';  // one record: the tab that stores the save
  var ASIDE = 'aside';    // records that could not be read back, kept as they were
  // A store-back's time grows with the failures before it, so that one that
  // is merely slow (a large save on a slow phone) is given the time it needs.
  var TIMEOUT_MS = 10000;
  var TIMEOUT_LAST_MS = 160000;
  var RETRY_FIRST_MS = 1000;
  var RETRY_LAST_MS = 30000;

  var saves = {
    // 'loading', 'kept', 'refused' (nothing is read or stored), 'failing'
    // (store-backs are retried) or 'elsewhere' (another tab plays).
    state: 'loading',
    db: null,
    dirty: false,
    inFlight: false,
    failures: 0,  // store-backs failed in a row
    retry: null,  // the timer of the next try after a failure
    waiters: [],  // flush()'s, resolved with whether everything is stored
  };
  var tabs = window.moonbayTabs;

  function describe(error) {
    if (!error) return 'unknown reason';
    if (error.name && error.message) return error.name + ': ' + error.message;
    if (error.message) return error.message;
    if (error.name) return error.name;
    if (typeof error.errno === 'number') return 'file system error ' + error.errno;
    return String(error);
  }

  function settle(stored) {
    saves.waiters.splice(0).forEach(function (resolve) { resolve(stored); });
  }

  // A request that neither succeeds nor fails in time counts as failed.
  function withTimeout(what, start, ms) {
    ms = ms || TIMEOUT_MS;
    return new Promise(function (resolve, reject) {
      var timer = setTimeout(function () {
        var error = new Error(what + ' did not finish in ' + ms / 1000 + ' s');
        error.timedOut = true;
        reject(error);
      }, ms);
      start(function (value) { clearTimeout(timer); resolve(value); }, function (error) { clearTimeout(timer); reject(error); });
    });
  }

  function openDatabase() {
    if (saves.db) return Promise.resolve(saves.db);
    return withTimeout('opening the browser\'s storage', function (resolve, reject) {
      var request = indexedDB.open(DB_NAME, DB_VERSION);
      request.onupgradeneeded = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains(FILES)) db.createObjectStore(FILES).createIndex('timestamp', 'timestamp', { unique: false });
        if (!db.objectStoreNames.contains(WRITER)) db.createObjectStore(WRITER);
        if (!db.objectStoreNames.contains(ASIDE)) db.createObjectStore(ASIDE, { autoIncrement: true });
      };
      request.onsuccess = function () {
        var db = request.result;
        // A newer page wants to change the database: it is its now.
        db.onversionchange = function () {
          db.close();
          if (saves.db === db) saves.db = null;
        };
        db.onclose = function () { if (saves.db === db) saves.db = null; };
        saves.db = db;
        resolve(db);
      };
      request.onerror = function (event) {
        event.preventDefault();
        reject(request.error);
      };
      request.onblocked = function () {
        console.warn('moonbay: an older Moonbay page in another tab keeps the saves open; close it, then reload this one');
      };
    });
  }

  // Why a record cannot be put back into the folder, or '' once it is there.
  function restore(key, value) {
    if (typeof key !== 'string' || key.indexOf('/save/') !== 0) return 'its name is not a path in the save folder';
    if (key.slice(1).split('/').some(function (part) { return part === '' || part === '.' || part === '..'; }))
      return 'its path is not a plain one';
    if (!value || typeof value !== 'object' || typeof value.mode !== 'number') return 'it is not a file\'s record';
    try {
      if (FS.isDir(value.mode)) {
        FS.mkdirTree(key);
      } else if (FS.isFile(value.mode)) {
        var contents = value.contents;
        if (contents instanceof ArrayBuffer) contents = new Uint8Array(contents);
        else if (ArrayBuffer.isView(contents)) contents = new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
        else return 'it holds no bytes';
        FS.mkdirTree(key.slice(0, key.lastIndexOf('/')));
        FS.writeFile(key, contents);
      } else {
        return 'it is neither a file nor a folder';
      }
    } catch (e) {
      return describe(e);
    }
    return '';
  }

  // Reads the folder back, in the transaction that makes this tab the one that
  // writes: a store-back of another tab queued after it finds it has lost.
  // A record that cannot be put back is moved aside, as it was, and the rest
  // still loads.
  function load(db) {
    return withTimeout('reading the saves', function (resolve, reject) {
      var transaction = db.transaction([FILES, WRITER, ASIDE], 'readwrite');
      var setAside = [];
      transaction.objectStore(WRITER).put({ tab: tabs.id, since: new Date() }, WRITER);
      var aside = transaction.objectStore(ASIDE);
      transaction.objectStore(FILES).openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) return;
        var why = restore(cursor.key, cursor.value);
        if (why) {
          aside.put({ key: cursor.key, value: cursor.value, why: why, when: new Date() });
          cursor.delete();
          setAside.push(JSON.stringify(String(cursor.key)) + ' (' + why + ')');
        }
        cursor.continue();
      };
      transaction.oncomplete = function () {
        setAside.forEach(function (what) {
          console.warn('moonbay: the saved record ' + what + ' was set aside; the rest of the save is loaded');
        });
        resolve();
      };
      transaction.onabort = function () { reject(transaction.error || new Error('reading the saves was aborted')); };
    });
  }

  // The folder now, as records (the folders first).
  function snapshot() {
    var records = [];
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          records.push({ path: path, value: { timestamp: stat.mtime, mode: stat.mode } });
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          records.push({ path: path, value: { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) } });
        }
      });
    })('/save');
    return records;
  }

  function storeBack() {
    if (saves.state === 'refused' || saves.state === 'elsewhere') return settle(false);
    if (saves.inFlight) return;  // the store-back in flight is followed by one more
    if (!saves.dirty) return settle(saves.state === 'kept');
    clearTimeout(saves.retry);
    saves.retry = null;
    saves.dirty = false;
    saves.inFlight = true;
    var records;
    try {
      records = snapshot();
    } catch (e) {
      return stored(e);
    }
    var taken = false;
    openDatabase().then(function (db) {
      return withTimeout('storing the save', function (resolve, reject) {
        var transaction = db.transaction([FILES, WRITER], 'readwrite');
        transaction.oncomplete = function () { resolve(); };
        transaction.onabort = function () {
          reject(taken ? null : transaction.error || new Error('the browser aborted the store-back'));
        };
        transaction.objectStore(WRITER).get(WRITER).onsuccess = function (event) {
          var writer = event.target.result;
          if (writer && writer.tab !== tabs.id) {
            taken = true;
            transaction.abort();
          }
        };
        var files = transaction.objectStore(FILES);
        var paths = {};
        try {
          records.forEach(function (record) {
            paths[record.path] = true;
            files.put(record.value, record.path);
          });
        } catch (e) {
          // Left alone, the transaction would commit the records put so far: part of a folder.
          transaction.abort();
          throw e;
        }
        // What the game removed from the folder goes from the store too.
        files.getAllKeys().onsuccess = function (event) {
          event.target.result.forEach(function (key) {
            if (typeof key === 'string' && key.indexOf('/save/') === 0 && !paths[key]) files.delete(key);
          });
        };
      }, Math.min(TIMEOUT_LAST_MS, TIMEOUT_MS * Math.pow(2, saves.failures))).catch(function (error) {
        // A store-back that did not finish may still hold the connection: the next opens another.
        if (error && error.timedOut && db === saves.db) {
          db.close();
          saves.db = null;
        }
        throw error;
      });
    }).then(function () { stored(null); }, function (error) {
      if (taken) {
        saves.inFlight = false;
        saves.state = 'elsewhere';
        tabs.lost();
        settle(false);
      } else {
        stored(error || new Error('the browser aborted the store-back'));
      }
    });
  }

  function stored(error) {
    saves.inFlight = false;
    if (saves.state === 'elsewhere') return settle(false);
    if (error) {
      saves.dirty = true;
      saves.failures += 1;
      var pause = Math.min(RETRY_LAST_MS, RETRY_FIRST_MS * Math.pow(2, saves.failures - 1));
      if (saves.failures === 1)
        console.warn('moonbay: progress did not reach the browser\'s storage (' + describe(error) + '); ' +
                     'trying again in ' + pause / 1000 + ' s, the progress so far included');
      saves.state = 'failing';
      saves.retry = setTimeout(storeBack, pause);
      return settle(false);
    }
    if (saves.state === 'failing') console.log('moonbay: progress reaches the browser\'s storage again');
    saves.state = 'kept';
    saves.failures = 0;
    if (Module['moonbayProgressStored']) Module['moonbayProgressStored']();
    if (saves.dirty) storeBack(); else settle(true);
  }

  // Every call that changes a file or folder under /save marks it changed.
  // (This Emscripten has change callbacks only in its debug builds.)
  function watchChanges() {
    function underSave(path) {
      return typeof path === 'string' && (path === '/save' || path.indexOf('/save/') === 0);
    }
    function wrap(name, pathsOf) {
      var original = FS[name];
      FS[name] = function () {
        var paths = pathsOf.apply(null, arguments);
        for (var i = 0; i < paths.length; ++i) if (underSave(paths[i])) saves.dirty = true;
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
    saves.state = 'refused';
    Module['moonbayStorage'] = { ok: false, reason: reason };
    console.warn('moonbay: playing without saving: the browser refused persistent storage (' + reason +
                 '); progress lasts until the page closes');
  }

  // A phone drops a hidden page without warning: store back now, whatever the pause.
  function storeNow() {
    if (saves.dirty || saves.state === 'failing') storeBack();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storeNow();
  });
  window.addEventListener('pagehide', storeNow);

  Module['moonbaySaves'] = {
    // After frames that may have saved: starts a store-back when /save
    // changed, unless a failed one waits for its next try.
    committed: function () { if (saves.state === 'kept' && saves.dirty && !saves.inFlight) storeBack(); },
    // Stores what is not stored yet now, whatever the pause after a failure;
    // resolves with whether every change so far has reached the browser's
    // storage (false while it fails; the tries go on).
    flush: function () {
      return new Promise(function (resolve) {
        saves.waiters.push(resolve);
        if (!saves.inFlight) storeBack();
      });
    },
    // Whether the progress reaches the browser's storage: 'kept', 'refused',
    // 'failing' or 'elsewhere' (another tab plays).
    progress: function () { return saves.state; },
  };

  // One tab plays at a time, with storage or without it: the others wait here.
  // The right to play and the database are asked for at once, while the
  // module still loads; the folder is read in the module's file system when
  // it is there (before main, which waits for it), so the first scene finds
  // the progress, and a tab that may not play never starts the game.
  var opened = tabs.claim().then(function () {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB in this browser');
    return openDatabase();
  });
  opened.catch(function () {});  // said by the read that waits for it

  var preRun = Module['preRun'] || [];
  Module['preRun'] = typeof preRun === 'function' ? [preRun] : preRun;
  Module['preRun'].push(function () {
    FS.mkdir('/save');
    addRunDependency('moonbay-saves');
    opened.then(load).then(function () {
      saves.state = 'kept';
      Module['moonbayStorage'] = { ok: true };
      watchChanges();
      tabs.onLost(function () {
        saves.state = 'elsewhere';
        clearTimeout(saves.retry);
        saves.retry = null;
        settle(false);
      });
    }, refuse).then(function () { removeRunDependency('moonbay-saves'); });
  });
})();
