// The page around the game's view (WebPlatform.cpp calls these): the screen's background fills the
// whole window behind the view, mirrored at the view's edges so it runs on without a seam; the sound
// switch stops what is playing; a phone buzzes where the browser lets it.
mergeInto(LibraryManager.library, {
  $TWS__deps: ['$TW'],
  $TWSTAGE: {
    canvas: null,
    file: null, // the backdrop's image file, and its size in view pixels
    width: 0,
    height: 0,
    painted: '',

    setUp: function () {
      if (TWSTAGE.canvas) return;
      var c = document.createElement('canvas');
      c.id = 'backdrop';
      c.setAttribute('aria-hidden', 'true');
      // After the page's own elements, so the game's canvas stays the page's first; drawn beneath them.
      document.body.appendChild(c);
      TWSTAGE.canvas = c;
      window.addEventListener('resize', function () {
        TWSTAGE.painted = '';
        TWSTAGE.paint();
      });
    },

    // Copies of the image around the view's box on the page, each mirrored against its neighbour.
    paint: function () {
      var file = TWSTAGE.file;
      if (!file || !TW.canvas) return;
      if (!TW.drawable(file, TW.PLAIN)) {
        TW.loadSoon(file);
        setTimeout(TWSTAGE.paint, 50);
        return;
      }
      var r = TW.canvas.getBoundingClientRect();
      var dpr = Math.min(window.devicePixelRatio || 1, 2);
      var w = Math.max(1, Math.round(window.innerWidth * dpr)), h = Math.max(1, Math.round(window.innerHeight * dpr));
      var key = [file.path, w, h, r.left, r.top, r.width, r.height].join(' ');
      if (key === TWSTAGE.painted || !(r.width > 0) || !(r.height > 0)) return;
      TWSTAGE.painted = key;
      // Painted aside and handed over whole: a page's 2D canvas is copied to the compositor at every
      // frame anything on the page changes, an image handed to a bitmap canvas is not.
      var c = TWSTAGE.canvas;
      var view = typeof OffscreenCanvas === 'function' && c.getContext('bitmaprenderer');
      var aside = view ? new OffscreenCanvas(w, h) : c;
      if (aside === c && (c.width !== w || c.height !== h)) {
        c.width = w;
        c.height = h;
      }
      var ctx = aside.getContext('2d', { alpha: false });
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, w, h);
      // The view's own raster of the image, copied: nothing is rasterised again for the backdrop.
      var image = TW.raster(file, TWSTAGE.width, TWSTAGE.height, 255, 255, 255);
      var tw = (r.width * TWSTAGE.width) / TW.VIEW_W * dpr, th = (r.height * TWSTAGE.height) / TW.VIEW_H * dpr;
      var ox = r.left * dpr, oy = r.top * dpr;
      for (var j = -Math.ceil(oy / th); j < Math.ceil((h - oy) / th); j++) {
        for (var i = -Math.ceil(ox / tw); i < Math.ceil((w - ox) / tw); i++) {
          if (i === 0 && j === 0) continue; // under the view, which draws its own
          var fx = i % 2 !== 0, fy = j % 2 !== 0;
          ctx.setTransform(fx ? -1 : 1, 0, 0, fy ? -1 : 1, ox + (i + (fx ? 1 : 0)) * tw, oy + (j + (fy ? 1 : 0)) * th);
          ctx.drawImage(image, 0, 0, tw, th);
        }
      }
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      if (aside !== c) view.transferFromImageBitmap(aside.transferToImageBitmap());
    },
  },

  tw_backdrop__deps: ['$TWSTAGE', '$TW'],
  tw_backdrop: function (file, width, height) {
    TWSTAGE.setUp();
    var f = TW.files[file];
    if (f !== TWSTAGE.file) TWSTAGE.painted = '';
    TWSTAGE.file = f;
    TWSTAGE.width = width;
    TWSTAGE.height = height;
    TWSTAGE.paint();
  },

  tw_sound_on__deps: ['$TW'],
  tw_sound_on: function (on) {
    window.teselas.soundOn = !!on;
    if (on) return;
    TW.playing.forEach(function (v) {
      try {
        v.source.stop();
      } catch (e) {
        // already ended
      }
    });
    TW.playing = [];
  },

  tw_vibrate__deps: ['$TW'],
  tw_vibrate: function (milliseconds) {
    var page = window.teselas;
    (page.vibrations = page.vibrations || []).push(milliseconds);
    // A browser buzzes only for a page the player has touched; before that it would only complain.
    var touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    try {
      if (navigator.vibrate && touched) navigator.vibrate(milliseconds);
    } catch (e) {
      // a browser that refuses it
    }
  },
});
