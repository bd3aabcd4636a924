// make bench-web: what the browser build costs a phone, each figure beside a floor measured in the
// same run, game and floor in turn. The floors are one tiny C program built with the same emcc
// (tests/web/floor/floor.c): A clears a WebGL canvas once, B does the same after fetching the files
// the game needs before its first frame, C clears a 2D canvas (the fair floor for frames and a still
// screen, since the game draws on a 2D canvas). Prints every file's bytes, the first frame of a first
// visit and of a reload (also under 4x CPU throttling), the busiest frames, screen changes, the CPU
// of a still menu, memory over 20 levels, and Lighthouse's mobile score of game and floor B.
//   node tests/web/bench.mjs [SITE_DIR]     (RUNS=N pairs, STILL_SECONDS=N)
import { execFile, execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { listFiles } from '../../tools/web/finish-site.mjs';
import { startServer } from '../../tools/web/serve.mjs';
import { compressible } from '../../tools/web/site.mjs';
import { findChromium, Game, launch, openGame } from './browser.mjs';
import { launchPiped } from './phone-pipe.mjs';

const execFileAsync = promisify(execFile);
const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.argv[2] || join(repo, 'build', 'web', 'site'));
const runs = Number(process.env.RUNS || 7);
const stillSeconds = Number(process.env.STILL_SECONDS || 30);
const chromiumPath = findChromium();
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The files the game fetches before its first frame: its index, its images and its fonts.
function firstFrameData() {
  const fonts = readdirSync(join(site, 'assets', 'fonts')).filter((f) => /\.(woff2|ttf)$/.test(f));
  return ['assets/index.txt', 'assets/images.pack.gz', ...fonts.map((f) => `assets/fonts/${f}`)];
}

