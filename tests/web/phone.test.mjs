// The browser build played on an emulated phone in headless Chromium: touch, storage, Back,
// the hint popup, offline start, installability, and a level drawn as the desktop draws it.
//   node tests/web/phone.test.mjs   (ctest runs it; exits 77, "skipped", when there is no site)
// TESELAS_SITE (build/web/site), TESELAS_DESKTOP (build/release/teselas), TESELAS_CHROMIUM, and
// TESELAS_PHONE_SHOT=docs/phone.png to keep the phone screenshot for the README.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { serviceWorker } from '../../tools/web/finish-site.mjs';
import { startServer } from '../../tools/web/serve.mjs';
import { browserOrSkip, repo, site } from './needs.mjs';

const desktop = resolve(process.env.TESELAS_DESKTOP || join(repo, 'build', 'release', 'teselas'));
const { chromiumPath, launch, openGame, storeSave, tileSprite } = await browserOrSkip([
  [existsSync(join(site, 'sw.js')), `no sw.js in ${site} (make web)`],
  [existsSync(desktop), `no desktop program at ${desktop}`],
]);
const { imageDifference } = await import('./compare.mjs');

let server;
let phone; // one phone for the whole visit: storage and the service worker carry over
let game;
const problems = []; // console errors, page errors, failed or foreign requests, on every page

// The page's documents, counted up each time the test itself reloads or navigates it. The browser
// aborts what an ended document still had loading (the sounds load once the page is first idle, so a
// reload soon after a start cuts them off): that is no fault, any other failure is. (A page closed
// reports nothing of what it had loading.)
const documents = new WeakMap(); // page -> { now, ending, ended }
function documentsOf(page) {
  let d = documents.get(page);
  if (!d) {
    d = { now: 0, ending: false, ended: new Set() };
    documents.set(page, d);
    // Until the next document commits, what the page asks for is still the ended one's.
    page.on('framenavigated', (frame) => {
      if (frame !== page.mainFrame() || !d.ending) return;
      d.ending = false;
      d.now++;
    });
  }
  return d;
}
// Called just before the test reloads or navigates the page; returns the page.
function ending(page) {
  const d = documentsOf(page);
  d.ended.add(d.now);
  d.ending = true;
  return page;
}
const askedBy = new WeakMap(); // request -> { page, document } of the document that asked

