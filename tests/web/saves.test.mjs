// Progress in the browser build: solved levels survive the browser being killed (SIGKILL to its whole
// process group, as a phone's system ends a browser in the background) at moments after the last
// solve, progress of an older build in local storage is moved over, and a full, throwing or
// unusable store shows the notice while what was saved stays saved.
//   node tests/web/saves.test.mjs                      (ctest runs it: 3 kills, at 0, 2 and 5 s)
//   TESELAS_KILLS=full node tests/web/saves.test.mjs   (make test-kills: 20 kills from 0 to 15 s)
// Exits 77, "skipped", when there is no site.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from '../../tools/web/serve.mjs';
import { browserOrSkip, repo, site } from './needs.mjs';

const { chromiumPath, launch, openGame, storeSave, storedSave } = await browserOrSkip();
const { chromium } = await import('playwright-core');

// Seconds from the last solving tap to the kill, and how each round plays up to it.
const full = process.env.TESELAS_KILLS === 'full';
const moments = full ? [0, 0, 0.5, 1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13, 14, 15] : [0, 2, 5];
const solvesPerRound = full ? 3 : 2;
const secondsBetweenSolves = full ? 3 : 2;
const lastLevel = 20; // 21 is the first end marker

const answers = new Map(
  [...readFileSync(join(repo, 'assets', 'levels.ini'), 'utf8').matchAll(/^\[(\d+)\][^[]*?^answer = (\w+)/gms)].map(
    (m) => [Number(m[1]), m[2]],
  ),
);
const notices = {
  noSpace: 'No se pudo guardar el progreso: no queda espacio libre.',
  blocked: 'No se pudo guardar el progreso: el navegador no deja guardar datos.',
  other: 'No se pudo guardar el progreso: falló el almacenamiento.',
  temporary: 'Ventana privada: el progreso se perderá al cerrarla.',
};
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

let server;
before(async () => {
  server = await startServer({ root: site });
});
after(async () => {
  await server?.close();
});

// Chromium on a profile folder of ours, in a process group of its own, driven over its debugging
// port, so that the whole browser can be killed the way a phone kills it.
async function ownChromium(profile) {
  const child = spawn(
    chromiumPath,
    [
      '--headless',
      '--remote-debugging-port=0',
      `--user-data-dir=${profile}`,
      '--disable-gpu',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      'about:blank',
    ],
    { detached: true, stdio: ['ignore', 'ignore', 'pipe'] },
  );
  const exited = new Promise((ok) => child.once('exit', ok));
  const endpoint = await new Promise((ok, fail) => {
    let text = '';
    child.stderr.on('data', (d) => {
      text += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) ok(m[1]);
    });
    child.once('exit', () => fail(new Error(`chromium ended before it listened:\n${text}`)));
  });
  const browser = await chromium.connectOverCDP(endpoint);
  return {
    context: browser.contexts()[0],
    async kill() {
      process.kill(-child.pid, 'SIGKILL');
      await exited;
    },
  };
}

// Plays the level on the game screen by typing its answer; returns the answer screen's state.
async function solve(game) {
  const s = await game.screen('room1');
  const word = answers.get(s.Nivel);
  assert.ok(word, `an answer for level ${s.Nivel}`);
  for (const letter of word) await game.page.keyboard.press(letter);
  return game.until('the answer screen', (t) => t.screen === 'room3', 10000);
}

async function menu(game) {
  return game.until('the menu with its counters', (t) => t.screen === 'room2' && t.Nivel !== null && t.Monedas !== null);
}

// Waits for the game to report the save of a level reached as on storage.
async function savedLevel(game, level) {
  const end = Date.now() + 10000;
  const test = `window.teselas.events.some((e) => e.event === 'ini_write' && e.key === 'actual' && e.value === ${level} && e.saved)`;
  while (!(await game.read(test))) {
    if (Date.now() > end) throw new Error(`level ${level} was never reported saved`);
    await sleep(20);
  }
}

const drawnTexts = (state) => state.drawn.filter((d) => d.kind === 'text').map((d) => d.text);
const liveRegion = (game) => game.read("document.querySelector('.a11y-live')?.textContent || ''");

