// The browser build on real touch input (the DevTools protocol's touch events, as a touch screen
// sends them): overlapping fingers each place their letter, a touch before the first frame does
// nothing, reloads add no history, Back on the menu leaves the game, and every screen shape is
// filled edge to edge, a phone held sideways asking to be turned.
//   node tests/web/touch.test.mjs   (ctest runs it; exits 77, "skipped", when there is no site)
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from '../../tools/web/serve.mjs';
import { browserOrSkip, site } from './needs.mjs';

const { chromiumPath, launch, openGame, phone, tileSprite } = await browserOrSkip();

let server;
before(async () => {
  server = await startServer({ root: site });
});
after(async () => {
  await server?.close();
});

// A phone of its own for one test: fresh storage, no service worker yet.
async function withPhone(device, fn) {
  const p = await launch(chromiumPath, device);
  try {
    return await fn(p);
  } finally {
    await p.close();
  }
}

// Fingers on the touch screen, as view pixels with an id: touchStart lists every finger down after
// it, touchEnd the fingers it lifts (none: all of them).
async function fingers(game, type, points) {
  const v = await game.viewRect();
  await game.cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map(([id, x, y]) => ({ id, x: v.x + x * v.scale, y: v.y + y * v.scale })),
  });
}

const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The middle of the first visible, active tile showing the letter.
function tileOf(state, letter) {
  const w = state.widgets.find((t) => /^L\d+$/.test(t.type) && t.visible && t.active && t.sprite === tileSprite(letter));
  assert.ok(w, `a tile showing ${letter}`);
  return [(w.left + w.right) / 2, (w.top + w.bottom) / 2];
}

async function level(game) {
  await game.until('the menu drawn', (s) => s.screen === 'room2' && s.drawn.length > 0);
  await game.frames(3);
  await game.touchWidget('Jugar');
  return game.until('a level drawn', (s) => s.screen === 'room1' && s.drawn.length > 0);
}

const placed = (s) => s.LetraEnContenedor.filter((l) => l && l !== '#').join('');

test('fingers that overlap each place their letter, in the order they are lifted', async () => {
  await withPhone(phone, async (p) => {
    const game = await openGame(p.context, server.url);
    let s = await level(game);
    assert.equal(s.Palabra, 'DAVID');
    const [d, a] = [tileOf(s, 'D'), tileOf(s, 'A')];
    // D pressed, A pressed 50 ms later while D is down; D lifted, then A.
    await fingers(game, 'touchStart', [[1, ...d]]);
    await pause(50);
    await fingers(game, 'touchStart', [[1, ...d], [2, ...a]]);
    await pause(30);
    await fingers(game, 'touchEnd', [[1, ...d]]);
    await pause(30);
    await fingers(game, 'touchEnd', [[2, ...a]]);
    s = await game.until('two letters placed', (t) => placed(t).length >= 2);
    assert.equal(placed(s), 'DA');

    // The finger pressed last lifted first: I pressed, V pressed, V lifted, then I.
    const [v, i] = [tileOf(s, 'V'), tileOf(s, 'I')];
    await fingers(game, 'touchStart', [[3, ...i]]);
    await fingers(game, 'touchStart', [[3, ...i], [4, ...v]]);
    await fingers(game, 'touchEnd', [[4, ...v]]);
    await pause(30);
    await fingers(game, 'touchEnd', [[3, ...i]]);
    s = await game.until('four letters placed', (t) => placed(t).length >= 4);
    assert.equal(placed(s), 'DAVI');

    // Two fingers down and up together: both letters land.
    await fingers(game, 'touchStart', [[5, 240, 540 - 0]]); // the row's middle slot gives its letter back
    await fingers(game, 'touchEnd', []);
    s = await game.until('a letter given back', (t) => placed(t).length === 3);
    const [x, y] = [tileOf(s, 'V'), tileOf(s, 'D')];
    await fingers(game, 'touchStart', [[6, ...x], [7, ...y]]);
    await fingers(game, 'touchEnd', []);
    s = await game.until('the row full', (t) => t.screen !== 'room1' || placed(t).length === 5);
    assert.ok(s.screen === 'room3' || placed(s).length === 5, 'both fingers placed a letter');
  });
});

test('a touch before the first frame does nothing; the menu is seen first', async () => {
  await withPhone(phone, async (p) => {
    // The images arrive late, so the first frame cannot be shown for a while.
    let release;
    const held = new Promise((ok) => (release = ok));
    await p.context.route('**/images.pack.gz', async (route) => {
      await held;
      await route.continue();
    });
    const game = await openGame(p.context, null);
    await game.page.goto(server.url, { waitUntil: 'commit' });
    await game.read(`new Promise((ok) => { const f = () => (window.teselas?.dump?.()?.screen === 'room2' ? ok(true) : setTimeout(f, 20)); f(); })`);
    assert.equal(await game.read('window.teselas.framesShown || 0'), 0, 'nothing shown yet');
    // Where Jugar will be: the page is still black.
    await fingers(game, 'touchStart', [[1, 240, 640]]);
    await fingers(game, 'touchEnd', []);
    await game.read("new Promise((ok) => setTimeout(() => ok(true), 300))");
    release();
    await game.read('new Promise((ok) => { const f = () => ((window.teselas.framesShown || 0) > 0 ? ok(true) : setTimeout(f, 20)); f(); })');
    await game.frames(20);
    assert.equal((await game.dump()).screen, 'room2', 'the menu stays until it is touched');
    await game.touchWidget('Jugar');
    await game.screen('room1');
  });
});

