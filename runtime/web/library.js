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
    texts: null,
    taps: [],
    keys: [],
    back: 0,
    armed: false,
    audio: null,
    buffers: null,
    playing: [],
    run: 0,
    over: false,
    last: null,
    acc: 0,

    init: function () {
      if (TW.started) return;
      TW.started = true;
      TW.texts = new Map();
      TW.buffers = new Map();
      var page = (window.teselas = window.teselas || {});
      page.events = page.events || [];
      page.adCalls = page.adCalls || [];
      page.dump = function () {
        if (!TW.run) return null;
        return JSON.parse(UTF8ToString(_teselas_dump(TW.run)));
      };
      TW.canvas = Module.canvas;
      TW.ctx = TW.canvas.getContext('2d', { alpha: false });
      TW.layout();
      window.addEventListener('resize', TW.layout);
      TW.listen();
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

    dropRasters: function () {
      for (var i = 0; i < TW.files.length; i++) if (TW.files[i]) TW.files[i].rasters = new Map();
    },

    listen: function () {
      var canvas = TW.canvas;
      // A tap is the release of a press, mapped through the letterbox into the view.
      canvas.addEventListener('pointerup', function (e) {
        if (!e.isPrimary || e.button !== 0) return;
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
    // that catches Back is added on the first gesture.
    armBack: function () {
      if (TW.armed || TW.over) return;
      TW.armed = true;
      history.pushState({ teselas: true }, '');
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
      requestAnimationFrame(TW.tick);
    },

    end: function () {
      // The last screen stays behind the page's message.
      TW.over = true;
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
      var img = new Image();
      file.img = img;
      var failed = function () {
        TW.fail(TW.text('unreadable file', { file: file.path }));
      };
      Module.imageBytes(file.path).then(function (blob) {
        img.onerror = failed;
        img.src = URL.createObjectURL(blob);
        img.decode().then(function () {
          file.ready = true;
        }, function () {});
      }, function () {});
    },

    // The image at the size it has on this screen, tinted by the blend colour (kept per screen visit).
    raster: function (file, w, h, r, g, b) {
      var key = r + ',' + g + ',' + b;
      var hit = file.rasters.get(key);
      if (hit) return hit;
      var c = document.createElement('canvas');
      c.width = Math.max(1, Math.round(w * TW.scale));
      c.height = Math.max(1, Math.round(h * TW.scale));
      var x = c.getContext('2d');
      if (key === '255,255,255') {
        x.drawImage(file.img, 0, 0, c.width, c.height);
      } else {
        var plain = TW.raster(file, w, h, 255, 255, 255);
        x.drawImage(plain, 0, 0);
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = 'rgb(' + key + ')';
        x.fillRect(0, 0, c.width, c.height);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(plain, 0, 0);
      }
      file.rasters.set(key, c);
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
      var waiting = false;
      for (var i = 0; i < ops.length; i++) {
        var op = ops[i];
        if (op.kind !== 0) continue;
        var file = TW.files[op.file];
        if (!file.ready) {
          TW.load(file);
          waiting = true;
        }
      }
      if (waiting) return;
      TW.render(ops);
      TW.shown = ops;
      var page = window.teselas;
      page.framesShown = (page.framesShown || 0) + 1;
      if (page.framesShown === 1) page.firstFrameAt = performance.now();
    },

    render: function (ops) {
      var ctx = TW.ctx, s = TW.scale;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, TW.canvas.width, TW.canvas.height);
      for (var i = 0; i < ops.length; i++) {
        var op = ops[i];
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        if (op.kind === 0) {
          var img = TW.raster(TW.files[op.file], op.w, op.h, op.r, op.g, op.b);
          ctx.globalAlpha = op.a;
          if (op.rot === 0 && op.xs > 0 && op.ys > 0) {
            // Whole pixels keep an unrotated image as crisp as it was rasterised.
            var x0 = Math.round((op.x - op.ox * op.xs) * s), y0 = Math.round((op.y - op.oy * op.ys) * s);
            var x1 = Math.round((op.x - op.ox * op.xs + op.w * op.xs) * s);
            var y1 = Math.round((op.y - op.oy * op.ys + op.h * op.ys) * s);
            if (x1 > x0 && y1 > y0) ctx.drawImage(img, x0, y0, x1 - x0, y1 - y0);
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
      }
      ctx.globalAlpha = 1;
    },

    unlockAudio: function () {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      if (!TW.audio) {
        try {
          TW.audio = new Ctx();
        } catch (e) {
          return;
        }
        TW.loadSounds();
      }
      if (TW.audio.state === 'suspended' && !document.hidden && !TW.over) TW.audio.resume();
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
    Promise.all(TW.fontLoads).then(
      function () {
        requestAnimationFrame(TW.tick);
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
    TW.files[id] = { path: UTF8ToString(path), image: !!image, img: null, ready: false, rasters: new Map() };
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
  },

  tw_new_visit__deps: ['$TW'],
  tw_new_visit: function () {
    TW.dropRasters();
    TW.texts.clear();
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