// The floor program, built with the game's emcc, its page and a worker that keeps every file.
function floorSite() {
  const dir = mkdtempSync(join(tmpdir(), 'teselas-floor-'));
  execFileSync('emcc', ['-Oz', join(repo, 'tests', 'web', 'floor', 'floor.c'), '-o', join(dir, 'floor.js'), '-sENVIRONMENT=web', '-sFILESYSTEM=0', '-sMALLOC=emmalloc'], {
    env: { ...process.env, EM_CACHE: process.env.EM_CACHE || join(repo, 'build', 'emcache'), EM_FROZEN_CACHE: '', NODE_PATH: '/usr/share/nodejs' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const data = firstFrameData();
  for (const path of data) {
    mkdirSync(dirname(join(dir, path)), { recursive: true });
    copyFileSync(join(site, path), join(dir, path));
  }
  writeFileSync(join(dir, 'data.js'), `var Module = { floorData: ${JSON.stringify(data)} };\n`);
  writeFileSync(join(dir, 'index.html'), '<!doctype html><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"><style>body{margin:0;background:#000}canvas{display:block;margin:auto}</style><canvas></canvas><script src="data.js"></script><script src="floor.js"></script>\n');
  const cached = ['./', 'data.js', 'floor.js', 'floor.wasm', ...data];
  writeFileSync(join(dir, 'sw.js'), `self.addEventListener('install', (e) => e.waitUntil(caches.open('floor').then((c) => c.addAll(${JSON.stringify(cached)}))));
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => e.respondWith(caches.match(e.request, { ignoreSearch: true }).then((r) => r || fetch(e.request))));
`);
  const bytes = data.reduce((a, p) => a + statSync(join(site, p)).size, 0);
  return { dir, bytes };
}

function sizes() {
  const rows = listFiles(site).map((path) => {
    const raw = readFileSync(join(site, path));
    // Files compressed already (images, fonts, the gzipped pack) go as they are.
    if (!compressible(extname(path).toLowerCase())) return { path, raw: raw.length, gzip: raw.length, br: raw.length };
    const gzip = gzipSync(raw, { level: 9 }).length;
    const br = brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    return { path, raw: raw.length, gzip: Math.min(gzip, raw.length), br: Math.min(br, raw.length) };
  });
  const sum = (list, k) => list.reduce((a, r) => a + r[k], 0);
  const groups = new Map();
  for (const r of rows) {
    const folder = r.path.includes('/') ? `${r.path.slice(0, r.path.lastIndexOf('/'))}/*${extname(r.path)}` : r.path;
    const g = groups.get(folder) || [];
    g.push(r);
    groups.set(folder, g);
  }
  console.log('Site files (bytes; a folder of many files on one line; files compressed already go as they are)');
  console.log(`${'file'.padEnd(34)}${'files'.padStart(6)}${'raw'.padStart(12)}${'gzip'.padStart(12)}${'brotli'.padStart(12)}`);
  for (const [name, g] of groups) {
    console.log(`${name.padEnd(34)}${String(g.length).padStart(6)}${String(sum(g, 'raw')).padStart(12)}${String(sum(g, 'gzip')).padStart(12)}${String(sum(g, 'br')).padStart(12)}`);
  }
  const code = rows.filter((r) => ['.wasm', '.js'].includes(extname(r.path)));
  console.log(`${'all'.padEnd(34)}${String(rows.length).padStart(6)}${String(sum(rows, 'raw')).padStart(12)}${String(sum(rows, 'gzip')).padStart(12)}${String(sum(rows, 'br')).padStart(12)}`);
  return { code: { gzip: sum(code, 'gzip'), br: sum(code, 'br') }, all: { gzip: sum(rows, 'gzip'), br: sum(rows, 'br') } };
}

// When the page put its first game frame on the canvas, in ms after the navigation began.
async function firstFrame(game) {
  return game.read(`new Promise((ok) => { const f = () => { const t = window.teselas && window.teselas.firstFrameAt; t ? ok(t) : setTimeout(f, 5); }; f(); })`);
}

// When the player first saw the menu: the site's ready-made picture of it painted (its largest-paint
// entry), else the canvas's first frame.
async function firstSeen(game, canvasAt) {
  const picture = await game.read(`new Promise((ok) => {
    let at = 0;
    new PerformanceObserver((l) => l.getEntries().forEach((e) => { if (e.id === 'first') at = e.renderTime || e.startTime; })).observe({ type: 'largest-contentful-paint', buffered: true });
    setTimeout(() => ok(at), 50);
  })`);
  return picture ? Math.min(picture, canvasAt) : canvasAt;
}

// Waits until the server has had no request for a while: the worker has cached everything.
async function settled(server, quiet = 700) {
  let last = -1;
  while (server.stats.requests !== last) {
    last = server.stats.requests;
    await new Promise((ok) => setTimeout(ok, quiet));
  }
}

const throttled = async (game, rate) => {
  if (rate > 1) await game.cdp.send('Emulation.setCPUThrottlingRate', { rate });
};

// A first visit on a fresh phone: time to the first frame, and every byte sent until the
// service worker has the whole site.
async function firstVisit(server, path = '', rate = 1) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context);
    await throttled(game, rate);
    const before = server.stats.bodyBytes;
    await game.page.goto(server.url + path);
    const ms = await firstFrame(game);
    const seen = await firstSeen(game, ms);
    await game.read('navigator.serviceWorker.ready.then(() => true)');
    await settled(server);
    // The page's own layout shifts and largest paint, as the browser reports them.
    const paint = await game.read(`new Promise((ok) => {
      const got = { cls: 0, lcp: 0 };
      new PerformanceObserver((l) => l.getEntries().forEach((e) => { if (!e.hadRecentInput) got.cls += e.value; })).observe({ type: 'layout-shift', buffered: true });
      new PerformanceObserver((l) => l.getEntries().forEach((e) => { got.lcp = Math.max(got.lcp, e.startTime); })).observe({ type: 'largest-contentful-paint', buffered: true });
      setTimeout(() => ok(got), 100);
    })`);
    return { ms, seen, bytes: server.stats.bodyBytes - before, ...paint };
  } finally {
    await phone.close();
  }
}

// A fresh phone on a page of the server, once ready says it is drawn and its service worker has
// cached the whole site; then use(game, phone).
async function settledPage(server, path, ready, use) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, server.url + path);
    await ready(game);
    await game.read('navigator.serviceWorker.ready.then(() => true)');
    await settled(server);
    return await use(game, phone);
  } finally {
    await phone.close();
  }
}

