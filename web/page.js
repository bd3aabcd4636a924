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

  // A notice that does not stop the game, shown for a few seconds.
  function notice(text) {
    var box = document.getElementById('notice');
    box.textContent = text;
    box.hidden = false;
    setTimeout(function () {
      box.hidden = true;
    }, 6000);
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
  // Every image in one download, unpacked here; each is decoded only when a screen needs it.
  var pack = fetch(packFile)
    .then(function (r) {
      if (!r.ok) throw new Error();
      return r.arrayBuffer();
    })
    .then(function (data) {
      var bytes = new Uint8Array(data);
      // A server that sends the file with Content-Encoding: gzip has had it unpacked already.
      if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
      var unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Response(unpacked).arrayBuffer().then(function (d) {
        return new Uint8Array(d);
      });
    })
    .then(null, missing(packFile));
  pack.catch(function () {});
  fetch(indexFile)
    .then(function (r) {
      if (!r.ok) throw new Error();
      return r.text();
    })
    .then(
      function (index) {
        var where = new Map();
        index.split('\n').forEach(function (line) {
          var w = line.split(' ');
          if (w[0] === 'image' && w.length === 6) where.set('assets/' + w[1], [+w[4], +w[5]]);
        });
        window.Module = {
          canvas: document.getElementById('game'),
          assetIndex: index,
          // The bytes of an image of the index, as a Blob, once the pack is here.
          imageBytes: function (path) {
            return pack.then(function (bytes) {
              var at = where.get(path);
              if (!at || at[0] + at[1] > bytes.length) throw new Error(path);
              return new Blob([bytes.subarray(at[0], at[0] + at[1])], { type: 'image/svg+xml' });
            });
          },
          soundFiles: index
            .split('\n')
            .filter(function (l) {
              return /^file sounds\//.test(l);
            })
            .map(function (l) {
              return 'assets/' + l.slice(5);
            }),
          onGameEnd: function () {
            show(say('ended'), true);
          },
          onFail: function (message) {
            show(say('cannot go on', { why: message }), true);
          },
          onNotice: notice,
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
        };
        withTheGame(function () {
          var script = document.createElement('script');
          script.src = 'teselas.js';
          script.onerror = function () {
            show(say('missing file', { file: 'teselas.js' }), true);
          };
          document.body.appendChild(script);
        });
      },
      function () {
        show(say('missing file', { file: indexFile }), true);
      }
    );
})();