test(`levels solved ${secondsBetweenSolves} s apart survive a SIGKILL of the browser ${moments.join(', ')} s after the last solve`, { timeout: 60 * 60 * 1000 }, async () => {
  const profile = mkdtempSync(join(tmpdir(), 'teselas-kill-'));
  let expected = { Nivel: 1, Monedas: 100 };
  try {
    for (const [round, moment] of moments.entries()) {
      const browser = await ownChromium(profile);
      const game = await openGame(browser.context, server.url);
      let s = await menu(game);
      assert.deepEqual({ Nivel: s.Nivel, Monedas: s.Monedas }, expected, `after kill ${round} (the store: ${await storedSave(game)})`);
      if (s.Nivel + solvesPerRound > lastLevel) {
        expected = { Nivel: 1, Monedas: s.Monedas };
        await storeSave(game, `[niveles]\nactual = 1\nmonedas = ${s.Monedas}\n`);
        await game.page.reload();
        s = await menu(game);
      }
      await game.page.keyboard.press('Enter'); // Play
      let solvedAt = 0;
      for (let k = 0; k < solvesPerRound; k++) {
        if (k > 0) {
          await sleep(Math.max(0, secondsBetweenSolves * 1000 - (Date.now() - solvedAt)));
          await game.page.keyboard.press('Enter'); // the next level
        }
        const answered = await solve(game);
        solvedAt = Date.now();
        expected = { Nivel: answered.Nivel, Monedas: answered.Monedas };
      }
      await sleep(Math.max(0, moment * 1000 - (Date.now() - solvedAt)));
      const reported = await game.read(
        "window.teselas.events.filter((e) => e.event === 'ini_write' && e.key === 'actual').map((e) => e.value + (e.saved ? '' : ' failed')).join(' ')",
      );
      await browser.kill();
      console.log(`kill ${round}: ${((Date.now() - solvedAt) / 1000).toFixed(1)} s after solving level ${expected.Nivel - 1}; reported before it: ${reported}`);
    }
    const browser = await ownChromium(profile);
    const game = await openGame(browser.context, server.url);
    const s = await menu(game);
    assert.deepEqual({ Nivel: s.Nivel, Monedas: s.Monedas }, expected, 'after the last kill');
    await browser.kill();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test('progress of an older build in local storage is moved over, and read from there when IndexedDB cannot be opened', async () => {
  const old = '[niveles]\nactual = 7\nmonedas = 900\n';
  const oldKey = 'teselas/niveles.ini';
  for (const opens of [true, false]) {
    const phone = await launch(chromiumPath);
    try {
      const page = phone.context.pages()[0] || (await phone.context.newPage());
      // A file of the same origin, to write local storage as an older build did before this one ran.
      await page.goto(new URL('manifest.webmanifest', server.url).href);
      await page.evaluate(([k, v]) => localStorage.setItem(k, v), [oldKey, old]);
      if (!opens) {
        await phone.context.addInitScript(() => {
          IDBFactory.prototype.open = () => {
            throw new DOMException('The storage is switched off', 'SecurityError');
          };
        });
      }
      const game = await openGame(phone.context, server.url);
      let s = await menu(game);
      assert.deepEqual([s.Nivel, s.Monedas], [7, 900]);
      if (opens) {
        const end = Date.now() + 10000;
        while ((await game.read(`localStorage.getItem('${oldKey}')`)) !== null && Date.now() < end) await sleep(50);
        assert.equal(await game.read(`localStorage.getItem('${oldKey}')`), null, 'moved out of local storage');
        assert.equal(await storedSave(game), old, 'moved into IndexedDB byte for byte');
        await game.page.reload();
        s = await menu(game);
        assert.deepEqual([s.Nivel, s.Monedas], [7, 900]);
      } else {
        // The game plays from memory and says, at its first save, that it cannot keep progress.
        await game.page.keyboard.press('Enter');
        s = await solve(game);
        assert.deepEqual([s.Nivel, s.Monedas], [8, 1000]);
        s = await game.until('the notice', (t) => drawnTexts(t).includes(notices.blocked));
        assert.equal(await game.read(`localStorage.getItem('${oldKey}')`), old, 'local storage is left as it was');
        assert.ok((await liveRegion(game)).includes(notices.blocked), 'said to a screen reader');
      }
    } finally {
      await phone.close();
    }
  }
});

// Each case makes the store fail from one moment on (window.storeFails), then lets it work again.
// Chromium's own quota cannot be made small from a test, and a full disk still takes a small write
// (its database files keep room), so the faults come from the page's side of IndexedDB.
const failures = [
  {
    name: 'a store that says it is full',
    notice: notices.noSpace,
    init: () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.storeFails) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return put.apply(this, args);
      };
    },
  },
  {
    name: 'a store whose transactions fail',
    notice: notices.other,
    init: () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        if (window.storeFails) this.transaction.abort();
        return request;
      };
    },
  },
];

