// make bench-web: what the browser build costs a phone. Prints the bytes of every file of the site
// (raw, gzip, brotli), what a first visit transfers, the time to the first game frame on a first
// visit and on a reload through the service worker (median of 10, headless Chromium), and the
// main-thread cost of a frame on the game screen with the hint popup open. Each figure is set
// against a floor measured in the same run: a bare page that fills a canvas of the game's size.
//   node tests/web/bench.mjs [SITE_DIR]
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { listFiles } from '../../tools/web/finish-site.mjs';
import { startServer } from '../../tools/web/serve.mjs';
import { compressible } from '../../tools/web/site.mjs';
import { findChromium, launch, openGame } from './browser.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.argv[2] || join(repo, 'build', 'web', 'site'));
const runs = Number(process.env.RUNS || 10);
const chromiumPath = findChromium();
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The floor: a page that loads one script and fills its whole canvas anew every frame, the canvas
// of the game's size at the screen's pixel density, with a worker that keeps both files.
function floorSite() {
  const dir = mkdtempSync(join(tmpdir(), 'teselas-floor-'));
  writeFileSync(join(dir, 'index.html'), '<!doctype html><meta charset="utf-8"><canvas></canvas><script src="floor.js"></script>\n');
  writeFileSync(join(dir, 'floor.js'), `const canvas = document.querySelector('canvas');
const css = Math.min(innerWidth / 480, innerHeight / 800);
canvas.style.width = 480 * css + 'px';
canvas.style.height = 800 * css + 'px';
canvas.width = Math.round(480 * css * devicePixelRatio);
canvas.height = Math.round(800 * css * devicePixelRatio);
const g = canvas.getContext('2d');
let n = 0;
const draw = () => {
  g.fillStyle = n++ % 2 ? '#1f5660' : '#1f5f6b';
  g.fillRect(0, 0, canvas.width, canvas.height);
};
requestAnimationFrame(() => {
  draw();
  window.teselas = { firstFrameAt: performance.now() };
  requestAnimationFrame(function loop() { draw(); requestAnimationFrame(loop); });
});
addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
`);
  writeFileSync(join(dir, 'sw.js'), `self.addEventListener('install', (e) => e.waitUntil(caches.open('floor').then((c) => c.addAll(['./', 'floor.js']))));
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (e) => e.respondWith(caches.match(e.request).then((r) => r || fetch(e.request))));
`);
  return dir;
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

// Waits until the server has had no request for a while: the worker has cached everything.
async function settled(server, quiet = 700) {
  let last = -1;
  while (server.stats.requests !== last) {
    last = server.stats.requests;
    await new Promise((ok) => setTimeout(ok, quiet));
  }
}

// A first visit on a fresh phone: time to the first frame, and every byte sent until the
// service worker has the whole site.
async function firstVisit(server) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context);
    const before = server.stats.bodyBytes;
    await game.page.goto(server.url);
    const ms = await firstFrame(game);
    await game.read('navigator.serviceWorker.ready.then(() => true)');
    await settled(server);
    return { ms, bytes: server.stats.bodyBytes - before };
  } finally {
    await phone.close();
  }
}

async function reloads(server) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, server.url);
    await firstFrame(game);
    await game.read('navigator.serviceWorker.ready.then(() => true)');
    await settled(server);
    const times = [];
    for (let i = 0; i <= runs; i++) {
      await game.page.reload();
      const ms = await firstFrame(game);
      if (!(await game.read('!!navigator.serviceWorker.controller'))) throw new Error('the reload did not go through the service worker');
      if (i > 0) times.push(ms); // the first reload is the one that hands the page to the worker
    }
    return times;
  } finally {
    await phone.close();
  }
}

// Time per animation frame over a few windows of frames, the median window: all the main thread
// did (drawing and presenting the canvas included), and the part of it that ran script (the
// game's JavaScript and WebAssembly).
async function frameCost(game, frames = 120, windows = 5, during = null) {
  await game.cdp.send('Performance.enable');
  const metrics = async () => {
    const m = (await game.cdp.send('Performance.getMetrics')).metrics;
    const value = (name) => m.find((x) => x.name === name).value;
    return { task: value('TaskDuration'), script: value('ScriptDuration') };
  };
  const task = [];
  const script = [];
  for (let w = 0; w < windows; w++) {
    const start = await metrics();
    await (during ? during(frames) : game.frames(frames));
    const end = await metrics();
    task.push(((end.task - start.task) * 1000) / frames);
    script.push(((end.script - start.script) * 1000) / frames);
  }
  return { task: median(task), script: median(script) };
}

