// The browser backend's save files (WebSaveFiles.cpp calls the tw_storage_ functions): one record per
// file in IndexedDB, each save one transaction of durability "strict", which the browser has flushed
// to disk by the time it reports the transaction complete. Every file is read into memory before the
// game starts, so the game's reads answer at once. Progress an older build kept in local storage is
// moved over on the first start, and read from there when IndexedDB cannot be opened.
mergeInto(LibraryManager.library, {
  $TWS__deps: ['$TW'],
  $TWS__postset: 'TWS.open();',
  $TWS: {
    STORE: 'files',
    // The local storage keys of older builds' save files: WebSaveFiles' "<folder>/<name>".
    OLD: 'teselas/',
    db: null,
    files: null, // key -> Uint8Array, what the game reads (a Map, made by open)
    unusable: null, // [problem, reason] while the store cannot be written
    finished: [], // [problem (-1: saved), reason] of saves that are over, in the order they were started
    temporary: false,
    persistAsked: false,

    // WebSaveFiles' SaveProblem: 0 other, 1 no space, 2 no permission, 3 blocked.
    problemOf: function (e) {
      return { QuotaExceededError: 1, NotAllowedError: 2, SecurityError: 3, InvalidStateError: 3 }[e && e.name] || 0;
    },

    reasonOf: function (e) {
      return e ? (e.name ? e.name + ': ' + e.message : String(e)) : 'an unknown error';
    },

    transaction: function () {
      return TWS.db.transaction(TWS.STORE, 'readwrite', { durability: 'strict' }).objectStore(TWS.STORE);
    },

    // Runs as the page's script loads, beside the WebAssembly's download: main waits for it.
    open: function () {
      TWS.files = new Map();
      addRunDependency('teselas-saves');
      var done = false;
      // main may run at once, inside removeRunDependency: the files are in memory by then.
      var ready = function () {
        done = true;
        clearTimeout(timer);
        removeRunDependency('teselas-saves');
      };
      // Blocked, unless the browser says it is out of space.
      var cannot = function (e) {
        if (done) return;
        TWS.unusable = [TWS.problemOf(e) === 1 ? 1 : 3, TWS.reasonOf(e)];
        console.warn('teselas: no save store (' + TWS.unusable[1] + '); the game plays from memory');
        TWS.readOld(false);
        ready();
      };
      var timer = setTimeout(cannot, 10000, 'IndexedDB did not open in 10 s');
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
      try {
        var request = indexedDB.open('teselas', 1);
        request.onupgradeneeded = function () {
          request.result.createObjectStore(TWS.STORE);
        };
        request.onerror = function (event) {
          event.preventDefault();
          cannot(request.error);
        };
        request.onsuccess = function () {
          var db = request.result;
          // Another version of the page upgrading the database: this page saves no more.
          db.onversionchange = function () {
            db.close();
            TWS.db = null;
            TWS.unusable = [3, 'another version of the page took the storage over'];
          };
          try {
            var read = db.transaction(TWS.STORE).objectStore(TWS.STORE);
            var keys = read.getAllKeys();
            var values = read.getAll();
            read.transaction.oncomplete = function () {
              if (done) return db.close();
              keys.result.forEach(function (key, i) {
                TWS.files.set(key, new Uint8Array(values.result[i]));
              });
              TWS.db = db;
              TWS.moveOld();
              ready();
            };
            read.transaction.onabort = function () {
              cannot(read.transaction.error);
            };
          } catch (e) {
            cannot(e);
          }
        };
      } catch (e) {
        cannot(e);
      }
    },

    // The save files in local storage (only those the store lacks, when onlyMissing) into memory.
    readOld: function (onlyMissing) {
      var found = [];
      try {
        for (var i = 0; i < localStorage.length; i++) {
          var key = localStorage.key(i);
          if (key.indexOf(TWS.OLD) === 0 && !(onlyMissing && TWS.files.has(key))) found.push(key);
        }
        found.forEach(function (key) {
          // A byte a character, as the older builds wrote them.
          var text = localStorage.getItem(key);
          TWS.files.set(key, Uint8Array.from(text, function (c) {
            return c.charCodeAt(0) & 255;
          }));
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
      if (!keys.length) return;
      var failed = function (e) {
        console.warn('teselas: progress in local storage not moved (' + TWS.reasonOf(e) + '); it stays there');
      };
      try {
        var store = TWS.transaction();
        keys.forEach(function (key) {
          store.put(TWS.files.get(key), key);
        });
        store.transaction.oncomplete = function () {
          keys.forEach(function (key) {
            localStorage.removeItem(key);
          });
        };
        store.transaction.onabort = function () {
          failed(store.transaction.error);
        };
      } catch (e) {
        failed(e);
      }
    },

    // One save: the whole file in one transaction (with keepAs, the file's stored bytes kept under
    // that key first, in the same transaction).
    write: function (key, bytes, keepAs) {
      var report = function (problem, reason) {
        TWS.finished.push([problem, reason]);
        // Its outcome is shown: a game asleep wakes for it.
        TW.stir();
      };
      var present = TWS.files.get(key);
      if (keepAs && present) TWS.files.set(keepAs, present);
      TWS.files.set(key, bytes);
      // The gate every save passes: a page that must not save now says why (Module.saveGate).
      var refused = Module.saveGate && Module.saveGate();
      if (refused) return report(3, String(refused));
      if (!TWS.db) return report(TWS.unusable[0], TWS.unusable[1]);
      try {
        var store = TWS.transaction();
        if (keepAs) {
          var stored = store.get(key);
          stored.onsuccess = function () {
            if (stored.result !== undefined) store.put(stored.result, keepAs);
          };
        }
        store.put(bytes, key);
        store.transaction.oncomplete = function () {
          report(-1, '');
        };
        store.transaction.onabort = function () {
          report(TWS.problemOf(store.transaction.error), 'IndexedDB: ' + TWS.reasonOf(store.transaction.error));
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
  tw_storage_write: function (key, bytes, length, keepAs) {
    // A copy: the heap may move or be reused before the transaction runs.
    TWS.write(UTF8ToString(key), HEAPU8.slice(bytes, bytes + length), UTF8ToString(keepAs));
  },

  tw_storage_finished__deps: ['$TWS'],
  tw_storage_finished: function (problem, reason) {
    var next = TWS.finished.shift();
    if (!next) return 0;
    HEAP32[problem >> 2] = next[0];
    HEAP32[reason >> 2] = next[0] < 0 ? 0 : TW.newString(next[1]);
    return 1;
  },

  tw_storage_temporary__deps: ['$TWS'],
  tw_storage_temporary: function () {
    return TWS.temporary ? 1 : 0;
  },

  // Asks once that the browser keep the site's storage under pressure; it answers as it sees fit.
  tw_storage_persist__deps: ['$TWS'],
  tw_storage_persist: function () {
    var storage = navigator.storage;
    if (TWS.persistAsked || !storage || !storage.persist) return;
    TWS.persistAsked = true;
    storage
      .persisted()
      .then(function (kept) {
        return kept || storage.persist();
      })
      .then(function (kept) {
        window.teselas.savesKept = kept;
      }, function () {});
  },
});