test('reloads add no history, and Back on the menu goes back to the page before the game', async () => {
  await withPhone(phone, async (p) => {
    const game = await openGame(p.context, null);
    const before = `${server.url}manifest.webmanifest`;
    await game.page.goto(before);
    await game.page.goto(server.url);
    const length = async () => game.read('history.length');
    for (let n = 0; n < 3; n++) {
      await game.until('the menu drawn', (s) => s.screen === 'room2' && s.drawn.length > 0);
      await game.frames(3);
      await game.touch(20, 400); // a touch on no widget: the player's first gesture
      await game.frames(3);
      if (n === 0) var first = await length();
      else assert.equal(await length(), first, `reload ${n}`);
      await game.page.reload();
    }
    // Back from a level is the menu; Back on the menu leaves, past the game's own entries.
    await level(game);
    await game.read('history.back(), true');
    await game.screen('room2');
    await game.frames(3);
    await Promise.all([game.page.waitForURL(before), game.read('history.back(), true').catch(() => true)]);
    assert.equal(game.page.url(), before);
  });
});

// The screens a player brings: the view's background must reach every edge of the page.
const shapes = [
  ['small phone', { ...phone, viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 }],
  ['tall phone', { ...phone, viewport: { width: 393, height: 852 }, deviceScaleFactor: 3 }],
  ['phone on its side', { ...phone, viewport: { width: 852, height: 393 }, deviceScaleFactor: 3 }],
  ['tablet', { ...phone, viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 }],
  ['desktop', { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, locale: 'es-ES' }],
];

// Near-black pixels along each edge of the page's picture, and a column through the middle.
async function blackAtEdges(context, png) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async (base64) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const bitmap = await createImageBitmap(blob);
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      const { data, width, height } = g.getImageData(0, 0, bitmap.width, bitmap.height);
      const black = (x, y) => {
        const i = 4 * (y * width + x);
        return data[i] < 16 && data[i + 1] < 16 && data[i + 2] < 16;
      };
      const edges = { top: 0, bottom: 0, left: 0, right: 0 };
      for (let x = 0; x < width; x += 3) {
        edges.top += black(x, 1);
        edges.bottom += black(x, height - 2);
      }
      for (let y = 0; y < height; y += 3) {
        edges.left += black(1, y);
        edges.right += black(width - 2, y);
      }
      return edges;
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

for (const [name, device] of shapes) {
  test(`${name}: the background fills the screen around the view`, async () => {
    await withPhone(device, async (p) => {
      const game = await openGame(p.context, server.url);
      await game.until('the menu drawn', (s) => s.screen === 'room2' && s.drawn.length > 0);
      await game.frames(5);
      await game.read('new Promise((ok) => setTimeout(() => ok(true), 300))');
      const sideways = name === 'phone on its side';
      const notice = await game.read(`(() => {
        const r = document.getElementById('rotate');
        return { shown: getComputedStyle(r).display !== 'none', text: r.textContent.trim(),
                 icon: r.querySelector('img').complete && r.querySelector('img').naturalWidth > 0,
                 stage: getComputedStyle(document.getElementById('stage')).visibility };
      })()`);
      assert.equal(notice.shown, sideways, 'the turn-the-phone notice');
      if (sideways) {
        if (process.env.TESELAS_SHAPE_SHOTS)
          writeFileSync(join(process.env.TESELAS_SHAPE_SHOTS, 'phone-on-its-side.png'), await game.page.screenshot());
        assert.equal(notice.text, 'Gira el teléfono');
        assert.ok(notice.icon, 'with its icon');
        assert.equal(notice.stage, 'hidden');
        return;
      }
      // The view keeps its shape inside, as large as fits.
      const v = await game.viewRect();
      const { width, height } = device.viewport;
      assert.ok(Math.abs(v.width / v.height - 480 / 800) < 0.01, 'the view is 3:5');
      assert.ok(Math.abs(v.width - width) < 1 || Math.abs(v.height - height) < 1, 'it fills one side');
      const shot = await game.page.screenshot();
      if (process.env.TESELAS_SHAPE_SHOTS) writeFileSync(join(process.env.TESELAS_SHAPE_SHOTS, `${name.replace(/ /g, '-')}.png`), shot);
      const edges = await blackAtEdges(p.context, shot);
      assert.deepEqual(edges, { top: 0, bottom: 0, left: 0, right: 0 }, 'no black band');
    });
  });
}