for (const failure of failures) {
  test(`${failure.name}: the notice shows until a save succeeds, and what was saved stays`, async () => {
    const phone = await launch(chromiumPath);
    try {
      await phone.context.addInitScript(failure.init);
      const game = await openGame(phone.context, server.url);
      await menu(game);
      await game.page.keyboard.press('Enter');
      let s = await solve(game); // level 1, saved
      await savedLevel(game, 2);
      const saved = await storedSave(game);
      assert.match(saved, /actual = 2/);

      await game.read('window.storeFails = true');
      await game.page.keyboard.press('Enter');
      s = await solve(game); // level 2, not saved
      assert.deepEqual([s.Nivel, s.Monedas], [3, 300], 'the game goes on in memory');
      s = await game.until('the notice', (t) => drawnTexts(t).includes(failure.notice));
      assert.ok((await liveRegion(game)).includes(failure.notice), 'said to a screen reader');
      const layer = "[...document.querySelectorAll('.a11y-text')].map((e) => e.textContent)";
      assert.equal((await game.read(layer)).at(-1), failure.notice, 'found by a screen reader, after the rest');
      const events = await game.read("window.teselas.events.filter((e) => e.event === 'ini_write').slice(-2)");
      assert.deepEqual(events.map((e) => [e.key, e.value, e.saved]), [['actual', 3, false], ['monedas', 300, false]]);
      await game.page.keyboard.press('Enter');
      s = await game.screen('room1');
      assert.ok(drawnTexts(s).includes(failure.notice), 'the notice stays on the next screen');
      assert.equal(await storedSave(game), saved, 'what was saved is kept');

      await game.read('window.storeFails = false');
      s = await solve(game); // level 3, saved again
      s = await game.until('the notice gone', (t) => !drawnTexts(t).includes(failure.notice));
      assert.ok((await liveRegion(game)).includes('Progreso guardado.'));
      assert.match(await storedSave(game), /actual = 4\s+monedas = 400/);
    } finally {
      await phone.close();
    }
  });
}

test('a private window that can be told as one is told once that progress goes when it closes, not again on a reload', async () => {
  const phone = await launch(chromiumPath);
  try {
    // As in a browser that runs no service worker in its private windows.
    await phone.context.addInitScript(() => {
      delete Navigator.prototype.serviceWorker;
    });
    const game = await openGame(phone.context, server.url);
    await game.until('the notice', (t) => drawnTexts(t).includes(notices.temporary));
    assert.ok((await liveRegion(game)).includes(notices.temporary), 'said to a screen reader');
    await game.until('the notice gone', (t) => !drawnTexts(t).includes(notices.temporary), 10000);
    await game.page.reload();
    const s = await menu(game);
    await game.frames(30);
    assert.ok(!drawnTexts(await game.dump()).includes(notices.temporary), 'not told again after a reload');
    assert.equal(s.screen, 'room2');
  } finally {
    await phone.close();
  }
});

test('after a solve the page asks the browser to keep its storage', async () => {
  const phone = await launch(chromiumPath);
  try {
    const game = await openGame(phone.context, server.url);
    await menu(game);
    assert.equal(await game.read('window.teselas.savesKept'), undefined, 'not asked before a solve');
    await game.page.keyboard.press('Enter');
    await solve(game);
    const end = Date.now() + 5000;
    while ((await game.read('window.teselas.savesKept')) === undefined && Date.now() < end) await sleep(50);
    assert.equal(typeof (await game.read('window.teselas.savesKept')), 'boolean', 'navigator.storage.persist() answered');
  } finally {
    await phone.close();
  }
});