async function gameFrameCost(server) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, server.url);
    await game.touchWidget('Jugar', await game.screen('room2'));
    const s = await game.until('the hint button', (t) => t.screen === 'room1' && t.widgets.some((w) => w.type === 'Biblia' && w.active));
    await game.touchWidget('Biblia', s);
    await game.until('the popup open', (t) => t.widgets.some((w) => w.type === 'CerrarAyuda' && w.visible));
    await game.frames(60);
    const still = await frameCost(game);
    // The busiest the screen gets: under the open popup a letter is placed and given back over and
    // over, so a smoke puff always runs and every frame is drawn.
    const tile = s.widgets.find((w) => /^L\d+$/.test(w.type) && w.visible && w.active && !s.Palabra.includes(w.sprite.replace('spr_', '')));
    const busy = await frameCost(game, 120, 5, async (frames) => {
      for (let done = 0; done < frames; done += 24) {
        await game.touchWidget(tile.type);
        await game.frames(12);
        await game.touchWidget('Contenedor1');
        await game.frames(12);
      }
    });
    return { still, busy };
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
      const tick = () => {
        probe.raf++;
        if (probe.touchRaf >= 0 && (window.teselas.framesShown || 0) > probe.touchShown) {
          probe.frames.push(probe.raf - probe.touchRaf);
          probe.touchRaf = -1;
        }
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

async function floorFrameCost(server) {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, server.url);
    await firstFrame(game);
    return await frameCost(game);
  } finally {
    await phone.close();
  }
}

async function main() {
  statSync(join(site, 'sw.js'));
  if (!chromiumPath) throw new Error('no chromium on PATH (tools/install-deps.sh web)');
  const size = sizes();
  const floorDir = floorSite();
  const server = await startServer({ root: site });
  const floor = await startServer({ root: floorDir });
  await server.warm();
  await floor.warm();
  try {
    const visits = [];
    const floorVisits = [];
    for (let i = 0; i < runs; i++) {
      visits.push(await firstVisit(server));
      floorVisits.push(await firstVisit(floor));
    }
    const reload = await reloads(server);
    const floorReload = await reloads(floor);
    const frame = await gameFrameCost(server);
    const floorFrame = await floorFrameCost(floor);
    const moving = await touchToMovingFrame(server);

    const first = median(visits.map((v) => v.ms));
    const firstFloor = median(floorVisits.map((v) => v.ms));
    const again = median(reload);
    const againFloor = median(floorReload);
    const transfer = median(visits.map((v) => v.bytes));
    const verdict = (value, goal) => (value <= goal ? 'met' : 'MISSED');
    console.log('');
    console.log(`Headless Chromium ${runs} runs each, phone 412x915 at 2.625x; floor = a bare page filling a canvas of the game's size every frame`);
    console.log(`first visit transfer (as served, brotli)  ${kb(transfer)}   (all files gzip ${kb(size.all.gzip)}, brotli ${kb(size.all.br)})`);
    console.log(`first game frame, first visit             ${first.toFixed(0)} ms   floor ${firstFloor.toFixed(0)} ms, ratio ${(first / firstFloor).toFixed(1)}`);
    console.log(`first game frame, reload via the worker   ${again.toFixed(0)} ms   floor ${againFloor.toFixed(0)} ms, ratio ${(again / againFloor).toFixed(1)}`);
    const { still, busy } = frame;
    console.log(`frame, hint open, sitting still            ${still.task.toFixed(2)} ms main thread (unchanged frames are not drawn)   floor ${floorFrame.task.toFixed(2)} ms`);
    console.log(`frame, hint open, letters moving under it  ${busy.task.toFixed(2)} ms main thread   floor ${floorFrame.task.toFixed(2)} ms, ratio ${(busy.task / floorFrame.task).toFixed(1)}`);
    console.log(`  of which script (JavaScript, WebAssembly) ${busy.script.toFixed(2)} ms   floor ${floorFrame.script.toFixed(2)} ms`);
    const sorted = [...moving].sort((a, b) => a - b);
    console.log(`touch to the frame showing the letter moving  median ${median(moving)} / worst ${sorted[sorted.length - 1]} display frames over ${moving.length} touches (placed and given back)`);
    console.log('');
    console.log('Goals');
    console.log(`code (wasm + js) gzip      ${kb(size.code.gzip).padStart(10)}  <= 120 KB   ${verdict(size.code.gzip, 120 * 1024)}`);
    console.log(`first visit, all gzip      ${kb(size.all.gzip).padStart(10)}  <= 600 KB   ${verdict(size.all.gzip, 600 * 1024)}`);
    console.log(`first frame                ${`${first.toFixed(0)} ms`.padStart(10)}  <= 400 ms   ${verdict(first, 400)}`);
    console.log(`reload first frame         ${`${again.toFixed(0)} ms`.padStart(10)}  <= 250 ms   ${verdict(again, 250)}`);
    // Headless Chromium draws canvases in software: presenting any frame of this size costs the floor's
    // time, so the game's part is what it adds to that.
    const own = Math.max(0, busy.task - floorFrame.task);
    console.log(`frame: the game's part     ${`${own.toFixed(2)} ms`.padStart(10)}  well under 16 ms   ${verdict(own, 8)}`);
    console.log(`touch to moving letter    ${`${median(moving)} frame`.padStart(10)}  the next frame   ${verdict(median(moving), 1)}`);
    console.log(`frame: all, with presenting ${`${busy.task.toFixed(2)} ms`.padStart(9)}  under 16 ms        ${verdict(busy.task, 16)}`);
  } finally {
    await server.close();
    await floor.close();
    rmSync(floorDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`bench-web: ${error.message}`);
  process.exit(1);
});