function reloads(server, path = '', rate = 1, n = runs, seen = null) {
  return settledPage(server, path, firstFrame, async (game) => {
    await throttled(game, rate);
    const times = [];
    for (let i = 0; i <= n; i++) {
      await game.page.reload();
      const ms = await firstFrame(game);
      if (!(await game.read('!!navigator.serviceWorker.controller'))) throw new Error('the reload did not go through the service worker');
      if (i > 0) times.push(ms); // the first reload is the one that hands the page to the worker
      if (i > 0 && seen) seen.push(await firstSeen(game, ms));
    }
    return times;
  });
}

// Every animation frame's main-thread work while `during` runs: from the frame's start to the first
// task after it (script, style, layout, paint and the canvas's commit).
async function frameWork(game, during) {
  await game.read(`(() => {
    const t = (window.__frames = []);
    window.__framing = true;
    const ch = new MessageChannel();
    let start = 0;
    ch.port1.onmessage = () => t.push(performance.now() - start);
    const loop = (now) => {
      if (!window.__framing) return;
      start = performance.now();
      ch.port2.postMessage(0);
      requestAnimationFrame(loop);
    };
    requestAnimationFrame(loop);
    return true;
  })()`);
  await during();
  return game.read('(window.__framing = false, window.__frames)');
}

const frameSummary = (ms) => {
  const sorted = [...ms].sort((a, b) => a - b);
  return {
    frames: ms.length,
    median: sorted[Math.floor(sorted.length / 2)],
    p95: sorted[Math.floor(sorted.length * 0.95)],
    max: sorted[sorted.length - 1],
    over: ms.filter((x) => x > 1000 / 60).length,
  };
};

async function toLevel(game) {
  await game.touchWidget('Jugar', await game.screen('room2'));
  return game.until('the level drawn', (t) => t.screen === 'room1' && t.widgets.some((w) => w.type === 'Biblia' && w.active));
}

// The busiest the game screen gets: the hint popup growing and shrinking over and over while
// letters are placed and given back under it, each with its puff.
async function busyFrames(server) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, server.url);
    const s = await toLevel(game);
    const tile = s.widgets.find((w) => /^L\d+$/.test(w.type) && w.visible && w.active && !s.Palabra.includes(w.sprite.replace('spr_', '')));
    await game.frames(30);
    return await frameWork(game, async () => {
      for (let round = 0; round < 6; round++) {
        await game.touchWidget('Biblia');
        await game.frames(4);
        await game.touchWidget(tile.type);
        await game.frames(30);
        await game.touchWidget('Contenedor1');
        await game.frames(6);
        await game.touchWidget('CerrarAyuda', await game.until('the close button', (t) => t.widgets.some((w) => w.type === 'CerrarAyuda' && w.visible)));
        await game.touchWidget(tile.type);
        await game.frames(20);
        await game.touchWidget('Contenedor1');
        await game.frames(6);
      }
    });
  } finally {
    await phone.close();
  }
}

async function floorFrames(server) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, `${server.url}?2d&frames`);
    await firstFrame(game);
    await game.frames(30);
    return await frameWork(game, () => game.frames(600));
  } finally {
    await phone.close();
  }
}

// Frames from a tap to the new screen's first frame on the canvas (at 60 Hz).
async function changeFrames(game, widget, state, arrived) {
  await game.read(`(window.__tapAt = 0, window.addEventListener('pointerup', () => { window.__tapAt = window.__tapAt || performance.now(); }, { capture: true, once: true }), true)`);
  await game.touchWidget(widget, state);
  const s = await game.until('the new screen', arrived);
  await game.frames(3);
  const shown = await game.read('window.teselas.shownScreenAt || 0');
  const at = await game.read('window.__tapAt');
  return { state: s, frames: ((shown - at) * 60) / 1000 };
}

