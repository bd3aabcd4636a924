// The browser build's frame loop and drawing as a phone runs them: asleep on a still screen and
// awake while anything moves, frames drawn only where they changed (or over a copy of the screen
// under the hint popup) yet the same as drawn whole,
// and the kept images bounded over many levels.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startServer } from '../../tools/web/serve.mjs';
import { browserOrSkip, site } from './needs.mjs';

const { chromiumPath, launch, openGame } = await browserOrSkip();

let server;
let phone;
let game;

before(async () => {
  server = await startServer({ root: site });
  phone = await launch(chromiumPath);
  game = await openGame(phone.context, server.url);
});

after(async () => {
  await phone?.close();
  await server?.close();
});

const asleep = () => game.read('!!window.teselas.asleep');
const frame = async () => (await game.dump()).frame;
async function sleepsWithin(what, frames = 90) {
  for (let i = 0; i < frames; i += 5) {
    if (await asleep()) return;
    await game.frames(5);
  }
  assert.fail(`still awake ${frames} frames after ${what}`);
}

test('a still screen sleeps, and wakes for a touch, the hint popup and the page coming back', async () => {
  const menu = await game.screen('room2');
  await sleepsWithin('the menu showed');
  // Asleep, the game runs no frame however many the display shows (once the saves' outcome, which
  // arrives in the background and wakes it for a frame, is in).
  await game.frames(30);
  await sleepsWithin('the saves settled');
  const before = await frame();
  await game.frames(30);
  assert.equal(await frame(), before);

  await game.touchWidget('Jugar', menu);
  const level = await game.until('the level', (s) => s.screen === 'room1' && s.widgets.some((w) => w.type === 'Biblia' && w.active));
  // The frames slept through count as run: the count moved on by about the time that passed.
  assert.ok(level.frame >= before + 25, `frame ${level.frame} after ${before}`);
  await sleepsWithin('the level showed');

  // The popup grows and its close button comes after its timer: awake all along.
  await game.touchWidget('Biblia', level);
  await game.frames(3);
  assert.equal(await asleep(), false);
  const open = await game.until('the close button', (s) => s.widgets.some((w) => w.type === 'CerrarAyuda' && w.visible));
  await sleepsWithin('the popup opened');
  await game.touchWidget('CerrarAyuda', open);
  await game.until('the popup closed', (s) => !s.widgets.some((w) => w.type === 'CerrarAyuda' && w.visible));
  await sleepsWithin('the popup closed');

  // Hidden and shown again, the page draws again and sleeps again.
  await game.read(`(Object.defineProperty(document, 'hidden', { value: false, configurable: true }), document.dispatchEvent(new Event('visibilitychange')), true)`);
  await game.frames(2);
  await sleepsWithin('the page came back');
});

