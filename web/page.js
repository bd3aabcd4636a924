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
  fetch(indexFile)
    .then(function (r) {
      if (!r.ok) throw new Error();
      return r.text();
    })
    .then(
      function (index) {
        window.Module = {
          canvas: document.getElementById('game'),
          assetIndex: index,
          soundFiles: index
            .split('\n')
            .filter(function (l) {
              return /^file sounds\//.test(l);
            })
            .map(function (l) {
              return 'assets/' + l.slice(5);
            }),
          onGameEnd: function () {
            show('El juego ha terminado.', true);
          },
          onFail: function (message) {
            show('Teselas no puede seguir: ' + message, true);
          },
          onNotice: notice,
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
