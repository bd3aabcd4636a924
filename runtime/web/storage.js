// The browser backend's save files (WebSaveFiles.cpp calls the tw_storage_ functions): one record per
// file in IndexedDB, each save one transaction of durability "strict", which the browser has flushed
// to disk by the time it reports the transaction complete. Every file is read into memory before the
// game starts, so the game's reads answer at once. Progress an older build kept in local storage is
// moved over on the first start, and read from there when IndexedDB cannot be opened.
mergeInto(LibraryManager.library, {
  $TWS__deps: ['malloc'],
  $TWS__postset: 'TWS.open();',
  $TWS: {
    DB: 'teselas',
    STORE: 'files',
    // The local storage keys of older builds' save files: WebSaveFiles' "<folder>/<name>".
    OLD_PREFIX: 'teselas/',
    OPEN_WAIT_MS: 10000,
    // WebSaveFiles' SaveProblem numbers.
    OTHER: 0,
    NO_SPACE: 1,
    NO_PERMISSION: 2,
    BLOCKED: 3,
    db: null,
    files: null, // key -> Uint8Array, what the game reads (a Map, made by open)
    unusable: null, // [problem, reason] while the store cannot be written
    finished: [], // [ticket, problem (-1: saved), reason] of saves that are over
    temporary: false,
    persistAsked: false,

    problemOf: function (e) {
      var name = e && e.name;
      if (name === 'QuotaExceededError') return TWS.NO_SPACE;
      if (name === 'NotAllowedError') return TWS.NO_PERMISSION;
      if (name === 'SecurityError' || name === 'InvalidStateError') return TWS.BLOCKED;
      return TWS.OTHER;
    },

    reasonOf: function (e) {
      if (!e) return 'an unknown error';
      return e.name ? e.name + ': ' + e.message : String(e);
    },

    newString: function (text) {
      var n = lengthBytesUTF8(text) + 1;
      var p = _malloc(n);
      stringToUTF8(text, p, n);
      return p;
    },

    // Runs as the page's script loads, beside the WebAssembly's download: main waits for it.
    open: function () {
      TWS.files = new Map();
      addRunDependency('teselas-saves');
      var done = false;
      var ready = function () {
        if (done) return;
        done = true;
        clearTimeout(timer);
        removeRunDependency('teselas-saves');
      };
      var cannot = function (problem, reason) {
        if (done) return;
        TWS.unusable = [problem, reason];
        console.warn('teselas: the save store cannot be opened (' + reason + '); the game plays from memory');
        TWS.readOld(false);
        ready();
      };
      var timer = setTimeout(function () {
        cannot(TWS.BLOCKED, 'IndexedDB did not open within ' + TWS.OPEN_WAIT_MS / 1000 + ' s');
      }, TWS.OPEN_WAIT_MS);
      // A private window of a browser that runs no service worker there (other browsers cannot be
      // told), and not yet told so in this tab.
      if (window.isSecureContext && !('serviceWorker' in navigator)) {
        try {
          TWS.temporary = !sessionStorage.getItem('teselas-told-private');
          sessionStorage.setItem('teselas-told-private', '1');
        } catch (e) {
          TWS.temporary = true;
        }
      }
      var request;
      try {
        if (!window.indexedDB) throw new Error('this browser has no IndexedDB');
        request = indexedDB.open(TWS.DB, 1);
      } catch (e) {
        cannot(TWS.problemOf(e) === TWS.NO_SPACE ? TWS.NO_SPACE : TWS.BLOCKED, TWS.reasonOf(e));
        return;
      }
      request.onupgradeneeded = function () {
        request.result.createObjectStore(TWS.STORE);
      };
      request.onerror = function (event) {
        event.preventDefault();
        cannot(TWS.problemOf(request.error) === TWS.NO_SPACE ? TWS.NO_SPACE : TWS.BLOCKED, TWS.reasonOf(request.error));
      };
      request.onsuccess = function () {
        var db = request.result;
        if (done) {
          db.close();
          return;
        }
        var lost = function (why) {
          if (TWS.db !== db) return;
          TWS.db = null;
          TWS.unusable = [TWS.BLOCKED, why];
        };
        db.onversionchange = function () {
          db.close();
          lost('another version of the page took the storage over');
        };
        db.onclose = function () {
          lost('the browser closed the storage');
        };
        try {
          var tx = db.transaction(TWS.STORE, 'readonly');
          var store = tx.objectStore(TWS.STORE);
          var keys = store.getAllKeys();
          var values = store.getAll();
          tx.oncomplete = function () {
            if (done) return db.close();
            for (var i = 0; i < keys.result.length; i++) TWS.files.set(keys.result[i], new Uint8Array(values.result[i]));
            TWS.db = db;
            TWS.moveOld();
            ready();
          };
          tx.onabort = function () {
            db.close();
            cannot(TWS.BLOCKED, 'reading the saves: ' + TWS.reasonOf(tx.error));
          };
        } catch (e) {
          db.close();
          cannot(TWS.BLOCKED, TWS.reasonOf(e));
        }
      };
    },

    // The save files in local storage (those the store lacks, when onlyMissing) into memory; their keys.
    readOld: function (onlyMissing) {
      var found = [];
      try {
        var old = window.localStorage;
        for (var i = 0; i < old.length; i++) {
          var key = old.key(i);
          if (key !== null && key.indexOf(TWS.OLD_PREFIX) === 0 && !(onlyMissing && TWS.files.has(key))) found.push(key);
        }
        found.forEach(function (key) {
          // A byte a character, as the older builds wrote them.
          var text = old.getItem(key);
          var bytes = new Uint8Array(text.length);
          for (var k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k) & 255;
          TWS.files.set(key, bytes);
        });
      } catch (e) {
        console.warn('teselas: local storage cannot be read (' + TWS.reasonOf(e) + ')');
      }
      return found;
    },

    // Older progress is written to the store in one lasting transaction, and only then removed from
    // local storage; the game reads it from memory meanwhile, and later saves queue behind it.
    moveOld: function () {
      var keys = TWS.readOld(true);
      if (keys.length === 0) return;
      var failed = function (e) {
        console.warn('teselas: progress in local storage could not be moved (' + TWS.reasonOf(e) + '); it stays there');
      };
      try {
        var tx = TWS.db.transaction(TWS.STORE, 'readwrite', { durability: 'strict' });
        var store = tx.objectStore(TWS.STORE);
        keys.forEach(function (key) {
          store.put(TWS.files.get(key), key);
        });
        tx.oncomplete = function () {
          try {
            keys.forEach(function (key) {
              window.localStorage.removeItem(key);
            });
          } catch (e) {
            failed(e);
          }
        };
        tx.onabort = function () {
          failed(tx.error);
        };
      } catch (e) {
        failed(e);
      }
    },

    // One save: the whole file in one transaction (with keepAs, the file's stored bytes kept under
    // that key first, in the same transaction).
    write: function (key, bytes, keepAs, ticket) {
      var report = function (problem, reason) {
        TWS.finished.push([ticket, problem, reason]);
      };
      var present = TWS.files.get(key);
      if (keepAs && present) TWS.files.set(keepAs, present);
      TWS.files.set(key, bytes);
      // The gate every save passes: a page that must not save now says why (Module.saveGate).
      var refused = typeof Module.saveGate === 'function' ? Module.saveGate() : null;
      if (refused) return report(TWS.BLOCKED, String(refused));
      if (!TWS.db) return report(TWS.unusable[0], TWS.unusable[1]);
      try {
        var tx = TWS.db.transaction(TWS.STORE, 'readwrite', { durability: 'strict' });
        var store = tx.objectStore(TWS.STORE);
        if (keepAs) {
          var stored = store.get(key);
          stored.onsuccess = function () {
            if (stored.result !== undefined) store.put(stored.result, keepAs);
          };
        }
        store.put(bytes, key);
        tx.oncomplete = function () {
          report(-1, '');
        };
        tx.onabort = function () {
          report(TWS.problemOf(tx.error), 'IndexedDB: ' + TWS.reasonOf(tx.error));
        };
      } catch (e) {
        report(TWS.problemOf(e), 'IndexedDB: ' + TWS.reasonOf(e));
      }
    },
  },

  tw_storage_read__deps: ['$TWS', 'malloc'],
  tw_storage_read: function (key, bytes, length) {
    var stored = TWS.files.get(UTF8ToString(key));
    if (!stored) return 0;
    var p = _malloc(stored.length + 1);
    HEAPU8.set(stored, p);
    HEAP32[bytes >> 2] = p;
    HEAP32[length >> 2] = stored.length;
    return 1;
  },

  tw_storage_write__deps: ['$TWS'],
  tw_storage_write: function (key, bytes, length, keepAs, ticket) {
    // A copy: the heap may move or be reused before the transaction runs.
    TWS.write(UTF8ToString(key), HEAPU8.slice(bytes, bytes + length), UTF8ToString(keepAs), ticket);
  },

  tw_storage_finished__deps: ['$TWS'],
  tw_storage_finished: function (problem, reason) {
    var next = TWS.finished.shift();
    if (!next) return 0;
    HEAP32[problem >> 2] = next[1];
    HEAP32[reason >> 2] = next[1] < 0 ? 0 : TWS.newString(next[2]);
    return next[0];
  },

  tw_storage_temporary__deps: ['$TWS'],
  tw_storage_temporary: function () {
    return TWS.temporary ? 1 : 0;
  },

  // Asks once that the browser keep the site's storage under pressure; it answers as it sees fit.
  tw_storage_persist__deps: ['$TWS'],
  tw_storage_persist: function () {
    if (TWS.persistAsked) return;
    TWS.persistAsked = true;
    var storage = navigator.storage;
    if (!storage || typeof storage.persist !== 'function') return;
    storage
      .persisted()
      .then(function (kept) {
        return kept || storage.persist();
      })
      .then(
        function (kept) {
          window.teselas.savesKept = kept;
        },
        function () {}
      );
  },
});
