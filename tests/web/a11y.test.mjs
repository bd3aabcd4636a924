// The browser build played through its accessibility tree, as a screen reader sees it: named buttons on
// every screen, a level solved by pressing buttons found by name alone, the live region, Tab and Enter,
// less motion, and an axe-core scan of each screen.
//   node tests/web/a11y.test.mjs   (ctest runs it; exits 77, "skipped", when there is no site)
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startServer } from '../../tools/web/serve.mjs';
import { browserOrSkip, repo, site } from './needs.mjs';

const axeFile = join(repo, 'tests', 'web', 'node_modules', 'axe-core', 'axe.min.js');
const { chromiumPath, launch, openGame, storeSave } = await browserOrSkip([
  [existsSync(join(site, 'a11y.js')), `no a11y.js in ${site} (make web)`],
  [existsSync(axeFile), 'no axe-core (tools/install-deps.sh web)'],
]);

// An INI file's sections as objects of their keys.
function iniSections(file) {
  const sections = new Map();
  let current = null;
  for (const line of readFileSync(join(repo, 'assets', file), 'utf8').split('\n')) {
    const header = line.match(/^\[(.+)\]\s*$/);
    if (header) sections.set(header[1], (current = {}));
    else if (current && /^[^#;].*=/.test(line)) current[line.slice(0, line.indexOf('=')).trim()] = line.slice(line.indexOf('=') + 1).trim();
  }
  return sections;
}
// The levels as a player who knows them would play them: what is said and pressed comes from here.
const levelTable = iniSections('levels.ini');
const level = (n) => levelTable.get(String(n));
const answers = new Map([...levelTable].filter(([, l]) => l.answer).map(([n, l]) => [Number(n), l.answer]));
const firstEndMarker = Math.min(...[...levelTable].filter(([n, l]) => /^\d+$/.test(n) && l.end === 'yes').map(([n]) => Number(n)));
// The count words of the texts table, for "Cinco letras."
const spoken = iniSections('texts.ini').get('spoken');
const inWords = (n) => spoken[String(n)] ?? String(n);
const capitalised = (text) => text[0].toUpperCase() + text.slice(1);

let server;
let phone;
let game;
const problems = [];
const scanned = new Map(); // screen -> serious or critical axe violations

before(async () => {
  server = await startServer({ root: site });
  phone = await launch(chromiumPath);
  phone.context.on('console', (m) => m.type() === 'error' && problems.push(`console: ${m.text()}`));
  phone.context.on('weberror', (e) => problems.push(`page error: ${e.error().message}`));
  game = await openGame(phone.context, server.url);
  await game.screen('room2');
});

after(async () => {
  await phone?.close();
  await server?.close();
});

// What a screen reader finds: every node of the accessibility tree that is not ignored.
async function tree() {
  const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored);
}

const nameOf = (n) => n.name?.value ?? '';

async function buttons() {
  return (await tree()).filter((n) => n.role?.value === 'button').map(nameOf);
}

// Waits until the accessibility tree passes the test; returns its nodes.
async function untilTree(what, ok, timeout = 30000) {
  const end = Date.now() + timeout;
  let nodes = [];
  while (Date.now() < end) {
    nodes = await tree();
    if (ok(nodes)) return nodes;
    await new Promise((r) => setTimeout(r, 40));
  }
  const names = nodes.filter((n) => n.role?.value === 'button').map(nameOf);
  throw new Error(`timed out waiting for ${what}; buttons: ${names.join(' | ')}`);
}

const hasButton = (name) => (nodes) => nodes.some((n) => n.role?.value === 'button' && nameOf(n) === name);

// Presses the first button of that name the way a screen reader does: the element's own click, no
// pointer, found through the accessibility tree alone.
async function press(name) {
  const nodes = await untilTree(`a button "${name}"`, hasButton(name));
  const node = nodes.find((n) => n.role?.value === 'button' && nameOf(n) === name);
  const { object } = await game.cdp.send('DOM.resolveNode', { backendNodeId: node.backendDOMNodeId });
  await game.cdp.send('Runtime.callFunctionOn', {
    objectId: object.objectId,
    functionDeclaration: 'function () { this.click(); }',
  });
}

const liveText = () => game.read('document.querySelector("[aria-live=polite]").textContent.trim()');

async function untilSaid(text) {
  const end = Date.now() + 30000;
  let said = '';
  while (Date.now() < end) {
    said = await liveText();
    if (said === text) return;
    await new Promise((r) => setTimeout(r, 40));
  }
  assert.equal(said, text, 'the live region');
}

async function scan(screen) {
  if (!(await game.read('typeof axe === "object"'))) await game.read(`${readFileSync(axeFile, 'utf8')};true`);
  const violations = await game.read(
    'axe.run(document, { resultTypes: ["violations"] }).then((r) => r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help })))',
  );
  scanned.set(
    screen,
    violations.filter((v) => v.impact === 'serious' || v.impact === 'critical'),
  );
}

// Spells the level's answer by pressing "Letra X" buttons; each letter lands in the next slot.
async function spell(word, pressLetter = press) {
  for (let i = 0; i < word.length; i++) {
    const letter = word[i];
    await pressLetter(`Letra ${letter}`);
    if (i < word.length - 1) await untilTree(`${letter} in slot ${i + 1}`, hasButton(`Casilla ${i + 1}, ${letter}`));
  }
}

test('the page is Spanish, its title names the screen, and the menu offers Jugar', async () => {
  const nodes = await untilTree('the menu', hasButton('Jugar'));
  assert.equal(await game.read('document.documentElement.lang'), 'es');
  assert.equal(await game.read('document.title'), 'Teselas: menú');
  assert.deepEqual(await buttons(), ['Jugar', 'Sonido']);
  assert.ok(nodes.some((n) => nameOf(n) === 'Nivel 1'), 'the level is there to read');
  assert.equal(await game.read('document.querySelector("canvas").getAttribute("aria-hidden")'), 'true');
  // The first screen is said once, by the live region: the page holds nothing of it while it loads.
  await untilSaid('Teselas. Nivel 1. 100 monedas.');
  // The layer speaks Spanish whatever the reader's own language.
  assert.deepEqual(
    await game.read('[...document.querySelectorAll(".a11y-layer, .a11y-live")].map((e) => e.closest("[lang]").lang)'),
    ['es', 'es'],
  );
  await scan('menu');
});

test('a level is solved with buttons found by their names alone, and the live region says so', async () => {
  await press('Jugar');
  const nodes = await untilTree('the game screen', hasButton('Pista'));
  const first = answers.get(1);
  // The level opens with its picture's description.
  await untilSaid(`Nivel 1. ${capitalised(inWords(first.length))} letras. ${level(1).descripcion}.`);
  assert.equal(await game.read('document.title'), 'Teselas: nivel 1');
  const names = nodes.filter((n) => n.role?.value === 'button').map(nameOf);
  const emptyRow = [...first].map((_, i) => `Casilla ${i + 1}, vacía`);
  assert.deepEqual(names.slice(0, 1 + first.length), ['Pista', ...emptyRow]);
  assert.equal(names.filter((n) => n.startsWith('Letra ')).length, 12);
  assert.ok(
    nodes.some((n) => n.role?.value === 'image' && nameOf(n) === level(1).descripcion),
    'the picture carries its description',
  );
  await scan('game');

  await press(`Letra ${first[0]}`);
  await untilSaid(`Letra ${first[0]} en la casilla 1.`);
  await press(`Casilla 1, ${first[0]}`);
  await untilSaid(`Letra ${first[0]} devuelta.`);
  // A full row that is not the word: letters of the pool the answer does not hold, one more left over.
  const others = level(1).letters.split(' ').filter((l) => !first.includes(l));
  assert.ok(others.length > first.length, 'level 1 has letters enough beside its answer');
  const wrong = others.slice(0, first.length);
  // A pressed letter's button is out of the tree at once, before the frame that places it.
  await press(`Letra ${wrong[0]}`);
  assert.ok(!hasButton(`Letra ${wrong[0]}`)(await tree()) || others.indexOf(wrong[0]) !== others.lastIndexOf(wrong[0]),
    'the pressed letter is gone from the tree');
  await untilTree(`${wrong[0]} in slot 1`, hasButton(`Casilla 1, ${wrong[0]}`));
  for (let i = 1; i < wrong.length; i++) {
    await press(`Letra ${wrong[i]}`);
    await untilTree(`${wrong[i]} in slot ${i + 1}`, hasButton(`Casilla ${i + 1}, ${wrong[i]}`));
  }
  await untilSaid(`Letra ${wrong.at(-1)} en la casilla ${wrong.length}. Fila llena. No es la palabra correcta.`);
  // A letter pressed on a full row stays in the pool, and so in the tree.
  const spare = others[first.length];
  await press(`Letra ${spare}`);
  await new Promise((r) => setTimeout(r, 400));
  assert.ok(hasButton(`Letra ${spare}`)(await tree()), 'a letter the full row did not take is still there');
  for (const [i, letter] of wrong.entries()) await press(`Casilla ${i + 1}, ${letter}`);
  await untilTree('the row empty again', hasButton(`Casilla ${first.length}, vacía`));
  await spell(first);
  await untilTree('the answer screen', hasButton('Siguiente nivel'));
  await untilSaid(`¡Correcto! ${first}. Cien monedas más.`);
  assert.deepEqual(await buttons(), [...[...first].map((c, i) => `Casilla ${i + 1}, ${c}`), 'Siguiente nivel']);
  const s = await game.dump();
  assert.equal(s.Nivel, 2);
  assert.equal(s.Monedas, 200);
  await scan('answer');
});

test('the hint card is read when it opens, and its close button takes its place', async () => {
  await press('Siguiente nivel');
  await untilTree('level 2', hasButton('Pista'));
  await press('Pista');
  const nodes = await untilTree('the close button', hasButton('Cerrar pista'));
  assert.ok(!hasButton('Pista')(nodes), 'the hint button is away while the popup is open');
  // The card is read as the image shows it, its book as the level table writes it.
  const card = nodes.find((n) => n.role?.value === 'image' && nameOf(n).startsWith('Pista: '));
  assert.ok(card, 'the open card is an image with its words');
  const book = level(2).pista.slice(0, level(2).pista.lastIndexOf(' '));
  assert.ok(book in levelTable.get('books'), `${book} is one of the books`);
  assert.ok(nameOf(card).startsWith(`Pista: ${book}, `), nameOf(card));
  await untilSaid(`${nameOf(card)}.`);
  await scan('hint');
  await press('Cerrar pista');
  await untilSaid('Pista cerrada.');
  await untilTree('the hint button back', hasButton('Pista'));
});

// The widget type a button's name stands for.
function widgetOf(name) {
  if (name.startsWith('Letra ')) return /^L\d+$/;
  const slot = name.match(/^Casilla (\d),/);
  if (slot) return new RegExp(`^Contenedor${slot[1]}$`);
  return { Pista: /^Biblia$/, 'Cerrar pista': /^CerrarAyuda$/ }[name] || /^Jugar$/;
}

test('each button lies over its widget, where hit testing (and so explore by touch) finds it', async () => {
  const v = await game.viewRect();
  const placed = await game.read(`[...document.querySelectorAll('button[data-key]')].map((b) => {
    const r = b.getBoundingClientRect();
    return { name: b.textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  })`);
  const s = await game.dump();
  assert.ok(placed.length > 12, `${placed.length} buttons`);
  for (const b of placed) {
    const box = ['left', 'top', 'right', 'bottom'].map((k) => (b[k] - (k === 'left' || k === 'right' ? v.x : v.y)) / v.scale);
    const under = s.widgets.find(
      (w) => w.visible && w.active && [w.left, w.top, w.right, w.bottom].every((e, i) => Math.abs(e - box[i]) < 1),
    );
    assert.ok(under, `a widget under "${b.name}" at ${box.map((n) => n.toFixed(1))}`);
    assert.match(under.type, widgetOf(b.name), b.name);
    // The element a hit test finds at the button's middle is the button itself.
    const { backendNodeId } = await game.cdp.send('DOM.getNodeForLocation', {
      x: Math.round((b.left + b.right) / 2),
      y: Math.round((b.top + b.bottom) / 2),
    });
    const { node } = await game.cdp.send('DOM.describeNode', { backendNodeId, depth: 1 });
    assert.equal(node.nodeName, 'BUTTON', `hit test at "${b.name}"`);
  }
  // A touch on a button presses it, and so taps the widget under it.
  const touch = async (name) => {
    const r = await game.page.getByRole('button', { name, exact: true }).first().boundingBox();
    await game.page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  };
  await spell(answers.get(2), touch);
  await untilTree('the answer screen', hasButton('Siguiente nivel'));
  assert.equal((await game.dump()).Nivel, 3);
});

test('Tab walks the buttons in reading order with a visible ring, and Enter presses once', async () => {
  await press('Siguiente nivel');
  await untilTree('level 3', hasButton('Pista'));
  // Start from the top of the page, as on arriving.
  await game.read(`(() => {
    document.body.tabIndex = -1;
    document.body.focus();
    document.body.removeAttribute('tabindex');
    return true;
  })()`);
  const order = [];
  for (let i = 0; i < 3; i++) {
    await game.page.keyboard.press('Tab');
    order.push(await game.read('document.activeElement.textContent'));
  }
  assert.deepEqual(order, ['Pista', 'Casilla 1, vacía', 'Casilla 2, vacía']);
  const ring = await game.read(
    '(() => { const s = getComputedStyle(document.activeElement); return { style: s.outlineStyle, width: parseFloat(s.outlineWidth) }; })()',
  );
  assert.notEqual(ring.style, 'none');
  assert.ok(ring.width >= 3, `an outline of ${ring.width}px`);

  // Focus on a tile and Enter: its letter goes in, once. The letters are level 3's first three.
  // Then a key held down: a letter left on two tiles or more, so that a repeat would place it twice.
  const [one, two] = answers.get(3);
  const left = level(3).letters.split(' ');
  for (const placed of [one, two]) left.splice(left.indexOf(placed), 1);
  const three = left.find((l) => left.indexOf(l) !== left.lastIndexOf(l));
  assert.ok(three && answers.get(3).length > 3, 'level 3 has a letter on two tiles and a slot left after three letters');
  const focus = (name) =>
    game.read(`[...document.querySelectorAll("button")].find((b) => b.textContent === ${JSON.stringify(name)}).focus(), true`);
  const before = await buttons();
  await focus(`Letra ${one}`);
  await game.page.keyboard.press('Enter');
  let nodes = await untilTree(`${one} placed`, hasButton(`Casilla 1, ${one}`));
  assert.ok(hasButton('Casilla 2, vacía')(nodes), 'one press, one letter');
  // The pressed tile left the pool: once its news is said, the focus is on the tile after it.
  await untilFocus(before[before.indexOf(`Letra ${one}`) + 1]);
  // Space on a focused tile is its press too, and the game's own Space does not act on top of it.
  await focus(`Letra ${two}`);
  await game.page.keyboard.press(' ');
  nodes = await untilTree(`${two} placed`, hasButton(`Casilla 2, ${two}`));
  assert.ok(hasButton('Casilla 3, vacía')(nodes), 'one press, one letter');
  // Typed letters still play with the focus in the layer; a key held down places its letter once.
  const key = three.toLowerCase();
  await game.page.keyboard.down(key);
  await game.page.keyboard.down(key);
  await game.page.keyboard.down(key);
  await game.page.keyboard.up(key);
  await untilTree(`${three} typed`, hasButton(`Casilla 3, ${three}`));
  await game.frames(10);
  assert.ok(hasButton('Casilla 4, vacía')(await tree()), 'a held key repeats nothing');

  // Escape is still the Back key.
  await game.page.keyboard.press('Escape');
  await untilTree('the menu', hasButton('Jugar'));
  await untilSaid('Teselas. Nivel 3. 300 monedas.');
});

// Waits until the focus is on the button of that name.
async function untilFocus(name, timeout = 15000) {
  const end = Date.now() + timeout;
  let focused = '';
  while (Date.now() < end) {
    focused = await game.read('document.activeElement.tagName === "BUTTON" ? document.activeElement.textContent : ""');
    if (focused === name) return;
    await new Promise((r) => setTimeout(r, 40));
  }
  assert.equal(focused, name, 'the focus');
}

// Where the focus was in the frame the live region came to say the text: a button's name, or "".
async function focusWhenSaid(text) {
  return game.read(`new Promise((ok) => {
    const f = () => {
      const said = document.querySelector('[aria-live=polite]').textContent.trim();
      if (said === ${JSON.stringify(text)}) ok(document.activeElement.tagName === 'BUTTON' ? document.activeElement.textContent : '');
      else requestAnimationFrame(f);
    };
    f();
  })`);
}

test('with the keyboard the focus moves on where its button went, after the news is said', async () => {
  await untilTree('the menu', hasButton('Jugar'));
  const word = answers.get(3);
  const tiles = level(3).letters.split(' ');
  await game.read('[...document.querySelectorAll("button")].find((b) => b.textContent === "Jugar").focus(), true');
  await game.page.keyboard.press('Enter');
  // The level's news first, then the focus on its first letter.
  const opening = `Nivel 3. ${capitalised(inWords(word.length))} letras. ${level(3).descripcion}.`;
  assert.equal(await focusWhenSaid(opening), '', 'no button read over the news');
  await untilFocus(`Letra ${tiles[0]}`);
  // Enter on it: out of the tree at once, its news, then the next letter.
  await game.page.keyboard.press('Enter');
  assert.ok(tiles.indexOf(tiles[0]) !== tiles.lastIndexOf(tiles[0]) || !hasButton(`Letra ${tiles[0]}`)(await tree()),
    'the pressed letter left the tree');
  await untilSaid(`Letra ${tiles[0]} en la casilla 1.`);
  await untilFocus(`Letra ${tiles[1]}`);
  await press(`Casilla 1, ${tiles[0]}`);
  await untilSaid(`Letra ${tiles[0]} devuelta.`);
  // Typed letters spell the word; the right answer is said before the focus reaches its button.
  await game.read(`[...document.querySelectorAll("button")].find((b) => b.textContent === "Letra ${word[0]}").focus(), true`);
  for (const key of word.slice(0, -1).toLowerCase()) await game.page.keyboard.press(key);
  const saying = focusWhenSaid(`¡Correcto! ${word}. ${capitalised(inWords(100))} monedas más.`);
  await game.page.keyboard.press(word.at(-1).toLowerCase());
  assert.equal(await saying, '', 'no button read before ¡Correcto!');
  await untilFocus('Siguiente nivel');
  await game.page.keyboard.press('Escape');
  await untilTree('the menu', hasButton('Jugar'));
});

test('less motion: the hint popup is drawn open at once while its steps run as always', async () => {
  await game.page.emulateMedia({ reducedMotion: 'reduce' });
  try {
    await press('Jugar');
    await untilTree('level 3', hasButton('Pista'));
    // Every frame of the opening, sampled in the page: the popup's own scale, and how it was drawn.
    const sampling = game.read(`new Promise((ok) => {
      const out = [];
      let n = 50;
      const f = () => {
        const s = window.teselas.dump();
        const p = s && s.widgets.find((w) => w.type === 'Ayuda');
        if (p) {
          const d = s.drawn.find((d) => d.sprite === p.sprite);
          out.push({ scale: p.scale, drawn: d ? d.xscale : null, alpha: d ? d.alpha : null });
        }
        if (--n) requestAnimationFrame(f);
        else ok(out);
      };
      requestAnimationFrame(f);
    })`);
    await press('Pista');
    const samples = await sampling;
    const growing = samples.filter((x) => x.scale < 1);
    assert.ok(growing.length > 0, `the popup was seen growing (${samples.length} frames with a popup)`);
    for (const x of samples) assert.deepEqual([x.drawn, x.alpha], [1, 1], `drawn at scale ${x.scale}`);
    await untilTree('the close button', hasButton('Cerrar pista'));
    await press('Cerrar pista');
    await untilSaid('Pista cerrada.');
  } finally {
    await game.page.emulateMedia({ reducedMotion: null });
  }
});

test('the completion screen offers more games', async () => {
  await storeSave(game, `[niveles]\nactual = ${firstEndMarker}\nmonedas = 2100\n`);
  await game.page.reload();
  await untilTree('the menu', hasButton('Jugar'));
  await press('Jugar');
  await untilTree('the completion screen', hasButton('Más juegos'));
  await untilSaid('¡Muy bien! Has completado todos los niveles. Pronto más niveles.');
  assert.deepEqual(await buttons(), ['Más juegos']);
  assert.equal(await game.read('document.title'), 'Teselas: niveles completados');
  await scan('completion');
});

test('the sound switch is read with its state, and pressing it says and shows the new one', async () => {
  await game.page.goto(game.page.url());
  await untilTree('the menu', hasButton('Jugar'));
  const state = async () => {
    const node = (await tree()).find((n) => n.role?.value === 'button' && nameOf(n) === 'Sonido');
    return node?.properties?.find((p) => p.name === 'pressed')?.value?.value;
  };
  assert.equal(await state(), 'true');
  await press('Sonido');
  await untilSaid('Sonido desactivado.');
  assert.equal(await state(), 'false');
  assert.equal(await game.read('window.teselas.soundOn'), false);
  await press('Sonido');
  await untilSaid('Sonido activado.');
  assert.equal(await state(), 'true');
});

test('when the game ends with no page to go back to, the page says so and only its message is left to press', async () => {
  await press('Jugar');
  await untilTree('the completion screen', hasButton('Más juegos'));
  // A tab that opened on the game: Back past its own entries leads nowhere.
  await game.cdp.send('Page.resetNavigationHistory');
  await game.page.keyboard.press('Escape'); // Back on the completion screen ends the game
  await untilTree('the message', hasButton('Volver a empezar'));
  await untilSaid('El juego ha terminado.');
  assert.deepEqual(await buttons(), ['Volver a empezar']);
  assert.equal(await game.read('document.activeElement.textContent'), 'Volver a empezar');
  await scan('ended');
});

test('axe-core finds no serious or critical violation on any screen', () => {
  assert.deepEqual([...scanned.keys()].sort(), ['answer', 'completion', 'ended', 'game', 'hint', 'menu']);
  for (const [screen, violations] of scanned) assert.deepEqual(violations, [], screen);
  assert.deepEqual(problems, []);
});
