// The saves of the browser build: the JavaScript half of
// engine/store/BrowserStore.cpp, put at the top of skyloop.js.
//
// IndexedDB database "skyloop", object store "entries": one record per key,
// {t: 1 int | 2 float | 3 string, v: value}. Keys and string values are
// strings when they are valid UTF-8, else the raw bytes (Uint8Array), so any
// key the game uses round-trips exactly.
//
// Every record is read before the game starts (a run dependency), so the
// game opens its store synchronously as it does its file on desktop. A
// write-out is one readwrite transaction, committed at once.
Module['skyloopStore'] = (function () {
  var DB_NAME = 'skyloop';
  var ENTRIES = 'entries';
  var OPEN_TIMEOUT_MS = 5000;
  var utf8 = new TextDecoder('utf-8', { fatal: true });
  var encoder = new TextEncoder();

  function fromBytes(bytes) {
    try {
      return utf8.decode(bytes);
    } catch (e) {
      return new Uint8Array(bytes);  // a copy: the view points into the heap
    }
  }
  function toBytes(value) {
    if (typeof value === 'string') return encoder.encode(value);
    if (value instanceof Uint8Array) return value;
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    return null;
  }

  var self = {
    db: null,
    problem: '',
    loaded: [],      // [{key, t, v}] until the game has taken them
    failure: '',     // why a transaction handed over earlier was aborted
    writeOuts: 0,    // transactions that completed
    tx: null,
    entries: null,

    open: function (done) {
      var finished = false;
      function finish(problem) {
        if (finished) return;
        finished = true;
        if (problem) {
          self.problem = problem;
          if (self.db) self.db.close();
          self.db = null;
          self.loaded = [];
        }
        done();
      }
      var timer = setTimeout(function () { finish('the browser storage did not answer'); }, OPEN_TIMEOUT_MS);
      var request;
      try {
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        clearTimeout(timer);
        finish('IndexedDB: ' + e);
        return;
      }
      request.onupgradeneeded = function () {
        request.result.createObjectStore(ENTRIES);
      };
      request.onblocked = function () {
        clearTimeout(timer);
        finish('the saves are held by another tab of the game');
      };
      request.onerror = function () {
        clearTimeout(timer);
        finish('IndexedDB: ' + (request.error && request.error.message));
      };
      request.onsuccess = function () {
        var db = request.result;
        if (finished) { db.close(); return; }
        self.db = db;
        // Another tab upgrading the database would wait for us forever.
        db.onversionchange = function () { db.close(); self.db = null; };
        try {
          var range = db.transaction(ENTRIES, 'readonly').objectStore(ENTRIES).openCursor();
          range.onsuccess = function () {
            var cursor = range.result;
            if (!cursor) { clearTimeout(timer); finish(''); return; }
            var record = cursor.value;
            self.loaded.push({ key: cursor.key, t: record && record.t, v: record && record.v });
            cursor.continue();
          };
          range.onerror = function () {
            clearTimeout(timer);
            finish('reading the saves: ' + (range.error && range.error.message));
          };
        } catch (e) {
          clearTimeout(timer);
          finish('reading the saves: ' + e);
        }
      };
    },

    // The type of loaded record i as the game knows types, or 0 when its
    // shape is not one the game writes.
    loadedType: function (i) {
      var e = self.loaded[i];
      if (!toBytes(e.key)) return 0;
      if ((e.t === 1 || e.t === 2) && typeof e.v === 'number') return e.t;
      if (e.t === 3 && toBytes(e.v)) return 3;
      return 0;
    },
    loadedBytes: function (i, value) {
      var e = self.loaded[i];
      return toBytes(value ? e.v : e.key) || new Uint8Array(0);
    },

    takeFailure: function () {
      var failed = self.failure !== '';
      self.failure = '';
      return failed;
    },

    begin: function (clear) {
      if (!self.db) return false;
      try {
        // Like the desktop file's synchronous=NORMAL: applied whole or not
        // at all, without waiting for the disk.
        self.tx = self.db.transaction(ENTRIES, 'readwrite', { durability: 'relaxed' });
        self.entries = self.tx.objectStore(ENTRIES);
        var tx = self.tx;
        tx.oncomplete = function () { self.writeOuts++; };
        tx.onabort = function () {
          if (tx.aborted_by_us) return;
          self.failure = (tx.error && tx.error.message) || 'aborted';
          console.warn('skyloop: a write-out of the saves was aborted: ' + self.failure);
        };
        if (clear) self.entries.clear();
        return true;
      } catch (e) {
        self.tx = null;
        return false;
      }
    },
    put: function (key, type, number, text) {
      try {
        self.entries.put({ t: type, v: type === 3 ? fromBytes(text) : number }, fromBytes(key));
        return true;
      } catch (e) {
        return false;
      }
    },
    remove: function (key) {
      try {
        self.entries.delete(fromBytes(key));
        return true;
      } catch (e) {
        return false;
      }
    },
    commit: function () {
      var tx = self.tx;
      self.tx = self.entries = null;
      if (!tx) return false;
      // Hand it over now rather than when this task ends.
      if (tx.commit) {
        try { tx.commit(); } catch (e) { return false; }
      }
      return true;
    },
    abort: function () {
      var tx = self.tx;
      self.tx = self.entries = null;
      if (!tx) return;
      tx.aborted_by_us = true;
      try { tx.abort(); } catch (e) { /* already finished */ }
    }
  };
  return self;
})();

Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  addRunDependency('skyloop-store');
  Module['skyloopStore'].open(function () { removeRunDependency('skyloop-store'); });
}]);