// Play on a fresh page (the first Play), then the answer screen's Play to the next level, a few times.
async function screenChanges(server) {
  const phone = await launch(chromiumPath);
  const out = { play: [], next: [] };
  try {
    const game = await openGame(phone.context, server.url);
    // When the canvas first shows a frame of a new screen.
    await game.read(`(() => {
      let screen = null;
      let shownBefore = 0;
      let waitingSince = -1;
      const look = () => {
        const page = window.teselas;
        const d = page && page.dump && page.dump();
        if (d && d.screen !== screen) {
          screen = d.screen;
          waitingSince = shownBefore;
        }
        if (waitingSince >= 0 && page.framesShown > waitingSince) {
          page.shownScreenAt = page.lastShownAt;
          waitingSince = -1;
        }
        shownBefore = (page && page.framesShown) || 0;
        requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
      return true;
    })()`);
    const menu = await game.screen('room2');
    await game.frames(30);
    let r = await changeFrames(game, 'Jugar', menu, (t) => t.screen === 'room1');
    out.play.push(r.frames);
    for (let level = 0; level < 5; level++) {
      await game.frames(20);
      const word = r.state.Palabra;
      await game.page.keyboard.type(word.toLowerCase(), { delay: 40 });
      const answer = await game.screen('room3');
      await game.frames(60); // the answer screen shows while the next level's images are prepared
      r = await changeFrames(game, 'Jugar', answer, (t) => t.screen === 'room1' && t.Palabra !== word);
      out.next.push(r.frames);
    }
    return out;
  } finally {
    await phone.close();
  }
}

// The renderer processes of one Chromium's pages, told by its profile folder. Its own interface's
// renderer (--top-chrome-webui, there in headless Chromium too) is no page's: it gives back some
// 10 MiB of its own over a few minutes, which once read as the game's memory falling.
function renderers(profile) {
  return readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map((pid) => {
    try {
      // Chromium rewrites a child's command line as one string, its arguments separated by spaces.
      const cmd = ` ${readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' ')} `;
      if (!cmd.includes(' --type=renderer ') || cmd.includes(' --top-chrome-webui ') || !cmd.includes(` --user-data-dir=${profile} `)) return null;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const rest = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      return { pid: +pid, cpu: +rest[11] + +rest[12] };
    } catch {
      return null;
    }
  }).filter(Boolean);
}

const cpuTicks = (profile) => renderers(profile).reduce((a, p) => a + p.cpu, 0);

// CPU of the renderer processes while the page sits still, in % of a core.
function stillCpu(server, path, ready) {
  return settledPage(server, path, ready, async (game, phone) => {
    await new Promise((ok) => setTimeout(ok, 2000));
    const c0 = cpuTicks(phone.profile);
    const t0 = Date.now();
    await new Promise((ok) => setTimeout(ok, stillSeconds * 1000));
    const ticks = cpuTicks(phone.profile) - c0;
    return (100 * ticks) / 100 / ((Date.now() - t0) / 1000);
  });
}

// The renderer's private memory (after a garbage collection), the part of it that is the kept
// images (bounded: they fill their bound over the first levels), and its DOM nodes, all of them and
// those outside the accessible layer's description of the screen shown (a few for each letter of
// the answer, so they follow its length). Detached nodes not yet collected count among the outside.
async function rendererMemory(phone) {
  await phone.page('HeapProfiler.collectGarbage');
  await new Promise((ok) => setTimeout(ok, 300));
  await phone.page('HeapProfiler.collectGarbage');
  const { nodes } = await phone.page('Memory.getDOMCounters');
  const page = await phone.read(`(() => {
    const layer = document.querySelector('.a11y-layer');
    let described = 0;
    if (layer) for (const w = document.createTreeWalker(layer); w.nextNode(); ) described++;
    return { described, kept: window.teselas.rasters().bytes };
  })()`);
  let kb = 0;
  for (const p of renderers(phone.profile)) {
    try {
      const rollup = readFileSync(`/proc/${p.pid}/smaps_rollup`, 'utf8');
      for (const m of rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)) kb += +m[1];
    } catch {
      // gone
    }
  }
  return { mib: kb / 1024, kept: page.kept / 1048576, nodes, outside: nodes - page.described };
}

// Twenty levels played by keys (Enter is Play) on a phone driven over the bare protocol pipe: a
// page driven by Playwright has the network agent on, which keeps a record (and the bytes) of every
// image a level loads, some 0.25 MiB a level that no phone holds.
async function memoryWalk(server, levels = 20) {
  const phone = await launchPiped(chromiumPath);
  try {
    const game = new Game(null, { send: phone.page });
    await phone.page('Page.navigate', { url: server.url });
    await game.screen('room2');
    await game.frames(30);
    await phone.key('Enter');
    let s = await game.until('the level drawn', (t) => t.screen === 'room1' && t.widgets.some((w) => w.type === 'Biblia' && w.active));
    const out = [];
    for (let level = 1; level <= levels; level++) {
      const word = s.Palabra;
      await game.frames(10);
      for (const letter of word.toLowerCase()) {
        await phone.key(letter);
        await new Promise((ok) => setTimeout(ok, 40));
      }
      await game.screen('room3');
      await game.frames(60);
      out.push({ ...(await rendererMemory(phone)), word, letters: word.length });
      if (level === levels) break;
      await phone.key('Enter');
      s = await game.until('the next level', (t) => t.screen === 'room1' && t.Palabra !== word);
    }
    return out;
  } finally {
    await phone.close();
  }
}

