// The page around the game: fetches the assets index, starts the WebAssembly build, and says in
// plain Spanish when the game has ended or cannot run. No inline script, so a strict
// Content-Security-Policy can be set.
'use strict';

(function () {
  // The page's words, from assets/texts.ini (texts.js); {name} is filled in from args.
  var texts = window.teselasTexts || {};
  function say(key, args) {
    var text = texts['page/' + key] || texts['notices/' + key] || key;
    return text.replace(/\{([^{}]+)\}/g, function (whole, name) {
      return args && name in args ? args[name] : whole;
    });
  }

  var messageBox = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var restart = document.getElementById('restart');

  var playHere = document.getElementById('play-here');

  function show(text, offerRestart) {
    messageText.textContent = text;
    restart.hidden = !offerRestart;
    playHere.hidden = true;
    messageBox.hidden = false;
  }

  restart.addEventListener('click', function () {
    location.reload();
  });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    show(say('no webassembly'), false);
    return;
  }
  if (typeof DecompressionStream !== 'function') {
    show(say('too old'), false);
    return;
  }

  // The game ended itself (Back on the menu): the player is leaving. An installed app closes its
  // window where the browser allows it; a tab goes back past the game's own entries to the page the
  // player came from. Only where neither can be done does the page say the game has ended.
  function leave() {
    var installed = window.matchMedia('(display-mode: standalone)').matches || navigator.standalone === true;
    if (installed) {
      window.close();
    } else {
      // Where there is no page before the game's own entries, this does nothing.
      history.go(history.state && history.state.teselas ? -2 : -1);
    }
    setTimeout(function () {
      if (document.visibilityState !== 'hidden') show(say('ended'), true);
    }, 600);
  }

  // One page of the game plays at a time in this browser (tabs, windows, the installed app), or each
  // would save its own progress over the other's. A second page waits, and says so if the first is
  // still open; "Jugar aquí" takes the game over, and the page that had it stops and saves nothing
  // more. Without Web Locks (an address that is not a secure origin) every page plays, as before.
  var lockName = 'teselas-partida';
  var holding = !navigator.locks;
  var stopped = false;
  function offerPlayHere(text) {
    show(text, false);
    playHere.hidden = false;
  }
  function withTheGame(start) {
    if (!navigator.locks) return start();
    var started = false;
    var queued = new AbortController();
    var shown = setTimeout(function () {
      offerPlayHere(say('open elsewhere'));
    }, 500);
    function hold() {
      clearTimeout(shown);
      holding = true;
      messageBox.hidden = true;
      if (!started) {
        started = true;
        start();
      }
      return new Promise(function () {}); // held while the page lives
    }
    function lost(error) {
      if (!holding) return; // our own queued request, given up for a takeover
      holding = false;
      stopped = true;
      if (window.Module) Module.stopped = true;
      offerPlayHere(say('taken over'));
      console.info('Teselas: taken over by another page:', error && error.name);
    }
    navigator.locks.request(lockName, { signal: queued.signal }, hold).catch(lost);
    playHere.addEventListener('click', function () {
      queued.abort();
      // A page that stopped starts again from the progress saved by the one that played.
      var take = stopped
        ? function () {
            location.reload();
            return new Promise(function () {});
          }
        : hold;
      navigator.locks.request(lockName, { steal: true }, take).catch(lost);
    });
  }

  var indexFile = 'assets/index.txt';
  var packFile = 'assets/images.pack.gz';
  function missing(file) {
    return function () {
      show(say('missing file', { file: file }), true);
      throw new Error(file);
    };
  }
  // Unpacked on a thread of its own where the browser allows one, else here.
  var unpacker = null;
  try {
    unpacker = new Worker('unpack.js');
    unpacker.onerror = function () {
      unpacker = null;
    };
  } catch (e) {
    unpacker = null;
  }
  function unpackHere(bytes) {
    var unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(unpacked).arrayBuffer();
  }
  function unpack(bytes) {
    var worker = unpacker;
    unpacker = null;
    if (!worker) return unpackHere(bytes);
    return new Promise(function (done) {
      worker.onmessage = function (event) {
        done(event.data || unpackHere(bytes));
      };
      worker.onerror = function () {
        done(unpackHere(bytes));
      };
      worker.postMessage(bytes);
    }).finally(function () {
      worker.terminate();
    });
  }
  // Every image in one download, unpacked here; each is decoded only when a screen needs it.
  var pack = fetch(packFile)
    .then(function (r) {
      if (!r.ok) throw new Error();
      return r.arrayBuffer();
    })
    .then(function (data) {
      var bytes = new Uint8Array(data);
      // A server that sends the file with Content-Encoding: gzip has had it unpacked already.
      if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) {
        if (unpacker) unpacker.terminate();
        return bytes;
      }
      return unpack(bytes).then(function (d) {
        return new Uint8Array(d);
      });
    })
    .then(null, missing(packFile));
  pack.catch(function () {});
  // The index, the game's code and its compiling all start at once (the page preloads them), and
  // the game starts once all are here: nothing waits on anything else.
  var where = new Map();
  var indexText = fetch(indexFile)
    .then(function (r) {
      if (!r.ok) throw new Error();
      return r.text();
    })
    .then(function (index) {
      index.split('\n').forEach(function (line) {
        var w = line.split(' ');
        if (w[0] === 'image' && w.length === 6) where.set('assets/' + w[1], [+w[4], +w[5]]);
      });
      Module.assetIndex = index;
      Module.soundFiles = index
        .split('\n')
        .filter(function (l) {
          return /^file sounds\//.test(l);
        })
        .map(function (l) {
          return 'assets/' + l.slice(5);
        });
      return index;
    });
  indexText.catch(function () {});
  // Compiled as it arrives; from its bytes when a server sends it under another type.
  var wasm = function () {
    return fetch('teselas.wasm', { credentials: 'same-origin' });
  };
  var compiled = WebAssembly.compileStreaming(wasm()).then(null, function () {
    return wasm()
      .then(function (r) {
        return r.arrayBuffer();
      })
      .then(WebAssembly.compile);
  });
  var Module = (window.Module = {
    canvas: document.getElementById('game'),
    assetIndex: '',
    soundFiles: [],
    // The bytes of an image of the index, as a Blob, once the pack is here.
    imageBytes: function (path) {
      return pack.then(function (bytes) {
        var at = where.get(path);
        if (!at || at[0] + at[1] > bytes.length) throw new Error(path);
        return new Blob([bytes.subarray(at[0], at[0] + at[1])], { type: 'image/svg+xml' });
      });
    },
    instantiateWasm: function (imports, done) {
      Promise.all([compiled, indexText.then(null, missing(indexFile))])
        .then(function (got) {
          return WebAssembly.instantiate(got[0], imports).then(function (instance) {
            done(instance, got[0]);
          });
        })
        .then(null, function (error) {
          if (messageBox.hidden) show(say('cannot go on', { why: String(error) }), true);
        });
      return {};
    },
    onGameEnd: leave,
    onFail: function (message) {
      show(say('cannot go on', { why: message }), true);
    },
    // The words of the page side of the game (runtime/web/library.js).
    text: say,
    // Saves only while this page has the game (the store asks before every save).
    saveGate: function () {
      return holding ? '' : 'the game is open in another page, which saves';
    },
    onAbort: function (what) {
      show(say('cannot go on', { why: what }), true);
    },
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
  });
  withTheGame(function () {
    var script = document.createElement('script');
    script.src = 'teselas.js';
    script.onerror = function () {
      show(say('missing file', { file: 'teselas.js' }), true);
    };
    document.body.appendChild(script);
  });
})();