test('frames drawn only where they changed are the frames drawn whole', async () => {
  const s = await game.screen('room1');
  const tiles = s.widgets.filter((w) => /^L\d+$/.test(w.type) && w.visible && w.active);
  // Pixels that differ between the canvas as drawn and the same frame drawn again whole.
  const difference = () =>
    game.read(`(() => {
      const c = document.querySelector('canvas');
      const g = c.getContext('2d');
      const drawn = g.getImageData(0, 0, c.width, c.height).data;
      window.teselas.redrawWhole();
      const whole = g.getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 0; i < drawn.length; i += 4) {
        if (Math.abs(drawn[i] - whole[i]) + Math.abs(drawn[i + 1] - whole[i + 1]) + Math.abs(drawn[i + 2] - whole[i + 2]) > 6) n++;
      }
      return n;
    })()`);
  const steps = [
    ['a letter placed, its puff halfway', async () => (await game.touchWidget(tiles[0].type), game.frames(6))],
    ['the puff over', () => game.frames(60)],
    ['the popup growing over the row', async () => (await game.touchWidget('Biblia'), game.frames(8))],
    ['a second letter under the popup', async () => (await game.touchWidget(tiles[1].type), game.frames(4))],
    ['the popup closing', async () => {
      await game.touchWidget('CerrarAyuda', await game.until('close', (t) => t.widgets.some((w) => w.type === 'CerrarAyuda' && w.visible)));
      await game.frames(5);
    }],
    ['a letter given back', async () => (await game.touchWidget('Contenedor1'), game.frames(3))],
    // The popup and its mask are drawn over a copy of the screen under them, kept aside: each
    // phase of the popup, and the screen once it has gone, as drawn whole.
    ['the popup grown, the screen under it kept aside', async () => (await game.touchWidget('Biblia'), game.frames(2))],
    ['a letter placed under the popup, with its puff', async () => (await game.touchWidget(tiles[2].type), game.frames(3))],
    ['the popup settling', () => game.frames(6)],
    ['the popup open, the letter still moving under it', async () => {
      await game.touchWidget('Contenedor1');
      await game.until('close', (t) => t.widgets.some((w) => w.type === 'CerrarAyuda' && w.visible));
    }],
    ['the popup swelling without its mask', async () => (await game.touchWidget('CerrarAyuda'), game.frames(2))],
    ['the popup fading', () => game.frames(4)],
    ['the popup gone', () => game.frames(30)],
  ];
  for (const [what, step] of steps) {
    await step();
    assert.equal(await difference(), 0, what);
  }
});

test('the next level is prepared on the answer screen, and the kept images stay within their bound', async () => {
  let s = await game.screen('room1');
  for (let level = 0; level < 6; level++) {
    const word = s.Palabra;
    // Letters left in the row go back to the pool first.
    for (let k = 0; k < 9; k++) await game.page.keyboard.press('Backspace', { delay: 20 });
    await game.page.keyboard.type(word.toLowerCase(), { delay: 30 });
    const answer = await game.until('the answer screen', (t) => t.screen === 'room3' || (t.screen === 'room1' && t.Palabra !== word));
    if (answer.screen !== 'room3') break;
    await game.frames(30);
    // While the answer screen shows, the next level's images are decoded and rasterised.
    assert.equal((await game.read('window.teselas.rasters()')).preparing, 0, 'images still waiting to be prepared');
    await game.touchWidget('Jugar', answer);
    s = await game.until('the next level', (t) => t.screen === 'room1' && t.Palabra !== word);
    const kept = await game.read('window.teselas.rasters()');
    // Over the bound only by what the screen being shown draws itself.
    assert.ok(kept.bytes <= kept.limit * 1.5, `${kept.bytes} bytes kept, bound ${kept.limit}`);
  }
});

test('a save that ends while the game sleeps wakes it to show how it went', async () => {
  const own = await launch(chromiumPath);
  try {
    // Saves from now on stay open a while in the background, then fail.
    await own.context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        if (window.slowFail) {
          const store = this;
          const end = performance.now() + 2500;
          const hold = () => {
            if (performance.now() > end) store.transaction.abort();
            else store.get('-').onsuccess = hold;
          };
          hold();
        }
        return request;
      };
    });
    const g = await openGame(own.context, server.url);
    await g.touchWidget('Jugar', await g.screen('room2'));
    const level = await g.until('the level', (s) => s.screen === 'room1' && s.widgets.some((w) => w.type === 'Biblia' && w.active));
    await g.read('window.slowFail = true');
    await g.page.keyboard.type(level.Palabra.toLowerCase(), { delay: 30 });
    await g.screen('room3');
    let slept = false;
    for (let i = 0; i < 60 && !slept; i++) {
      slept = await g.read('!!window.teselas.asleep');
      if (!slept) await g.frames(3);
    }
    assert.ok(slept, 'the answer screen sleeps while the save is still open');
    const failed = 'No se pudo guardar el progreso: falló el almacenamiento.';
    const s = await g.until('the notice', (t) => t.drawn.some((d) => d.kind === 'text' && d.text === failed), 10000);
    assert.equal(s.screen, 'room3');
  } finally {
    await own.close();
  }
});
