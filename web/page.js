// The page around the game: fetches the assets index, starts the WebAssembly build, and says in
// plain Spanish when the game has ended or cannot run. No inline script, so a strict
// Content-Security-Policy can be set.
'use strict';

(function () {
  var messageBox = document.getElementById('message');
  var messageText = document.getElementById('message-text');
  var restart = document.getElementById('restart');

  function show(text, offerRestart) {
    messageText.textContent = text;
    restart.hidden = !offerRestart;
    messageBox.hidden = false;
  }

  restart.addEventListener('click', function () {
    location.reload();
  });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    show('Este navegador no puede ejecutar Teselas: le falta WebAssembly. Prueba con un navegador actualizado.', false);
    return;
  }
  if (typeof DecompressionStream !== 'function') {
    show('Este navegador es demasiado antiguo para Teselas. Prueba con un navegador actualizado.', false);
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
      if (document.visibilityState !== 'hidden') show('El juego ha terminado.', true);
    }, 600);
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

  var indexFile = 'assets/index.txt';
  var packFile = 'assets/images.pack.gz';
  function missing(file) {
    return function () {
      show('No se encuentra el archivo ' + file, true);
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
          onGameEnd: leave,
          onFail: function (message) {
            show('Teselas no puede seguir: ' + message, true);
          },
          onNotice: notice,
          onAbort: function (what) {
            show('Teselas no puede seguir: ' + what, true);
          },
          print: function (text) {
            console.log(text);
          },
          printErr: function (text) {
            console.warn(text);
          },
        };
        var script = document.createElement('script');
        script.src = 'teselas.js';
        script.onerror = function () {
          show('No se encuentra el archivo teselas.js', true);
        };
        document.body.appendChild(script);
      },
      function () {
        show('No se encuentra el archivo ' + indexFile, true);
      }
    );
})();
