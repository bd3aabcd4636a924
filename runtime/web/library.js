// The browser backend's page side: the canvas, pointer and Back input, Web Audio, the store link, the
// advert hook and the automation surface (window.teselas). WebPlatform.cpp calls the tw_ functions.
mergeInto(LibraryManager.library, {
  $TW__deps: ['malloc'],
  $TW: {
    STEP: 1000 / 60,
    VIEW_W: 0, // the game's view, told by tw_view before the first frame
    VIEW_H: 0,
    WRAP: 460,
    CHANNELS: 8,
    PLAIN: '255,255,255', // the tint of an image drawn as it is, the key of its plain raster
    started: false,
    canvas: null,
    ctx: null,
    scale: 1,
    files: [],
    fonts: [],
    fontLoads: [],
    ops: [],
    committed: null,
    shown: null,
    drawnOps: null, // the ops whose pixels are on the canvas
    texts: null,
    taps: [],
    keys: [],
    back: 0,
    armed: false,
    shownVisit: -1, // the screen visit of the frame on the screen
    audio: null,
    buffers: null,
    playing: [],
    run: 0,
    over: false,
    last: null,
    acc: 0,
    // Drawn images, kept across screen visits up to CACHE_VIEWS full canvases of pixels.
    CACHE_VIEWS: 5,
    cache: null,
    cacheBytes: 0,
    imgPool: [],
    soon: [],
    visit: 0,
    prepQueue: [],
    prepTimer: 0,
    fontsReady: false,
    sleeping: false,
    sleptAt: 0,
    under: null, // a canvas aside that shows the screen under a lifted image while it shows (liftAt)
    lifted: null, // the lifted images of the last frame, by file and tint
    onShown: null, // the page's accessible layer, told each time a frame is shown

    init: function () {
      if (TW.started) return;
      TW.started = true;
      TW.texts = new Map();
      TW.buffers = new Map();
      TW.cache = new Map();
      var page = (window.teselas = window.teselas || {});
      page.events = page.events || [];
      page.adCalls = page.adCalls || [];
      // Whether a touch now would count: the screen the game is on has been shown.
      page.inputReady = function () {
        return TW.seen();
      };
      page.dump = function () {
        if (!TW.run) return null;
        return JSON.parse(UTF8ToString(_teselas_dump(TW.run)));
      };
      // For tests: the kept rasters, and the frame on the canvas drawn again whole.
      page.rasters = function () {
        return { bytes: TW.cacheBytes, count: TW.cache.size, limit: TW.CACHE_VIEWS * TW.canvas.width * TW.canvas.height * 4, preparing: TW.prepQueue.length };
      };
      page.redrawWhole = function () {
        TW.drawnOps = null;
        TW.render(TW.shown);
      };
      TW.canvas = Module.canvas;
      TW.ctx = TW.canvas.getContext('2d', { alpha: false });
      TW.layout();
      window.addEventListener('resize', TW.layout);
      TW.listen();
      TW.listenForWake();
    },

    // The view fitted into the page's safe area: as large as fits at 3:5, at the screen's pixel density.
    layout: function () {
      if (!TW.VIEW_W || !TW.VIEW_H) return;
      var stage = TW.canvas.parentElement;
      var w = stage.clientWidth || TW.VIEW_W, h = stage.clientHeight || TW.VIEW_H;
      var css = Math.max(0.01, Math.min(w / TW.VIEW_W, h / TW.VIEW_H));
      TW.canvas.style.width = TW.VIEW_W * css + 'px';
      TW.canvas.style.height = TW.VIEW_H * css + 'px';
      var dpr = window.devicePixelRatio || 1;
      var pw = Math.max(1, Math.round(TW.VIEW_W * css * dpr));
      var ph = Math.max(1, Math.round(TW.VIEW_H * pw / TW.VIEW_W));
      if (pw === TW.canvas.width && ph === TW.canvas.height) return;
      TW.canvas.width = pw;
      TW.canvas.height = ph;
      TW.scale = pw / TW.VIEW_W;
      // Rasters of the old size are of no use; the last frame is drawn again at once.
      TW.dropRasters();
      TW.texts.clear();
      TW.fonts.forEach(function (f) {
        f.update();
      });
      TW.shown = null;
      TW.present();
    },

    // A malloc'd UTF-8 copy of a string, for the C++ side to free.
    newString: function (text) {
      var n = lengthBytesUTF8(text) + 1;
      var p = _malloc(n);
      stringToUTF8(text, p, n);
      return p;
    },

    // Every drawn image goes (a new size, a lost canvas); each is decoded again when next drawn.
    dropRasters: function () {
      TW.drawnOps = null;
      TW.dropUnder();
      TW.cache.forEach(function (entry) {
        entry.canvas.width = 0;
      });
      TW.cache.clear();
      TW.cacheBytes = 0;
    },

    listen: function () {
      var canvas = TW.canvas;
      // A tap is the release of a press, mapped through the letterbox into the view: every finger's,
      // in release order however touches overlap, and only on a screen the player has seen.
      canvas.addEventListener('pointerup', function (e) {
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        if (!TW.seen()) return;
        var r = canvas.getBoundingClientRect();
        var x = ((e.clientX - r.left) * TW.VIEW_W) / r.width;
        var y = ((e.clientY - r.top) * TW.VIEW_H) / r.height;
        if (x >= 0 && x < TW.VIEW_W && y >= 0 && y < TW.VIEW_H) TW.taps.push(x, y);
      });
      var stop = function (e) {
        e.preventDefault();
      };
      canvas.addEventListener('pointerdown', stop);
      canvas.addEventListener('contextmenu', stop);
      canvas.addEventListener('touchstart', stop, { passive: false });
      canvas.addEventListener('touchmove', stop, { passive: false });
      canvas.addEventListener('dblclick', stop);
      // A canvas whose drawing was lost with the graphics device gets the last frame again.
      canvas.addEventListener('contextrestored', function () {
        TW.dropRasters();
        TW.shown = null;
        TW.present();
      });
      // Sound may start only from a gesture; a touch's press is not one, its release is.
      document.addEventListener('pointerup', function () {
        TW.unlockAudio();
        TW.armBack();
      });
      document.addEventListener('keydown', function (e) {
        TW.unlockAudio();
        TW.armBack();
        if (TW.over || e.repeat || e.ctrlKey || e.metaKey || e.altKey) return;
        if (e.key === 'Escape' || e.key === 'BrowserBack' || e.key === 'GoBack') {
          TW.back++;
          e.preventDefault();
          return;
        }
        if (!TW.seen()) return;
        // Other keys by the names the game knows: a character as itself, else the desktop's name.
        var name = e.key === ' ' ? 'Space' : e.key === 'Enter' ? 'Return' : e.key;
        if (/^(Unidentified|Dead|Shift|Control|Alt|AltGraph|Meta|CapsLock)$/.test(name) || TW.keys.length > 64) return;
        TW.keys.push(name);
        if (name.length === 1 || name === 'Space' || name === 'Return' || name === 'Backspace' || name === 'F1')
          e.preventDefault();
      });
      // The phone's Back and the browser's back leave the entry we put on top: one Back press, re-armed.
      window.addEventListener('popstate', function () {
        if (TW.over || !TW.armed) return;
        TW.back++;
        history.pushState({ teselas: true }, '');
      });
      document.addEventListener('visibilitychange', function () {
        TW.last = null;
        if (!TW.audio) return;
        if (document.hidden) TW.audio.suspend();
        else TW.audio.resume();
      });
    },

    // Chromium skips history entries a page adds before the player has touched it, so the entry
    // that catches Back is added on the first gesture; a reload finds it there already and adds none.
    armBack: function () {
      if (TW.armed || TW.over) return;
      TW.armed = true;
      if (!(history.state && history.state.teselas)) history.pushState({ teselas: true }, '');
    },

    // Whether the screen the game is on has been shown: input before that lands on a screen the
    // player has not seen (the loading page, the last screen while the next one decodes).
    seen: function () {
      return TW.shown !== null && TW.shownVisit === TW.visit;
    },

    // A text of the page's table (the page knows the language); the key and its fields without it.
    text: function (key, args) {
      if (Module.text) return Module.text(key, args);
      return key + ': ' + Object.values(args || {}).join(', ');
    },

    // The animation frame drives a fixed 60 steps a second, whatever the display's rate.
    tick: function (now) {
      // The page stops the game when another page takes it over.
      if (Module.stopped && !TW.over) {
        TW.over = true;
        if (TW.audio) TW.audio.suspend();
      }
      if (TW.over) return;
      if (TW.last === null || now - TW.last > 4 * TW.STEP) {
        // The first frame, or back from hidden or a stall: one step, no burst to catch up.
        TW.acc = TW.STEP;
      } else {
        TW.acc += now - TW.last;
      }
      TW.last = now;
      var start = performance.now();
      // A display a little faster than 60 Hz still steps once per frame, never twice.
      while (TW.acc >= TW.STEP - 1) {
        TW.acc = Math.max(0, TW.acc - TW.STEP);
        var going;
        try {
          going = _teselas_frame(TW.run);
        } catch (e) {
          TW.fail(String(e));
          return;
        }
        if (!going) {
          TW.end();
          return;
        }
        if (TW.over) return;
      }
      TW.present();
      window.teselas.lastFrameMs = performance.now() - start;
      if (TW.still()) {
        TW.sleeping = true;
        TW.sleptAt = now;
        window.teselas.asleep = true;
        TW.stir();
        return;
      }
      requestAnimationFrame(TW.tick);
    },

    // Nothing can change until input, the page's visibility or size, or an image or font arriving:
    // the game is asleep and its last frame is on the canvas.
    still: function () {
      return (
        TW.shown === TW.committed && TW.taps.length === 0 && TW.keys.length === 0 && TW.back === 0 &&
        !!_teselas_asleep(TW.run)
      );
    },

    // Asleep: whether something the game shows changed outside it (a save that ended in the
    // background). Asked as the loop stops, and by the store each time a save ends; nothing polls.
    stir: function () {
      if (TW.sleeping && !TW.over && _teselas_stirred(TW.run)) TW.wake();
    },

    // The frames slept through are counted as the still frames they were, and the loop runs again.
    wake: function () {
      if (!TW.sleeping || TW.over) return;
      TW.sleeping = false;
      window.teselas.asleep = false;
      var passed = Math.floor((performance.now() - TW.sleptAt) / TW.STEP) - 1;
      if (passed > 0 && !document.hidden) _teselas_skip(TW.run, passed);
      TW.last = null;
      requestAnimationFrame(TW.tick);
    },

    // Whatever may bring input or change what is shown wakes the loop, seen before anyone else's handler.
    listenForWake: function () {
      var wake = function () {
        TW.wake();
      };
      ['pointerdown', 'pointerup', 'keydown', 'keyup', 'popstate', 'resize', 'focus', 'pageshow', 'click'].forEach(
        function (name) {
          window.addEventListener(name, wake, true);
        }
      );
      document.addEventListener('visibilitychange', wake, true);
      TW.canvas.addEventListener('contextrestored', wake);
    },

    end: function () {
      // The last screen stays behind the page's message.
      TW.over = true;
      if (TW.onShown) TW.onShown();
      if (TW.audio) TW.audio.suspend();
      if (Module.onGameEnd) Module.onGameEnd();
    },

    fail: function (message) {
      if (TW.over) return;
      TW.over = true;
      if (Module.onFail) Module.onFail(message);
    },

    // An image's decoded SVG; starts loading it on first need, from the page's pack of images.
    load: function (file) {
      if (file.img) return;
      var img = TW.imgPool.pop() || new Image();
      file.img = img;
      var failed = function () {
        if (file.img === img) TW.fail(TW.text('unreadable file', { file: file.path }));
      };
      Module.imageBytes(file.path).then(function (blob) {
        if (file.img !== img) return;
        img.onerror = failed;
        var url = URL.createObjectURL(blob);
        img.src = url;
        img.decode().then(
          function () {
            URL.revokeObjectURL(url);
            if (file.img !== img) return;
            file.ready = true;
            if (file.want) TW.schedulePrepare();
            TW.wake();
            if (TW.sleeping) TW.present();
          },
          function () {
            URL.revokeObjectURL(url);
          }
        );
      }, function () {});
    },

    // The images asked for within one task (a frame's, the page's backdrop) decode together.
    loadSoon: function (file) {
      if (file.img || TW.soon.indexOf(file) >= 0) return;
      TW.soon.push(file);
      if (TW.soon.length > 1) return;
      Promise.resolve().then(function () {
        var files = TW.soon;
        TW.soon = [];
        TW.loadTogether(files);
      });
    },

    // Images a frame wants at once (a screen's first) decode as one SVG document: the browser sets
    // up each document it decodes for some milliseconds, whatever its size. Each keeps its own ids
    // and is placed under the one before; each is drawn from its part (see raster). One that cannot
    // be read that way is decoded alone, so that a fault names its own file.
    loadTogether: function (files) {
      files = files.filter(function (f) { return !f.img; });
      if (files.length < 2) return files.forEach(TW.load);
      var img = TW.imgPool.pop() || new Image();
      var group = { img: img, left: files.length };
      files.forEach(function (f) {
        f.img = img;
        f.group = group;
      });
      var alone = function () {
        files.forEach(function (f) {
          if (f.img !== img) return;
          f.img = null;
          f.group = null;
          TW.load(f);
        });
      };
      Promise.all(files.map(function (f) {
        return Module.imageBytes(f.path).then(function (blob) { return blob.text(); });
      })).then(function (texts) {
        var top = 0, wide = 1, body = '';
        for (var k = 0; k < files.length; k++) {
          var root = /^<svg\b[^>]*>/.exec(texts[k]);
          var w = root && /\swidth="([0-9.]+)(px)?"/.exec(root[0]);
          var h = root && /\sheight="([0-9.]+)(px)?"/.exec(root[0]);
          if (!w || !h || /<style|<!|<\?/.test(texts[k])) throw new Error(files[k].path);
          var tag = 'p' + k + '-';
          var own = texts[k].replace(/\bid="/g, 'id="' + tag).replace(/url\((['"]?)#/g, 'url($1#' + tag);
          body += '<g transform="translate(0 ' + top + ')">' + own.replace(/href="#/g, 'href="#' + tag) + '</g>';
          files[k].part = { y: top, w: +w[1], h: +h[1] };
          wide = Math.max(wide, +w[1]);
          top += Math.ceil(+h[1]) + 8;
        }
        if (files.some(function (f) { return f.img !== img; })) throw new Error('let go meanwhile');
        var doc = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="' + wide +
          '" height="' + top + '" viewBox="0 0 ' + wide + ' ' + top + '">' + body + '</svg>';
        var url = URL.createObjectURL(new Blob([doc], { type: 'image/svg+xml' }));
        img.src = url;
        return img.decode().then(function () {
          URL.revokeObjectURL(url);
          files.forEach(function (f) {
            if (f.img !== img) return;
            f.ready = true;
            if (f.want) TW.schedulePrepare();
          });
          TW.wake();
          if (TW.sleeping) TW.present();
        }, function (e) {
          URL.revokeObjectURL(url);
          throw e;
        });
      }).then(null, function () {
        files.forEach(function (f) { f.part = null; });
        img.removeAttribute('src');
        alone();
      });
    },

    // Once its plain raster is kept, an image's decoded SVG is let go (one decoded with others once
    // every one of them is kept).
    release: function (file) {
      var img = file.img, group = file.group;
      file.img = null;
      file.group = null;
      file.part = null;
      if (group && --group.left > 0) img = null;
      if (img) {
        img.onerror = null;
        img.removeAttribute('src');
        // A let-go image element is never collected while the page lives: reused for the next.
        TW.imgPool.push(img);
      }
      file.ready = false;
    },

    canvasOf: function (w, h) {
      if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(w, h);
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      return c;
    },

    // The kept raster of a file in a tint, marked as used on this visit; null when not kept.
    cached: function (file, key) {
      var entry = TW.cache.get(file.id + '|' + key);
      if (!entry) return null;
      TW.cache.delete(file.id + '|' + key);
      TW.cache.set(file.id + '|' + key, entry);
      entry.visit = TW.visit;
      return entry.canvas;
    },

    keep: function (file, key, canvas) {
      var bytes = canvas.width * canvas.height * 4;
      TW.cache.set(file.id + '|' + key, { canvas: canvas, bytes: bytes, visit: TW.visit });
      TW.cacheBytes += bytes;
    },

    // The least recently drawn go first; never one that this visit drew or prepared.
    evict: function () {
      var limit = TW.CACHE_VIEWS * TW.canvas.width * TW.canvas.height * 4;
      if (TW.cacheBytes <= limit) return;
      var gone = [];
      TW.cache.forEach(function (entry, key) {
        if (TW.cacheBytes <= limit || entry.visit === TW.visit) return;
        entry.canvas.width = 0;
        TW.cacheBytes -= entry.bytes;
        gone.push(key);
      });
      gone.forEach(function (key) {
        TW.cache.delete(key);
      });
    },

    // Whether a sprite can be drawn now: its raster is kept, or its SVG is decoded.
    drawable: function (file, key) {
      return TW.cache.has(file.id + '|' + key) || TW.cache.has(file.id + '|' + TW.PLAIN) || file.ready;
    },

    // An image a coming screen draws: decoded and rasterised now, between frames, so that screen
    // finds it kept.
    // Nothing is prepared before the first frame is shown, so the first screen's images decode alone.
    prepare: function (file, w, h) {
      if (TW.cached(file, TW.PLAIN)) return;
      file.want = { w: w, h: h };
      if (TW.prepQueue.indexOf(file) < 0) TW.prepQueue.push(file);
      if (!TW.drawnOps) return;
      TW.load(file);
      TW.schedulePrepare();
    },

    // After the first frame: the images asked for meanwhile start decoding.
    prepareWaiting: function () {
      TW.prepQueue.forEach(TW.load);
      TW.schedulePrepare();
    },

    // Runs when an image to prepare has been decoded; nothing waits or polls meanwhile.
    schedulePrepare: function () {
      if (TW.prepTimer || !TW.prepQueue.some(function (f) { return f.ready; })) return;
      var run = function (idle) {
        TW.prepTimer = 0;
        // As many as the idle time holds (one at least), so a turn never costs a frame.
        do TW.prepareOne();
        while (idle && idle.timeRemaining && idle.timeRemaining() > 8 && TW.prepQueue.some(function (f) { return f.ready; }));
        TW.schedulePrepare();
      };
      TW.prepTimer = window.requestIdleCallback ? requestIdleCallback(run, { timeout: 200 }) : setTimeout(run, 16);
    },

    // One prepared image rasterised.
    prepareOne: function () {
      for (var i = 0; i < TW.prepQueue.length; i++) {
        var file = TW.prepQueue[i];
        if (!file.ready) continue;
        TW.prepQueue.splice(i, 1);
        if (!TW.cached(file, TW.PLAIN)) TW.warm(TW.raster(file, file.want.w, file.want.h, 255, 255, 255));
        file.want = null;
        break;
      }
      TW.prepQueue = TW.prepQueue.filter(function (f) {
        return !TW.cache.has(f.id + '|' + TW.PLAIN);
      });
    },

    // A raster's first copy onto another canvas takes a snapshot of its pixels; taken here, between
    // frames, it is not paid in the frame that first shows the image.
    warm: function (c) {
      if (!TW.scratch) TW.scratch = TW.canvasOf(1, 1).getContext('2d');
      TW.scratch.drawImage(c, 0, 0, 1, 1);
      // Drawn now: a drawing kept to do later would keep every raster it names.
      TW.scratch.getImageData(0, 0, 1, 1);
    },

    // The image at the size it has on the screen, tinted by the blend colour (kept across visits).
    raster: function (file, w, h, r, g, b) {
      var key = r + ',' + g + ',' + b;
      var hit = TW.cached(file, key);
      if (hit) return hit;
      var c = TW.canvasOf(Math.max(1, Math.round(w * TW.scale)), Math.max(1, Math.round(h * TW.scale)));
      var x = c.getContext('2d');
      if (key === TW.PLAIN) {
        var part = file.part;
        if (part) x.drawImage(file.img, 0, part.y, part.w, part.h, 0, 0, c.width, c.height);
        else x.drawImage(file.img, 0, 0, c.width, c.height);
        TW.keep(file, key, c);
        TW.release(file);
        return c;
      } else {
        var plain = TW.raster(file, w, h, 255, 255, 255);
        x.drawImage(plain, 0, 0);
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = 'rgb(' + key + ')';
        x.fillRect(0, 0, c.width, c.height);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(plain, 0, 0);
      }
      TW.keep(file, key, c);
      return c;
    },

    // The lines of a text as the desktop wraps it: paragraphs at newlines, words at spaces, a word too
    // wide for a line of its own stays on it.
    textBlock: function (font, text) {
      var key = font.id + '\n' + text;
      var hit = TW.texts.get(key);
      if (hit) return hit;
      if (TW.texts.size > 256) TW.texts.clear();
      var ctx = TW.ctx;
      ctx.font = font.css;
      var limit = Math.round(TW.WRAP * TW.scale);
      var lines = [];
      text.split('\n').forEach(function (paragraph) {
        var line = '';
        var words = paragraph.split(' ');
        for (var i = 0; i < words.length; i++) {
          var tried = line === '' && i === 0 ? words[i] : line + ' ' + words[i];
          if (ctx.measureText(tried).width > limit && line !== '') {
            lines.push(line);
            line = words[i];
          } else {
            line = tried;
          }
        }
        lines.push(line);
      });
      var m = ctx.measureText('Hg');
      var ascent = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : font.px * 0.8;
      var descent = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : font.px * 0.2;
      var block = {
        lines: lines.map(function (l) {
          return { text: l, width: ctx.measureText(l).width };
        }),
        ascent: ascent,
        skip: Math.round(ascent + descent),
      };
      TW.texts.set(key, block);
      return block;
    },

    // Shows the last finished frame once every image it draws is decoded; until then the screen keeps
    // the frame before, so no half-drawn frame is ever seen.
    present: function () {
      var ops = TW.committed;
      if (!ops || ops === TW.shown) return;
      var waiting = !TW.fontsReady;
      for (var i = 0; i < ops.length; i++) {
        var op = ops[i];
        if (op.kind !== 0) continue;
        var file = TW.files[op.file];
        if (!TW.drawable(file, op.r + ',' + op.g + ',' + op.b)) {
          TW.loadSoon(file);
          waiting = true;
        }
      }
      if (waiting) return;
      TW.draw(ops);
      TW.shown = ops;
      TW.shownVisit = ops.visit;
      if (TW.onShown) TW.onShown();
      TW.evict();
      var page = window.teselas;
      page.framesShown = (page.framesShown || 0) + 1;
      page.lastShownAt = performance.now();
      if (page.framesShown === 1) {
            setTimeout(TW.prepareWaiting, 0);
        page.firstFrameAt = performance.now();
        TW.prepareAudio();
        // After the sounds have come in, in the idle time of a later second.
        if (window.requestIdleCallback)
          setTimeout(function () {
            requestIdleCallback(TW.makeUnder, { timeout: 3000 });
          }, 1000);
        window.dispatchEvent(new Event('teselas-first-frame'));
      }
    },

    // What an op draws, as one string: two ops with the same key put the same pixels down.
    opKey: function (op) {
      if (op.key === undefined) {
        op.key =
          op.kind === 0
            ? [0, op.file, op.x, op.y, op.w, op.h, op.ox, op.oy, op.xs, op.ys, op.rot, op.r, op.g, op.b, op.a].join(',')
            : op.kind === 1
            ? [1, op.font, op.color, op.x, op.y, op.text].join(',')
            : [2, op.x, op.y, op.radius, op.rgb, op.a].join(',');
      }
      return op.key;
    },

    // The canvas pixels an op may touch, [left, top, right, bottom], a little wider than drawn.
    opBox: function (op) {
      if (op.box) return op.box;
      var s = TW.scale, m = 3, box;
      if (op.kind === 0) {
        var c = Math.cos((-op.rot * Math.PI) / 180), n = Math.sin((-op.rot * Math.PI) / 180);
        var xs = [-op.ox * op.xs, (op.w - op.ox) * op.xs], ys = [-op.oy * op.ys, (op.h - op.oy) * op.ys];
        var l = Infinity, t = Infinity, r = -Infinity, b = -Infinity;
        for (var i = 0; i < 2; i++)
          for (var j = 0; j < 2; j++) {
            var px = op.x + xs[i] * c - ys[j] * n, py = op.y + xs[i] * n + ys[j] * c;
            l = Math.min(l, px), t = Math.min(t, py), r = Math.max(r, px), b = Math.max(b, py);
          }
        box = [l * s - m, t * s - m, r * s + m, b * s + m];
      } else if (op.kind === 1) {
        var font = TW.fonts[op.font], block = TW.textBlock(font, op.text), widest = 0;
        for (var k = 0; k < block.lines.length; k++) widest = Math.max(widest, block.lines[k].width);
        var pad = font.px * 0.3 + m;
        box = [op.x * s - widest / 2 - pad, op.y * s - pad, op.x * s + widest / 2 + pad, op.y * s + block.lines.length * block.skip + block.ascent + pad];
      } else {
        var rad = op.radius * s + m;
        box = [op.x * s - rad, op.y * s - rad, op.x * s + rad, op.y * s + rad];
      }
      op.box = [Math.floor(box[0]), Math.floor(box[1]), Math.ceil(box[2]), Math.ceil(box[3])];
      return op.box;
    },

    // Where this frame differs from the one on the canvas: the boxes of the ops that went or came,
    // and top: every op from there on (and from from on) came after the last op that stayed, so it
    // is drawn over the canvas as it is, with nothing under it cleared (a popup growing, a letter
    // moving over the screen). Null when it is simplest to draw all: nothing drawn yet, the ops that
    // stayed reordered, or most of the canvas changed while nothing is copied from a canvas aside.
    dirtyBoxes: function (prev, ops, from, copied) {
      if (!prev) return null;
      var left = new Map();
      for (var i = 0; i < prev.length; i++) {
        var key = TW.opKey(prev[i]);
        var list = left.get(key);
        if (list) list.push(i);
        else left.set(key, [i]);
      }
      var boxes = [], added = [], last = -1, top = from;
      for (var j = 0; j < ops.length; j++) {
        var same = left.get(TW.opKey(ops[j]));
        if (same && same.length) {
          var at = same.shift();
          if (at < last) return null;
          last = at;
          prev[at].kept = true;
          top = Math.max(top, j + 1);
        } else {
          added.push(j);
        }
      }
      added.forEach(function (n) {
        if (n < top) boxes.push(TW.opBox(ops[n]));
      });
      for (var k = 0; k < prev.length; k++) {
        if (!prev[k].kept) boxes.push(TW.opBox(prev[k]));
        prev[k].kept = false;
      }
      // A scaled or turned image is filtered, and a clip through it would filter its edge otherwise
      // than a whole draw: one that the changes touch is drawn whole, and so is what that touches.
      for (var round = 0, grew = true; grew && round < 4; round++) {
        grew = false;
        for (var f = 0; f < top; f++) {
          var op = ops[f];
          if (op.kind !== 0 || (op.rot === 0 && op.xs === 1 && op.ys === 1) || op.whole) continue;
          if (TW.touches(TW.opBox(op), boxes)) {
            op.whole = grew = true;
            boxes.push(TW.opBox(op));
          }
        }
      }
      var area = 0, w = TW.canvas.width, h = TW.canvas.height;
      var clipped = [];
      boxes.forEach(function (b) {
        var c = [Math.max(0, b[0]), Math.max(0, b[1]), Math.min(w, b[2]), Math.min(h, b[3])];
        if (c[2] <= c[0] || c[3] <= c[1]) return;
        area += (c[2] - c[0]) * (c[3] - c[1]);
        clipped.push(c);
      });
      if ((!copied && area > 0.5 * w * h) || clipped.length > 48) return null;
      return { boxes: clipped, top: top };
    },

    // Draws a frame: only where it differs from the last one drawn, when that is less than all.
    render: function (ops, under) {
      TW.paint(TW.ctx, TW.drawnOps, ops, under);
      TW.drawnOps = ops;
    },

    // Draws ops over a canvas that shows prev; with under, the ops before under.at are copied from
    // its canvas, which shows them.
    paint: function (ctx, prev, ops, under) {
      var from = under ? under.at : 0;
      var dirty = TW.dirtyBoxes(prev, ops, from, !!under);
      var top = dirty ? dirty.top : ops.length;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      if (dirty && dirty.boxes.length > 0) {
        ctx.save();
        ctx.beginPath();
        dirty.boxes.forEach(function (d) {
          ctx.rect(d[0], d[1], d[2] - d[0], d[3] - d[1]);
        });
        ctx.clip();
        if (under) ctx.drawImage(under.canvas, 0, 0);
        else ctx.fill();
        for (var i = from; i < top; i++) {
          if (TW.touches(TW.opBox(ops[i]), dirty.boxes)) TW.drawOp(ctx, ops[i]);
        }
        ctx.restore();
      } else if (!dirty) {
        if (under) ctx.drawImage(under.canvas, 0, 0);
        else ctx.fillRect(0, 0, TW.canvas.width, TW.canvas.height);
        for (var n = from; n < top; n++) TW.drawOp(ctx, ops[n]);
      }
      for (var k = top; k < ops.length; k++) TW.drawOp(ctx, ops[k]);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
    },

    drawOp: function (ctx, op) {
      var s = TW.scale;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      if (op.kind === 0) {
        var img = TW.raster(TW.files[op.file], op.w, op.h, op.r, op.g, op.b);
        ctx.globalAlpha = op.a;
        if (op.rot === 0 && op.xs > 0 && op.ys > 0) {
          // Whole pixels keep an unrotated image as crisp as it was rasterised.
          var x0 = Math.round((op.x - op.ox * op.xs) * s), y0 = Math.round((op.y - op.oy * op.ys) * s);
          var x1 = Math.round((op.x - op.ox * op.xs + op.w * op.xs) * s);
          var y1 = Math.round((op.y - op.oy * op.ys + op.h * op.ys) * s);
          // At its own size it is copied pixel for pixel, with no filter.
          if (op.xs === 1 && op.ys === 1) ctx.drawImage(img, x0, y0);
          else if (x1 > x0 && y1 > y0) ctx.drawImage(img, x0, y0, x1 - x0, y1 - y0);
        } else {
          // Turned counter-clockwise about the origin, mirrored about it for a negative scale.
          ctx.setTransform(s, 0, 0, s, 0, 0);
          ctx.translate(op.x, op.y);
          if (op.rot !== 0) ctx.rotate((-op.rot * Math.PI) / 180);
          ctx.scale(op.xs, op.ys);
          ctx.drawImage(img, -op.ox, -op.oy, op.w, op.h);
        }
      } else if (op.kind === 1) {
        var font = TW.fonts[op.font];
        var block = TW.textBlock(font, op.text);
        ctx.globalAlpha = 1;
        ctx.font = font.css;
        ctx.fillStyle = op.color;
        ctx.textBaseline = 'alphabetic';
        ctx.textAlign = 'left';
        var y = Math.round(op.y * s);
        for (var k = 0; k < block.lines.length; k++) {
          var line = block.lines[k];
          if (line.text !== '') ctx.fillText(line.text, Math.round(op.x * s - line.width / 2), y + block.ascent);
          y += block.skip;
        }
      } else {
        var rad = op.radius * s;
        var grad = ctx.createRadialGradient(op.x * s, op.y * s, 0, op.x * s, op.y * s, rad);
        grad.addColorStop(0, op.color);
        grad.addColorStop(0.45, op.color);
        grad.addColorStop(1, 'rgba(' + op.rgb + ',0)');
        ctx.globalAlpha = op.a;
        ctx.fillStyle = grad;
        ctx.fillRect(op.x * s - rad, op.y * s - rad, 2 * rad, 2 * rad);
      }
    },

    // Where the lifted part of a frame begins, or -1 for none: at a large image that is lifted
    // already, or that comes or changes on the screen the last frame showed while everything under
    // it stays (the hint popup and its mask). The screen under it is kept drawn aside, so a frame
    // where only the lifted part moves copies that screen back where it moved instead of drawing it.
    liftAt: function (ops) {
      var prev = TW.shown, was = TW.lifted, lifted = new Set(), at = -1, big = (TW.VIEW_W * TW.VIEW_H) / 8;
      var seen = null;
      for (var i = 1; i < ops.length; i++) {
        var op = ops[i];
        if (op.kind !== 0 || op.w * op.h < big) continue;
        var id = op.file + '|' + op.r + ',' + op.g + ',' + op.b;
        var lift = at >= 0 || (was !== null && was.has(id));
        if (!lift && prev && prev.visit === ops.visit) {
          if (!seen) seen = new Set(prev.map(TW.opKey));
          lift = !seen.has(TW.opKey(op));
          for (var j = 0; lift && j < i; j++) lift = seen.has(TW.opKey(ops[j]));
        }
        if (!lift) continue;
        lifted.add(id);
        if (at < 0) at = i;
      }
      TW.lifted = lifted;
      return at;
    },

    // A frame, with the screen under its lifted part brought up to date aside first. The frame
    // after the lifted part has gone still copies from it, then it goes.
    draw: function (ops) {
      var at = TW.liftAt(ops), under = TW.under;
      if (at < 0 && under && under.active) {
        if (under.ending) under.active = false;
        else at = ops.length;
      }
      if (at < 0) return TW.render(ops);
      under = TW.makeUnder();
      if (!under.active) {
        // Begun from the canvas as it is, which shows the last frame.
        under.drawn = TW.drawnOps;
        if (under.drawn) under.ctx.drawImage(TW.canvas, 0, 0);
        under.active = true;
      }
      under.ending = at === ops.length;
      var below = ops.slice(0, at);
      TW.paint(under.ctx, under.drawn, below, null);
      under.drawn = below;
      under.at = at;
      TW.render(ops, under);
    },

    // One canvas of the canvas's size, made while the page is idle and kept: making one costs a
    // frame, copying the canvas onto it does not.
    makeUnder: function () {
      var under = TW.under;
      if (under && under.canvas.width === TW.canvas.width && under.canvas.height === TW.canvas.height) return under;
      var c = document.createElement('canvas');
      c.width = TW.canvas.width;
      c.height = TW.canvas.height;
      var ctx = c.getContext('2d', { alpha: false });
      ctx.fillRect(0, 0, 1, 1);
      ctx.getImageData(0, 0, 1, 1);
      TW.under = { canvas: c, ctx: ctx, drawn: null, at: 0, active: false, ending: false };
      return TW.under;
    },

    dropUnder: function () {
      if (TW.under) TW.under.canvas.width = 0;
      TW.under = null;
      TW.lifted = null;
    },

    touches: function (box, boxes) {
      for (var i = 0; i < boxes.length; i++) {
        var d = boxes[i];
        if (box[0] < d[2] && d[0] < box[2] && box[1] < d[3] && d[1] < box[3]) return true;
      }
      return false;
    },

    // Making an audio context opens the sound device (some 70 ms): done while the page is idle
    // after the first frame, suspended, so the first touch only resumes it.
    makeAudio: function () {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (TW.audio || !Ctx || TW.over) return;
      try {
        TW.audio = new Ctx();
      } catch (e) {
        return;
      }
      TW.loadSounds();
    },

    prepareAudio: function () {
      if (window.requestIdleCallback) requestIdleCallback(TW.makeAudio, { timeout: 2000 });
      else setTimeout(TW.makeAudio, 500);
    },

    unlockAudio: function () {
      TW.makeAudio();
      if (TW.audio && TW.audio.state === 'suspended' && !document.hidden && !TW.over) TW.audio.resume();
    },

    loadSounds: function () {
      (Module.soundFiles || []).forEach(function (path) {
        fetch(path)
          .then(function (r) {
            if (!r.ok) throw new Error(path);
            return r.arrayBuffer();
          })
          .then(function (data) {
            return TW.audio.decodeAudioData(data);
          })
          .then(
            function (buffer) {
              TW.buffers.set(path, buffer);
            },
            function () {
              console.warn('teselas: cannot read sound ' + path);
            }
          );
      });
    },

    // Eight voices, as on the desktop: when all are busy the lowest priority playing gives way to a
    // higher one, else the new sound is dropped.
    play: function (path, priority, loop) {
      var audio = TW.audio;
      if (!audio || audio.state !== 'running') return;
      var buffer = TW.buffers.get(path);
      if (!buffer) return;
      var now = audio.currentTime;
      TW.playing = TW.playing.filter(function (v) {
        return v.loop || v.end > now;
      });
      if (TW.playing.length >= TW.CHANNELS) {
        var lowest = 0;
        for (var k = 1; k < TW.playing.length; k++)
          if (TW.playing[k].priority < TW.playing[lowest].priority) lowest = k;
        if (TW.playing[lowest].priority >= priority) return;
        TW.playing[lowest].source.stop();
        TW.playing.splice(lowest, 1);
      }
      var source = audio.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      source.connect(audio.destination);
      source.start();
      TW.playing.push({ source: source, priority: priority, loop: loop, end: now + buffer.duration });
    },
  },

  tw_index_text__deps: ['$TW'],
  tw_index_text: function () {
    TW.init();
    return TW.newString(Module.assetIndex || '');
  },

  tw_started__deps: ['$TW'],
  tw_started: function (run) {
    TW.run = run;
    // The first frames run while the fonts load, so the first screen's images decode meanwhile;
    // nothing is shown before the fonts are here.
    requestAnimationFrame(TW.tick);
    Promise.all(TW.fontLoads).then(
      function () {
        TW.fontsReady = true;
        TW.wake();
        if (TW.sleeping) TW.present();
      },
      function (file) {
        TW.fail(TW.text('missing file', { file: file }));
      }
    );
  },

  tw_events__deps: ['$TW'],
  tw_events: function (lines) {
    var events = window.teselas.events;
    UTF8ToString(lines)
      .split('\n')
      .forEach(function (line) {
        if (line !== '') events.push(JSON.parse(line));
      });
  },

  tw_fail__deps: ['$TW'],
  tw_fail: function (message) {
    TW.fail(UTF8ToString(message));
  },

  tw_file__deps: ['$TW'],
  tw_file: function (id, path, image) {
    TW.files[id] = { id: id, path: UTF8ToString(path), image: !!image, img: null, ready: false, want: null };
  },

  tw_font__deps: ['$TW'],
  tw_font: function (id, file, size) {
    var path = UTF8ToString(file);
    var family = 'teselas-' + path.replace(/^.*\//, '').replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9-]/g, '');
    var font = { id: id, family: family, size: size, px: 0, css: '' };
    font.update = function () {
      font.px = size * TW.scale;
      font.css = font.px + 'px "' + family + '"';
    };
    TW.fonts[id] = font;
    if (!TW.fontLoads.some(function (l) { return l.family === family; })) {
      var face = new FontFace(family, 'url("' + path + '")');
      document.fonts.add(face);
      var loading = face.load().then(null, function () {
        throw path;
      });
      loading.family = family;
      TW.fontLoads.push(loading);
    }
  },

  tw_view__deps: ['$TW'],
  tw_view: function (width, height) {
    TW.init();
    TW.VIEW_W = width;
    TW.VIEW_H = height;
    TW.layout();
  },

  tw_display__deps: ['$TW'],
  tw_display: function (height) {
    return height ? window.innerHeight : window.innerWidth;
  },

  tw_begin__deps: ['$TW'],
  tw_begin: function () {
    TW.ops = [];
  },

  tw_sprite__deps: ['$TW'],
  tw_sprite: function (file, x, y, w, h, ox, oy, xs, ys, rot, r, g, b, a) {
    // A scale back at 1 after steps up and down is 1, copied pixel for pixel rather than filtered.
    if (Math.abs(xs - 1) < 1e-9) xs = 1;
    if (Math.abs(ys - 1) < 1e-9) ys = 1;
    TW.ops.push({ kind: 0, file: file, x: x, y: y, w: w, h: h, ox: ox, oy: oy, xs: xs, ys: ys, rot: rot, r: r, g: g, b: b, a: a });
  },

  tw_text__deps: ['$TW'],
  tw_text: function (text, length, font, r, g, b, x, y) {
    var f = TW.fonts[font];
    if (f.px !== f.size * TW.scale) f.update();
    TW.ops.push({ kind: 1, text: UTF8ToString(text, length), font: font, color: 'rgb(' + r + ',' + g + ',' + b + ')', x: x, y: y });
  },

  tw_circle__deps: ['$TW'],
  tw_circle: function (x, y, radius, r, g, b, a) {
    var rgb = r + ',' + g + ',' + b;
    TW.ops.push({ kind: 2, x: x, y: y, radius: radius, rgb: rgb, color: 'rgb(' + rgb + ')', a: a });
  },

  tw_end__deps: ['$TW'],
  tw_end: function () {
    TW.committed = TW.ops;
    TW.ops.visit = TW.visit;
  },

  tw_new_visit__deps: ['$TW'],
  tw_new_visit: function () {
    TW.visit++;
  },

  tw_prepare__deps: ['$TW'],
  tw_prepare: function (file, w, h) {
    TW.prepare(TW.files[file], w, h);
  },

  tw_taps__deps: ['$TW'],
  tw_taps: function (xy, max) {
    var n = Math.min(max, TW.taps.length / 2);
    for (var i = 0; i < 2 * n; i++) HEAPF64[(xy >> 3) + i] = TW.taps[i];
    TW.taps.splice(0, 2 * n);
    return n;
  },

  // The keys pressed since the last poll, separated by newlines, malloc'd; null when none.
  tw_keys__deps: ['$TW'],
  tw_keys: function () {
    if (TW.keys.length === 0) return 0;
    var text = TW.keys.join('\n');
    TW.keys = [];
    return TW.newString(text);
  },

  tw_back_presses__deps: ['$TW'],
  tw_back_presses: function () {
    var n = TW.back;
    TW.back = 0;
    return n;
  },

  tw_sound__deps: ['$TW'],
  tw_sound: function (file, priority, loop) {
    TW.play(TW.files[file].path, priority, !!loop);
  },

  tw_open_url__deps: ['$TW'],
  tw_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  },

  tw_ad__deps: ['$TW'],
  tw_ad: function (call, id, type, x, y) {
    var name = UTF8ToString(call);
    var entry = { call: name, id: UTF8ToString(id), type: type, x: x, y: y };
    window.teselas.adCalls.push(entry);
    var hook = window.teselasAds;
    if (!hook || typeof hook[name] !== 'function') return;
    try {
      if (name === 'start') hook.start(entry.id);
      else if (name === 'addBanner') hook.addBanner(entry.id, type, x, y);
      else hook[name]();
    } catch (e) {
      console.warn('teselas: the advert hook failed: ' + e);
    }
  },

  tw_ad_banner__deps: ['$TW'],
  tw_ad_banner: function (height) {
    var hook = window.teselasAds;
    var value = hook && (height ? hook.bannerHeight : hook.bannerWidth);
    if (typeof value === 'function') value = value.call(hook);
    return typeof value === 'number' && isFinite(value) ? value : height ? 50 : 320;
  },
});