// From a finger lifted off a tile (or a filled slot) to the first frame shown after it, in display
// frames: that frame already shows the letter on its way (the in-process feedback tests hold it to
// that). Counted by an animation-frame probe in the page, from the touch's release.
async function touchToMovingFrame(server, rounds = 10) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, server.url);
    await game.touchWidget('Jugar', await game.screen('room2'));
    const s = await game.until('a level drawn', (t) => t.screen === 'room1' && t.drawn.length > 0);
    await game.frames(30);
    await game.read(`(() => {
      const probe = (window.probe = { raf: 0, touchRaf: -1, touchShown: 0, frames: [] });
      // Looked at once every callback of the frame has run: the game's loop, woken by the touch,
      // asks for its frame after this probe and so runs after it in the same frame.
      const ch = new MessageChannel();
      ch.port1.onmessage = (e) => {
        if (probe.touchRaf >= 0 && (window.teselas.framesShown || 0) > probe.touchShown) {
          probe.frames.push(e.data - probe.touchRaf);
          probe.touchRaf = -1;
        }
      };
      const tick = () => {
        probe.raf++;
        ch.port2.postMessage(probe.raf);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      document.addEventListener('pointerup', (e) => {
        if (!e.isTrusted) return;
        probe.touchRaf = probe.raf;
        probe.touchShown = window.teselas.framesShown || 0;
      }, true);
      return true;
    })()`);
    const tile = s.widgets.find((w) => /^L\d+$/.test(w.type) && w.visible && w.active && !s.Palabra.includes(w.sprite.replace('spr_', '')));
    for (let i = 0; i < rounds; i++) {
      await game.touchWidget(tile.type);
      await game.frames(20);
      await game.touchWidget('Contenedor1');
      await game.frames(20);
    }
    return await game.read('window.probe.frames');
  } finally {
    await phone.close();
  }
}

// Lighthouse's mobile preset (its simulated slow phone and network), performance only, on a fresh
// profile of the same Chromium; its score and LCP, CLS and TBT.
// Run as a child the bench waits for, not blocking on: the servers answer from this process.
async function lighthouse(url) {
  const bin = join(repo, 'tests', 'web', 'node_modules', '.bin', 'lighthouse');
  const out = join(mkdtempSync(join(tmpdir(), 'teselas-lighthouse-')), 'report.json');
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // As root Chromium will not start with its sandbox.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  try {
    await execFileAsync(bin, [url, '--quiet', '--only-categories=performance', '--form-factor=mobile', '--output=json', `--output-path=${out}`, `--chrome-flags=${flags.join(' ')}`], {
      env: { ...process.env, CHROME_PATH: chromiumPath },
      maxBuffer: 1 << 26,
    });
    const report = JSON.parse(readFileSync(out, 'utf8'));
    const a = report.audits;
    return {
      score: report.categories.performance.score,
      lcp: a['largest-contentful-paint'].numericValue,
      cls: a['cumulative-layout-shift'].numericValue,
      tbt: a['total-blocking-time'].numericValue,
    };
  } finally {
    rmSync(dirname(out), { recursive: true, force: true });
  }
}

