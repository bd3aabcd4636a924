// The floor the browser build is measured against: the least a page can do with the same compiler.
// ?gl: clears a WebGL canvas once (floor A); ?gl&data: the same after fetching the files the game
// needs before its first frame (floor B); ?2d: clears a 2D canvas once, then, with &frames, every
// frame (floor C). The canvas is sized as the game sizes its own.
#include <emscripten/emscripten.h>

EM_JS(void, floor_start, (), {
  var canvas = document.querySelector('canvas');
  var q = location.search;
  var css = Math.min(innerWidth / 480, innerHeight / 800);
  canvas.style.width = 480 * css + 'px';
  canvas.style.height = 800 * css + 'px';
  canvas.width = Math.round(480 * css * devicePixelRatio);
  canvas.height = Math.round(800 * css * devicePixelRatio);
  var files = (Module.floorData || []).map(function (path) {
    return fetch(path).then(function (r) { return r.arrayBuffer(); });
  });
  var ready = /data/.test(q) ? Promise.all(files) : Promise.resolve();
  ready.then(function () {
    requestAnimationFrame(function () {
      var n = 0;
      var clear;
      if (/gl/.test(q)) {
        var gl = canvas.getContext('webgl');
        clear = function () {
          gl.clearColor(0.12, 0.34 + (n++ % 2) * 0.03, 0.38, 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
        };
      } else {
        var g = canvas.getContext('2d', { alpha: false });
        clear = function () {
          g.fillStyle = n++ % 2 ? '#1f5660' : '#1f5f6b';
          g.fillRect(0, 0, canvas.width, canvas.height);
        };
      }
      clear();
      window.teselas = { firstFrameAt: performance.now() };
      if (/frames/.test(q)) requestAnimationFrame(function loop() { clear(); requestAnimationFrame(loop); });
      if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js');
    });
  });
});

int main() {
  floor_start();
  return 0;
}
