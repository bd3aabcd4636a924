// Headless Chromium as a phone, and the game page read and touched the way a test needs:
// page state is read through the DevTools protocol with no user gesture (Playwright's own
// evaluate would count as one and unlock audio), and taps are real touches at view pixels.
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

export const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  hasTouch: true,
  isMobile: true,
  locale: 'es-ES',
};

const viewWidth = 480;
const viewHeight = 800;

export function findChromium() {
  if (process.env.TESELAS_CHROMIUM) return process.env.TESELAS_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {
        // not in this folder
      }
    }
  }
  return null;
}

// device: the page's size and kind, a phone's by default.
export async function launch(executablePath, device = phone) {
  const profile = mkdtempSync(join(tmpdir(), 'teselas-chromium-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    // The sandbox needs an unprivileged user; as root Chromium refuses to start with it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    ...device,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context: browser, close, profile };
}

// A page of the game with a protocol session to read it by.
export async function openGame(context, url) {
  const page = context.pages()[0] && context.pages()[0].url() === 'about:blank'
    ? context.pages()[0]
    : await context.newPage();
  const cdp = await context.newCDPSession(page);
  const game = new Game(page, cdp);
  if (url) await page.goto(url);
  return game;
}

export class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  // Runs an expression in the page, as no user gesture, and returns its value.
  async read(expression) {
    const { result, exceptionDetails } = await this.cdp.send('Runtime.evaluate', {
      expression,
      returnByValue: true,
      awaitPromise: true,
      userGesture: false,
    });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  async dump() {
    return this.read('window.teselas && typeof window.teselas.dump === "function" ? window.teselas.dump() : null');
  }

  // Waits until the state satisfies the test, and returns that state.
  async until(what, test, timeout = 30000) {
    const end = Date.now() + timeout;
    let state = null;
    while (Date.now() < end) {
      state = await this.dump().catch(() => null);
      // A state worth waiting for is one to act on: its screen shown, so input counts.
      if (state && test(state) && (await this.shown())) return state;
      await new Promise((ok) => setTimeout(ok, 50));
    }
    throw new Error(`timed out waiting for ${what}; last state: ${state ? `${state.screen}, Nivel ${state.Nivel}, Monedas ${state.Monedas}` : 'none'}`);
  }

  // Whether the screen the game is on has been shown (before that, touches and keys do nothing).
  shown() {
    return this.read('!window.teselas?.inputReady || window.teselas.inputReady()').catch(() => false);
  }

  screen(name, timeout) {
    return this.until(`screen ${name}`, (s) => s.screen === name, timeout);
  }

  // Where the 480 x 800 view lies on the page, in CSS pixels: the canvas box, letterboxed within.
  async viewRect() {
    const r = await this.read(`(() => {
      const b = document.querySelector('canvas').getBoundingClientRect();
      return { x: b.left, y: b.top, width: b.width, height: b.height };
    })()`);
    const scale = Math.min(r.width / viewWidth, r.height / viewHeight);
    return {
      x: r.x + (r.width - viewWidth * scale) / 2,
      y: r.y + (r.height - viewHeight * scale) / 2,
      width: viewWidth * scale,
      height: viewHeight * scale,
      scale,
    };
  }

  // A real touch (touchstart, touchend) at a view pixel, once the screen it lands on is shown
  // (before that the game does not count it).
  async touch(x, y) {
    await this.read(`new Promise((ok) => { const end = Date.now() + 10000;
      const f = () => (window.teselas?.inputReady?.() || Date.now() > end ? ok(true) : setTimeout(f, 16)); f(); })`);
    const v = await this.viewRect();
    await this.page.touchscreen.tap(v.x + x * v.scale, v.y + y * v.scale);
  }

  // Touches the middle of the tappable box of the first visible widget of a type.
  async touchWidget(type, state) {
    const s = state || (await this.dump());
    const w = s.widgets.find((w) => w.type === type && w.visible);
    if (!w) throw new Error(`no visible ${type} on ${s.screen}`);
    await this.touch((w.left + w.right) / 2, (w.top + w.bottom) / 2);
  }

  async frames(n) {
    const frames = Math.max(2, n);
    await this.read(`new Promise((ok) => { let n = ${frames}; const f = () => (--n ? requestAnimationFrame(f) : ok(true)); requestAnimationFrame(f); })`);
  }
}

// The tile sprite of a letter: spr_A ... spr_Z, spr_N2 for Ñ.
export const tileSprite = (letter) => (letter === 'Ñ' ? 'spr_N2' : `spr_${letter}`);

// The game's save file in the page's IndexedDB (runtime/web/storage.js), written in one lasting
// transaction or read back as text (null when there is none).
const saveKey = 'teselas/niveles.ini';
export function storeSave(game, text) {
  return game.read(`new Promise((ok, fail) => {
    const r = indexedDB.open('teselas', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('files');
    r.onerror = () => fail(r.error);
    r.onsuccess = () => {
      const tx = r.result.transaction('files', 'readwrite', { durability: 'strict' });
      tx.objectStore('files').put(new TextEncoder().encode(${JSON.stringify(text)}), ${JSON.stringify(saveKey)});
      tx.oncomplete = () => { r.result.close(); ok(true); };
      tx.onabort = () => fail(tx.error);
    };
  })`);
}

export function storedSave(game) {
  return game.read(`new Promise((ok, fail) => {
    const r = indexedDB.open('teselas', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('files');
    r.onerror = () => fail(r.error);
    r.onsuccess = () => {
      const get = r.result.transaction('files').objectStore('files').get(${JSON.stringify(saveKey)});
      get.onsuccess = () => { r.result.close(); ok(get.result ? new TextDecoder().decode(get.result) : null); };
      get.onerror = () => fail(get.error);
    };
  })`);
}
