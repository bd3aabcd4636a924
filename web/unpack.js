// Unpacks the images' pack (gzip) off the page's thread, which starts the game meanwhile: the page
// hands it the packed bytes and gets the unpacked ones back (null when they cannot be unpacked).
'use strict';

self.onmessage = function (event) {
  var unpacked = new Blob([event.data]).stream().pipeThrough(new DecompressionStream('gzip'));
  new Response(unpacked)
    .arrayBuffer()
    .then(function (bytes) {
      self.postMessage(bytes, [bytes]);
    })
    .then(null, function () {
      self.postMessage(null);
    });
};