async function main() {
  statSync(join(site, 'sw.js'));
  if (!chromiumPath) throw new Error('no chromium on PATH (tools/install-deps.sh web)');
  const size = sizes();
  const floorBuilt = floorSite();
  const server = await startServer({ root: site });
  const floor = await startServer({ root: floorBuilt.dir });
  await server.warm();
  await floor.warm();
  const B = '?gl&data';
  try {
    const pairs = async (what, gameRun, floorRun) => {
      const game = [];
      const bare = [];
      for (let i = 0; i < runs; i++) {
        game.push(await gameRun());
        bare.push(await floorRun());
      }
      const g = median(game.flat());
      const f = median(bare.flat());
      return { what, game: g, floor: f, ratio: g / f };
    };
    const visits = [];
    const first = await pairs('first visit', async () => {
      const v = await firstVisit(server);
      visits.push(v);
      return v.ms;
    }, async () => (await firstVisit(floor, B)).ms);
    const slowVisits = [];
    const floorA = [];
    for (let i = 0; i < 3; i++) floorA.push((await firstVisit(floor, '?gl')).ms);
    const seenAgain = [];
    const again = await pairs('reload', () => reloads(server, '', 1, 3, seenAgain), () => reloads(floor, B, 1, 3));
    const slowFirst = await pairs('first visit, 4x slower CPU', async () => {
      const v = await firstVisit(server, '', 4);
      slowVisits.push(v);
      return v.ms;
    }, async () => (await firstVisit(floor, B, 4)).ms);
    const slowAgain = await pairs('reload, 4x slower CPU', () => reloads(server, '', 4, 2), () => reloads(floor, B, 4, 2));
    const busy = frameSummary(await busyFrames(server));
    const bare = frameSummary(await floorFrames(floor));
    const changes = await screenChanges(server);
    const cpuGame = await stillCpu(server, '', async (g) => {
      await g.screen('room2');
      await g.frames(60);
    });
    const cpuFloor = await stillCpu(floor, '?2d', (g) => firstFrame(g));
    const memory = await memoryWalk(server);
    const lhGame = await lighthouse(server.url);
    const lhFloor = await lighthouse(`${floor.url}${B}`);
    const moving = await touchToMovingFrame(server);

    const transfer = median(visits.map((v) => v.bytes));
    const cls = Math.max(...visits.map((v) => v.cls));
    const lcp = median(visits.map((v) => v.lcp));
    const row = (figure, game, fl, ratio, goal, met) => console.log(`| ${figure} | ${game} | ${fl} | ${ratio} | ${goal} | ${met === undefined ? '' : met ? 'met' : 'MISSED'} |`);
    const ms = (x) => `${x.toFixed(0)} ms`;
    const x = (r) => `${r.toFixed(2)}x`;
    console.log('');
    console.log(`Headless Chromium, phone 412x915 at 2.625x, ${runs} pairs each, game and floor in turn; floor B fetches ${floorBuilt.bytes} bytes, floor A alone ${ms(median(floorA))}`);
    console.log('');
    console.log('| figure | game | floor | ratio | goal | |');
    console.log('|---|---|---|---|---|---|');
    row('first visit, first painted frame', ms(first.game), `B ${ms(first.floor)}`, x(first.ratio), '<= 1.3x', first.ratio <= 1.3);
    const seenFirst = median(visits.map((v) => v.seen));
    row('first visit, first frame seen (the ready-made menu picture, else the canvas)', ms(seenFirst), `B ${ms(first.floor)}`, x(seenFirst / first.floor), '<= 1.3x', seenFirst / first.floor <= 1.3);
    row('reload (service worker)', ms(again.game), `B ${ms(again.floor)}`, x(again.ratio), '<= 1.2x', again.ratio <= 1.2);
    row('reload, first frame seen (the picture, else the canvas)', ms(median(seenAgain)), `B ${ms(again.floor)}`, x(median(seenAgain) / again.floor), '<= 1.2x', median(seenAgain) / again.floor <= 1.2);
    const seenSlow = median(slowVisits.map((v) => v.seen));
    row('first visit, CPU 4x slower', ms(slowFirst.game), `B ${ms(slowFirst.floor)}`, x(slowFirst.ratio), '<= 1.3x', slowFirst.ratio <= 1.3);
    row('first visit, CPU 4x slower, first frame seen', ms(seenSlow), `B ${ms(slowFirst.floor)}`, x(seenSlow / slowFirst.floor), '<= 1.3x', seenSlow / slowFirst.floor <= 1.3);
    row('reload, CPU 4x slower', ms(slowAgain.game), `B ${ms(slowAgain.floor)}`, x(slowAgain.ratio), '<= 1.2x', slowAgain.ratio <= 1.2);
    row(`frames, hint popup growing and shrinking, letters moving under it (${busy.frames} frames): median / p95 / busiest`, `${busy.median.toFixed(1)} / ${busy.p95.toFixed(1)} / ${busy.max.toFixed(1)} ms, ${busy.over} over 16.7 ms`, `C ${bare.median.toFixed(1)} / ${bare.p95.toFixed(1)} / ${bare.max.toFixed(1)} ms, ${bare.over} over`, x(busy.max / bare.max), 'busiest <= 1.5x, none over 16.7 ms', busy.max <= 1.5 * bare.max && busy.over === 0);
    const worst = (list) => Math.max(...list);
    row('screen change, first Play -> level (frames at 60 Hz)', changes.play[0].toFixed(1), '1.5 (next frame)', x(changes.play[0] / 1.5), '<= 2 frames', changes.play[0] <= 2);
    row(`screen change, answer screen -> next level, median / worst of ${changes.next.length}`, `${median(changes.next).toFixed(1)} / ${worst(changes.next).toFixed(1)}`, '1.5', x(median(changes.next) / 1.5), '<= 2 frames', worst(changes.next) <= 2);
    row(`CPU, menu still ${stillSeconds} s (renderer processes)`, `${cpuGame.toFixed(2)} %`, `C ${cpuFloor.toFixed(2)} %`, x(cpuGame / Math.max(cpuFloor, 0.01)), '<= 1.5x', cpuGame <= 1.5 * Math.max(cpuFloor, 0.01));
    const m1 = memory[0];
    const m20 = memory[memory.length - 1];
    const signed = (d) => `${d >= 0 ? '+' : ''}${d.toFixed(1)}`;
    const rest = (m) => m.mib - m.kept;
    const lengths = m1.word === m20.word ? '' : ` (answers of ${m1.letters} and ${m20.letters} letters)`;
    row(`renderer memory after level 1 / ${memory.length} (private, after GC): all, and outside the kept images; DOM nodes: all, and outside the screen's accessible description`,
      `${m1.mib.toFixed(1)} / ${m20.mib.toFixed(1)} MiB (${signed(m20.mib - m1.mib)}; kept images ${m1.kept.toFixed(1)} / ${m20.kept.toFixed(1)}), outside them ${rest(m1).toFixed(1)} / ${rest(m20).toFixed(1)} (${signed(rest(m20) - rest(m1))}); ${m1.nodes} / ${m20.nodes} nodes${lengths}, outside ${m1.outside} / ${m20.outside}`,
      'flat', '-', 'within 2 MiB, nodes constant', Math.abs(rest(m20) - rest(m1)) <= 2 && m20.outside === m1.outside);
    row(`a finger lifted from a tile or slot to the frame showing the letter on its way, median / worst of ${moving.length} (display frames)`, `${median(moving)} / ${Math.max(...moving)}`, '-', '-', 'the next frame', median(moving) <= 1);
    row('first visit: layout shift (CLS, worst) / largest paint (LCP, median)', `${cls.toFixed(3)} / ${ms(lcp)}`, '-', '-', 'CLS 0', cls === 0);
    const lh = (r) => `${r.score.toFixed(2)}, LCP ${(r.lcp / 1000).toFixed(2)} s, CLS ${r.cls.toFixed(3)}, TBT ${ms(r.tbt)}`;
    row('Lighthouse mobile preset: performance score, LCP, CLS, TBT', lh(lhGame), `B ${lh(lhFloor)}`, '-', '>= 0.9', lhGame.score >= 0.9);
    console.log(`  memory by level (MiB): ${memory.map((m) => m.mib.toFixed(1)).join(' ')}`);
    console.log(`  of it the kept images: ${memory.map((m) => m.kept.toFixed(1)).join(' ')}`);
    console.log(`  DOM nodes by level: ${memory.map((m) => m.nodes).join(' ')}; outside the accessible description: ${memory.map((m) => m.outside).join(' ')}`);
    console.log('');
    console.log(`first visit transfer (as served)  ${kb(transfer)}   (all files gzip ${kb(size.all.gzip)}, brotli ${kb(size.all.br)}); code (wasm + js) gzip ${kb(size.code.gzip)}`);
  } finally {
    await server.close();
    await floor.close();
    rmSync(floorBuilt.dir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`bench-web: ${error.stack || error.message}`);
  process.exit(1);
});