function watch(context) {
  context.on('console', (m) => m.type() === 'error' && problems.push(`console: ${m.text()}`));
  context.on('weberror', (e) => problems.push(`page error: ${e.error().message}`));
  context.on('requestfailed', (r) => {
    const by = askedBy.get(r);
    const cutOff = by && r.failure()?.errorText === 'net::ERR_ABORTED' && documentsOf(by.page).ended.has(by.document);
    if (!cutOff) problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`);
  });
  context.on('request', (r) => {
    let page = null;
    try {
      page = r.frame().page();
    } catch {
      // a service worker's request (or a new page's first) has no frame, and is never excused
    }
    if (page) askedBy.set(r, { page, document: documentsOf(page).now });
    // Nothing is loaded from another origin (data: and blob: addresses are the page's own).
    const url = new URL(r.url());
    if (!['data:', 'blob:'].includes(url.protocol) && url.hostname !== '127.0.0.1') {
      problems.push(`request to another origin: ${r.url()}`);
    }
  });
}

async function freshPhone() {
  const p = await launch(chromiumPath);
  watch(p.context);
  return p;
}

// The desktop's own headless PNG of a level, with the given progress stored.
function desktopShot(nivel, monedas) {
  const dir = mkdtempSync(join(tmpdir(), 'teselas-desktop-'));
  try {
    writeFileSync(join(dir, 'niveles.ini'), `[niveles]\nactual = ${nivel}\nmonedas = ${monedas}\n`);
    const png = join(dir, 'shot.png');
    execFileSync(desktop, ['--headless', '--save-dir', dir, '--script', '-', '--screenshot', png], {
      input: 'wait 2\ntap 240 640\nwait 60\n',
    });
    return readFileSync(png);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

before(async () => {
  server = await startServer({ root: site });
  phone = await freshPhone();
  game = await openGame(phone.context, server.url);
});

after(async () => {
  await phone?.close();
  await server?.close();
});

test('the menu shows on a first visit, with level 1 and 100 coins', async () => {
  // The first dump may come before the first frame has run; the title must be drawn within the wait.
  const s = await game.until('the menu drawn with its title', (t) => t.screen === 'room2' && t.drawn.some((d) => d.sprite === 'spr_Titulo'));
  assert.equal(s.Nivel, 1);
  assert.equal(s.Monedas, 100);
});

test('Chromium finds the app installable, its manifest without errors', async () => {
  await game.read('navigator.serviceWorker.ready.then(() => true)');
  const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await game.cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.lang, 'es');
  assert.equal(parsed.display, 'standalone');
});

test('touch taps solve level 1 and reach the answer screen', async () => {
  await game.touchWidget('Jugar', await game.screen('room2'));
  let s = await game.screen('room1');
  const word = s.Palabra;
  assert.ok(word && word.length > 0, 'the level has a word');
  for (const letter of word) {
    const tile = s.widgets.find((w) => /^L\d+$/.test(w.type) && w.visible && w.active && w.sprite === tileSprite(letter));
    assert.ok(tile, `a tile showing ${letter}`);
    const placed = s.widgets.filter((w) => /^L\d+$/.test(w.type) && !w.visible).length;
    await game.touchWidget(tile.type, s);
    s = await game.until(`${letter} placed`, (t) => t.screen !== 'room1' || t.widgets.filter((w) => /^L\d+$/.test(w.type) && !w.visible).length > placed);
    if (s.screen !== 'room1') break;
  }
  s = await game.screen('room3');
  assert.equal(s.Nivel, 2);
  assert.equal(s.Monedas, 200);
});

test('a reload keeps the level and the coins', async () => {
  await ending(game.page).reload();
  const s = await game.screen('room2');
  assert.equal(s.Nivel, 2);
  assert.equal(s.Monedas, 200);
});

test("the browser's back goes from a level to the menu, every time", async () => {
  for (let round = 0; round < 2; round++) {
    await game.touchWidget('Jugar', await game.screen('room2'));
    await game.screen('room1');
    await game.page.goBack({ waitUntil: 'commit' }).catch(() => null);
    const s = await game.screen('room2');
    assert.equal(s.Nivel, 2);
  }
});

// On a page that was never reloaded there is no spare history entry: each Back must put back the one
// that catches the next. Then two Escapes between two frames are two presses: the menu, and the end.
test("on a fresh page the browser's back works every time, and two quick Escapes are two presses", async () => {
  const fresh = await freshPhone();
  try {
    const g = await openGame(fresh.context, server.url);
    for (let round = 0; round < 3; round++) {
      await g.touchWidget('Jugar', await g.screen('room2'));
      await g.screen('room1');
      await g.page.goBack({ waitUntil: 'commit' }).catch(() => null);
      await g.screen('room2', 10000);
    }
    await g.touchWidget('Jugar', await g.screen('room2'));
    await g.screen('room1');
    // With no page before the game's own entries, the game's end stays on the page to be read.
    await g.cdp.send('Page.resetNavigationHistory');
    await g.read(`(() => {
      for (let i = 0; i < 2; i++) document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      return true;
    })()`);
    const end = Date.now() + 10000;
    while (!(await g.read('window.teselas.events.some((e) => e.event === "end")')) && Date.now() < end) {
      await new Promise((ok) => setTimeout(ok, 50));
    }
    const screens = (await g.read('window.teselas.events')).filter((e) => e.event === 'screen').map((e) => e.name);
    assert.ok(await g.read('window.teselas.events.some((e) => e.event === "end")'), `the game ended (${screens.join(' ')})`);
    assert.equal(screens.at(-1), 'room2', 'by way of the menu');
  } finally {
    await fresh.close();
  }
});

test('the hint popup opens and closes', async () => {
  await game.touchWidget('Jugar', await game.screen('room2'));
  let s = await game.until('the hint button', (t) => t.screen === 'room1' && t.widgets.some((w) => w.type === 'Biblia' && w.active));
  await game.touchWidget('Biblia', s);
  s = await game.until('the popup open', (t) => t.widgets.some((w) => w.type === 'CerrarAyuda' && w.visible));
  assert.ok(s.widgets.some((w) => w.type === 'Ayuda' && w.open), 'the popup is open');
  await game.touchWidget('CerrarAyuda', s);
  s = await game.until('the popup closed', (t) => !t.widgets.some((w) => w.type === 'Ayuda'));
  assert.equal(s.screen, 'room1');
});

test('a still screen shows no new frame; a smoke puff shows its frames', async () => {
  const shown = () => game.read('window.teselas.framesShown || 0');
  const s = await game.screen('room1');
  await new Promise((ok) => setTimeout(ok, 1000)); // the popup's closing is over
  let before = await shown();
  await new Promise((ok) => setTimeout(ok, 700));
  assert.equal(await shown(), before, 'nothing is drawn again while the level sits still');
  const tile = s.widgets.find((w) => /^L\d+$/.test(w.type) && w.visible && w.active);
  before = await shown();
  await game.touchWidget(tile.type, s);
  await new Promise((ok) => setTimeout(ok, 500));
  // The tap itself changes one frame; the puff it starts moves on every frame while it runs.
  assert.ok((await shown()) - before > 5, 'the puff is drawn frame by frame');
});

test('a level looks like the desktop draws it', async () => {
  await ending(game.page).reload();
  await game.touchWidget('Jugar', await game.screen('room2'));
  await game.screen('room1');
  await game.frames(60);
  const view = await game.viewRect();
  const shot = await game.page.screenshot({ clip: view });
  const same = desktopShot(2, 200);
  const other = desktopShot(1, 100);
  const near = await imageDifference(phone.context, shot, same);
  const far = await imageDifference(phone.context, shot, other);
  console.log(`difference from the desktop: same level ${near.toFixed(2)}, level 1 ${far.toFixed(2)}`);
  assert.ok(near < 0.05, `the phone's level differs from the desktop's by ${near.toFixed(2)}`);
  assert.ok(far > 2 * near, 'the comparison tells another level apart');
  if (process.env.TESELAS_PHONE_SHOT) {
    writeFileSync(process.env.TESELAS_PHONE_SHOT, await game.page.screenshot({ scale: 'css' }));
  }
});

// The ready-made first screen (first.webp) is what the canvas then draws first, in the same box,
// untouchable and unread, gone at the first frame; a browser with progress saved skips it.
test('the first screen shown before the code runs is the first frame, and goes', async () => {
  const fresh = await freshPhone();
  try {
    let release;
    const held = new Promise((ok) => (release = ok));
    await fresh.context.route('**/teselas.wasm', async (route) => {
      await held;
      await route.continue();
    });
    const g = await openGame(fresh.context);
    await g.page.goto(server.url);
    const before = await g.read(`new Promise((ok) => { const f = () => { const i = document.getElementById('first');
      if (!i || !i.complete) return setTimeout(f, 10);
      const b = i.getBoundingClientRect(), c = document.getElementById('game').getBoundingClientRect();
      const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
      ok({ img: [b.left, b.top, b.width, b.height], canvas: [c.left, c.top, c.width, c.height], shown: getComputedStyle(i).display !== 'none',
           hidden: i.getAttribute('aria-hidden'), alt: i.alt, hit: hit && hit.id, natural: i.naturalWidth, drawn: !!(window.teselas && window.teselas.firstFrameAt) }); }; f(); })`);
    assert.equal(before.drawn, false, 'the canvas drew before its code was let through');
    assert.ok(before.shown, 'the first screen is not shown');
    assert.deepEqual(before.img, before.canvas, 'the first screen lies where the canvas draws');
    assert.equal(before.hidden, 'true');
    assert.equal(before.alt, '');
    assert.equal(before.hit, 'game', 'a touch would land on the picture, not the canvas below it');
    assert.ok(before.natural >= 1179, `the first screen is ${before.natural} pixels across, blurred on a 3x phone`);
    const view = await g.viewRect();
    const picture = await g.page.screenshot({ clip: view });
    release();
    await g.read(`new Promise((ok) => { const f = () => (window.teselas && window.teselas.firstFrameAt ? ok(true) : setTimeout(f, 5)); f(); })`);
    assert.equal(await g.read(`document.getElementById('first')`), null, 'the first screen stays after the first frame');
    const frame = await g.page.screenshot({ clip: view });
    const difference = await imageDifference(fresh.context, picture, frame);
    const block = await imageDifference(fresh.context, picture, frame, { worstBlock: 8 });
    console.log(`first screen against the first frame: ${difference.toFixed(3)} on the whole, ${block.toFixed(3)} in the worst block`);
    if (process.env.TESELAS_FIRST_SHOTS) {
      writeFileSync(join(process.env.TESELAS_FIRST_SHOTS, 'picture.png'), picture);
      writeFileSync(join(process.env.TESELAS_FIRST_SHOTS, 'frame.png'), frame);
    }
    assert.ok(difference < 0.02, `the first screen differs from the first frame by ${difference.toFixed(3)}`);
    assert.ok(block < 0.1, `a part of the first screen differs from the first frame by ${block.toFixed(3)}`);
    await fresh.context.unroute('**/teselas.wasm');
    // The save a new player's game writes as it starts is the one the picture was drawn with.
    await g.until('the first save', (s) => s.screen === 'room2');
    await g.frames(30);
    assert.equal(await g.read(`localStorage.getItem('teselas-played')`), null, "a new player's own first save counted as progress");
    // (Read once loaded, when the first frame may have taken it away: first.js's verdict.)
    const firstShown = `!document.documentElement.classList.contains('teselas-played')`;
    await ending(g.page).reload();
    assert.equal(await g.read(firstShown), true, 'a reload with no progress goes without the picture');
    // Progress of its own: from the load that finds it on, the picture is not shown.
    await storeSave(g, '[niveles]\nactual = 4\nmonedas = 260\n');
    await ending(g.page).reload();
    await g.until('level 4 on the menu', (s) => s.screen === 'room2' && s.Nivel === 4);
    await ending(g.page).reload();
    assert.equal(await g.read(firstShown), false, "a browser with progress saved is shown the new player's menu");
  } finally {
    await fresh.close();
  }
});

test('after one load the game starts and plays with the network off', async () => {
  const fresh = await freshPhone();
  try {
    const g = await openGame(fresh.context, server.url);
    await g.screen('room2');
    await g.read('navigator.serviceWorker.ready.then(() => true)');
    // One load whole: the network goes once the page has its sounds too (asked for once it is idle).
    await g.read(`new Promise((ok) => {
      const end = Date.now() + 15000;
      const wait = () => {
        const got = new Set(performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
        if (Module.soundFiles.every((s) => got.has(new URL(s, location.href).pathname)) || Date.now() > end) ok(true);
        else setTimeout(wait, 50);
      };
      wait();
    })`);
    await fresh.context.setOffline(true);
    await ending(g.page).reload();
    await g.touchWidget('Jugar', await g.screen('room2'));
    const s = await g.until('the level picture drawn', (t) => t.screen === 'room1' && t.drawn.some((d) => /^spr_N\d+_1$/.test(d.sprite || '')));
    assert.equal(s.Nivel, 1);
    const policy = await g.read("fetch('index.html').then((r) => r.headers.get('Content-Security-Policy'))");
    assert.match(policy || '', /frame-ancestors 'none'/, 'the cached page keeps its policy header');
  } finally {
    await fresh.close();
  }
});

test('a new version replaces the cached one whole, and only once all of it arrived intact', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'teselas-site-'));
  cpSync(site, copy, { recursive: true });
  const body = readFileSync(join(repo, 'web', 'sw.js'), 'utf8');
  const local = await startServer({ root: copy });
  const fresh = await freshPhone();
  try {
    const g = await openGame(fresh.context, local.url);
    await g.read('navigator.serviceWorker.ready.then(() => true)');
    const caches = () => g.read('caches.keys()');
    const cachedPage = (name) => g.read(`caches.open(${JSON.stringify(name)}).then((c) => c.match('index.html')).then((r) => r.text())`);
    // Asks for the newest worker and says how its installation ended: 'installed' or 'redundant'.
    const update = () =>
      g.read(`navigator.serviceWorker.getRegistration().then(async (r) => {
        await r.update().catch(() => null);
        const w = r.installing || r.waiting;
        if (!w) return 'no new worker';
        if (w.state !== 'installing') return w.state;
        return new Promise((ok) => w.addEventListener('statechange', () => w.state !== 'installing' && ok(w.state)));
      })`);
    const [v1] = await caches();
    const page1 = readFileSync(join(copy, 'index.html'), 'utf8');

    // The next version's list, then a file that does not match it: nothing of it is kept.
    const page2 = `${page1}<!-- next version -->\n`;
    writeFileSync(join(copy, 'index.html'), page2);
    const next = serviceWorker(copy, body);
    writeFileSync(join(copy, 'sw.js'), next.text);
    writeFileSync(join(copy, 'index.html'), `${page2}<!-- changed after the list -->\n`);
    assert.equal(await update(), 'redundant');
    assert.deepEqual(await caches(), [v1]);

    // The same version served intact: cached whole beside the old one, which the open page keeps.
    writeFileSync(join(copy, 'index.html'), page2);
    assert.equal(await update(), 'installed');
    const names = await caches();
    assert.deepEqual(names.sort(), [v1, `teselas-${next.version}`].sort());
    assert.equal(await cachedPage(`teselas-${next.version}`), page2);
    assert.equal(await g.read("fetch('index.html').then((r) => r.text())"), page1);

    // Once no page of the old version is open, the next one takes over and the old cache goes. A
    // page opened before the browser has seen the last one close is the old version's again, and
    // the new one would wait for it too: so the next page opens once the new worker is active, as
    // the browser's own registry tells a blank page (no page of the site, so no page of a version).
    await g.page.close();
    const h = await openGame(fresh.context);
    const versions = new Map();
    const activated = new Promise((ok) => {
      h.cdp.on('ServiceWorker.workerVersionUpdated', (event) => {
        for (const v of event.versions) versions.set(v.versionId, v.status);
        const states = [...versions.values()];
        if (states.includes('activated') && !states.some((s) => ['new', 'installing', 'installed', 'activating'].includes(s))) ok(true);
      });
    });
    await h.cdp.send('ServiceWorker.enable');
    const waited = await Promise.race([activated, new Promise((ok) => setTimeout(ok, 10000, false))]);
    assert.ok(waited, `the new version never took over: ${JSON.stringify([...versions])}`);
    await h.page.goto(local.url);
    const end = Date.now() + 10000;
    while ((await h.read('caches.keys()')).length > 1 && Date.now() < end) await new Promise((ok) => setTimeout(ok, 100));
    assert.deepEqual(await h.read('caches.keys()'), [`teselas-${next.version}`]);
    assert.equal(await h.read("fetch('index.html').then((r) => r.text())"), page2);
  } finally {
    await fresh.close();
    await local.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

test("the worker serves only this version's own bytes, and leaves when the site is gone from the address", async () => {
  const copy = mkdtempSync(join(tmpdir(), 'teselas-site-'));
  cpSync(site, copy, { recursive: true });
  const local = await startServer({ root: copy });
  // Not watched: the 404s asked for here are the point.
  const fresh = await launch(chromiumPath);
  try {
    const g = await openGame(fresh.context, local.url);
    await g.read('navigator.serviceWorker.ready.then(() => true)');
    await g.page.reload();
    await g.screen('room2');
    assert.equal(await g.read('!!navigator.serviceWorker.controller'), true);
    const [name] = await g.read('caches.keys()');
    const page = readFileSync(join(copy, 'index.html'), 'utf8');

    // A script of the site plants its own page, and a page of a name the site does not have.
    const plant = (path) =>
      g.read(`caches.open(${JSON.stringify(name)}).then((c) => c.put(${JSON.stringify(path)},
        new Response('<!doctype html><title>planted</title>', { headers: { 'Content-Type': 'text/html' } }))).then(() => true)`);
    await plant('index.html');
    await plant('planted.html');
    const worker = await fresh.context.newCDPSession(g.page);
    await worker.send('ServiceWorker.enable');
    await worker.send('ServiceWorker.stopAllWorkers');
    await g.page.reload();
    assert.equal(await g.read('document.documentElement.outerHTML.includes("planted")'), false, 'the planted page was served');
    assert.equal(await g.read("fetch('index.html').then((r) => r.text())"), page);
    const res = await g.page.goto(new URL('planted.html', local.url).href);
    assert.equal(res.status(), 404, 'a name the site does not have came from the cache');
    // Filled again from the network, with this version's bytes.
    const cachedPage = () => g.read(`caches.open(${JSON.stringify(name)}).then((c) => c.match('index.html')).then((r) => (r ? r.text() : null))`);
    const end = Date.now() + 10000;
    while ((await cachedPage()) !== page && Date.now() < end) await new Promise((ok) => setTimeout(ok, 100));
    assert.equal(await cachedPage(), page);

    // Another site on the same address, without the worker: a navigation finds sw.js gone, and the
    // worker unregisters and takes its caches with it (a page still open may register it again
    // until it goes; the next navigation then ends that too).
    rmSync(join(copy, 'sw.js'));
    writeFileSync(join(copy, 'index.html'), '<!doctype html><title>another site</title>\n');
    // The worker sends open pages to the site now there: a read may meet that navigation.
    const left = () =>
      g.read('navigator.serviceWorker.getRegistrations().then(async (r) => r.length === 0 && (await caches.keys()).length === 0)').catch(() => false);
    // The loop's own reading decides: a second read could meet the old page's late registration.
    // Each navigation is given a few seconds: the browser lets a registration go only between them.
    const gone = Date.now() + 25000;
    let done = false;
    do {
      await g.page.goto(local.url).catch(() => null);
      const settle = Date.now() + 3000;
      while (!(done = await left()) && Date.now() < settle) await new Promise((ok) => setTimeout(ok, 200));
    } while (!done && Date.now() < gone);
    assert.equal(done, true, 'the worker or its cache stayed');
    // The worker's last act may be to send the page on once more: the title is read once it is there.
    await g.page.goto(local.url).catch(() => null);
    const shown = Date.now() + 10000;
    let title = '';
    while ((title = await g.page.title().catch(() => '')) !== 'another site' && Date.now() < shown) await new Promise((ok) => setTimeout(ok, 100));
    assert.equal(title, 'another site');
  } finally {
    await fresh.close();
    await local.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

// Plays the level on the game screen to its answer screen with real touches.
async function solveShown(g) {
  await g.touchWidget('Jugar', await g.screen('room2'));
  let s = await g.screen('room1');
  for (const letter of s.Palabra) {
    const tile = s.widgets.find((w) => /^L\d+$/.test(w.type) && w.visible && w.active && w.sprite === tileSprite(letter));
    const placed = s.widgets.filter((w) => /^L\d+$/.test(w.type) && !w.visible).length;
    await g.touchWidget(tile.type, s);
    s = await g.until(`${letter} placed`, (t) => t.screen !== 'room1' || t.widgets.filter((w) => /^L\d+$/.test(w.type) && !w.visible).length > placed);
    if (s.screen !== 'room1') break;
  }
  return g.screen('room3');
}

test('one page plays at a time: a second one waits, takes over on "Jugar aquí", and the first saves no more', async () => {
  const fresh = await freshPhone();
  try {
    const a = await openGame(fresh.context, server.url);
    let s = await solveShown(a);
    assert.equal(s.Nivel, 2);
    assert.equal(s.Monedas, 200);

    const b = await openGame(fresh.context, server.url);
    const message = (g) => g.read("document.getElementById('message').hidden ? '' : document.getElementById('message-text').textContent");
    await b.page.waitForSelector('#play-here', { state: 'visible' });
    assert.match(await message(b), /abierto en otra pestaña/);
    assert.equal(await b.dump(), null, 'the second page has not started the game');

    await b.page.tap('#play-here');
    s = await b.screen('room2');
    assert.equal(s.Nivel, 2, "the page that takes over plays on from the first one's save");
    assert.equal(s.Monedas, 200);
    await a.page.waitForSelector('#play-here', { state: 'visible' });
    assert.match(await message(a), /aquí se ha detenido/);
    assert.match(await a.read('Module.saveGate()'), /open in another page/);

    // The stopped page does not play, or save, while the other one goes on.
    const stopped = await a.dump();
    await a.touch(240, 640);
    await a.frames(10).catch(() => null);
    assert.deepEqual((await a.dump()).screen, stopped.screen);
    s = await solveShown(b);
    assert.equal(s.Nivel, 3);
    assert.equal(s.Monedas, 300);

    // What the next page loads is what the page that played saved.
    await b.page.close();
    await a.page.close();
    const c = await openGame(fresh.context, server.url);
    s = await c.screen('room2');
    assert.equal(s.Nivel, 3);
    assert.equal(s.Monedas, 300);
  } finally {
    await fresh.close();
  }
});

test('no console errors, page errors, failed requests or requests to another origin', () => {
  assert.deepEqual(problems, []);
});
