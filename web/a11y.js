// The game for screen readers. The game draws everything on a canvas, which a screen reader cannot
// read; this layer lays real elements over the canvas where the widgets are drawn (buttons for what
// takes taps, the picture with its description, the counters as text), so explore by touch finds them
// where the eye does, and Tab walks them in reading order. A button is activated as one tap at the
// centre of its widget, so the rules see a tap and nothing else. What happens is said through a
// polite live region. The game sends both through teselasAccess (runtime/web/access.js).
(() => {
  'use strict';

  const viewWidth = 480;
  const viewHeight = 800;

  let canvas = null;
  let layer = null;
  let live = null;
  let screen = { title: '', items: [] };
  const elements = new Map(); // item key -> element
  let lastSaid = '';

  function setUp() {
    if (layer) return true;
    canvas = document.getElementById('game') || document.querySelector('canvas');
    if (!canvas) return false;
    // The canvas says nothing itself; the layer speaks for it.
    canvas.setAttribute('aria-hidden', 'true');
    layer = document.createElement('div');
    layer.className = 'a11y-layer';
    // Spoken in Spanish whatever the reader's own language (the page says so too).
    layer.lang = 'es';
    // No long-press menu over the game, on the layer as on the canvas.
    layer.addEventListener('contextmenu', (e) => e.preventDefault());
    // A finger on a button moves no focus and makes no click of its own: its release is the tap.
    layer.addEventListener('touchstart', (e) => e.cancelable && e.preventDefault(), { passive: false });
    canvas.after(layer);
    live = document.createElement('div');
    live.className = 'a11y-live';
    live.lang = 'es';
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    layer.after(live);
    window.addEventListener('resize', place);
    if (window.ResizeObserver) new ResizeObserver(place).observe(canvas);
    // Once the page's message is up (the game ended, or cannot go on), only the message is there to read.
    const message = document.getElementById('message');
    if (message) {
      const follow = () => {
        layer.hidden = !message.hidden;
        if (message.hidden) return;
        const text = message.querySelector('p') || message;
        say(text.textContent.trim());
        const button = message.querySelector('button:not([hidden])');
        if (button) button.focus({ preventScroll: true });
      };
      new MutationObserver(follow).observe(message, { attributes: true, attributeFilter: ['hidden'] });
      follow();
    }
    return true;
  }

  // Where the 480 x 800 view lies on the page: letterboxed, centred in the canvas's box.
  function viewRect() {
    const r = canvas.getBoundingClientRect();
    const scale = Math.min(r.width / viewWidth, r.height / viewHeight) || 0;
    return {
      left: r.left + (r.width - viewWidth * scale) / 2,
      top: r.top + (r.height - viewHeight * scale) / 2,
      scale,
    };
  }

  function place() {
    if (!layer) return;
    const v = viewRect();
    Object.assign(layer.style, {
      left: `${v.left}px`,
      top: `${v.top}px`,
      width: `${viewWidth * v.scale}px`,
      height: `${viewHeight * v.scale}px`,
    });
  }

  // A tap released at a view pixel, through the canvas's own pointer handling.
  function tapView(x, y) {
    const v = viewRect();
    tapAt(v.left + x * v.scale, v.top + y * v.scale);
  }

  // A tap released at a point of the page, in CSS pixels.
  function tapAt(clientX, clientY) {
    const at = {
      bubbles: true,
      cancelable: true,
      composed: true,
      clientX,
      clientY,
      pointerId: 7001,
      pointerType: 'mouse',
      isPrimary: true,
      button: 0,
    };
    canvas.dispatchEvent(new PointerEvent('pointerdown', { ...at, buttons: 1 }));
    canvas.dispatchEvent(new PointerEvent('pointerup', { ...at, buttons: 0 }));
  }

  // A finger (or mouse button) let go over a button is a tap where it was let go, at once: the
  // browser fires no click for touches that overlap, and the player's taps must all land, in the
  // order they were released. The click that may follow it is not a second tap. A screen reader's
  // double tap and a key press come as a click alone, and press the button's middle.
  const released = new WeakMap(); // button -> time of its last release
  function release(event) {
    if (!event.isTrusted || (event.pointerType === 'mouse' && event.button !== 0)) return;
    released.set(event.currentTarget, performance.now());
    tapAt(event.clientX, event.clientY);
  }

  function press(event) {
    const last = released.get(event.currentTarget);
    if (last !== undefined && performance.now() - last < 1000) {
      released.delete(event.currentTarget);
      return;
    }
    const item = screen.items.find((i) => i.key === event.currentTarget.dataset.key);
    if (!item) return;
    const [left, top, width, height] = item.box;
    tapView(left + width / 2, top + height / 2);
    // A letter pressed leaves the pool: its button leaves the tree now, not a frame later, so a
    // reader's next-button key cannot land on it. The next description brings it back if it stayed.
    if (isTile(item)) leaving(event.currentTarget);
  }

  const isTile = (item) => item.role === 'button' && /^L\d+-/.test(item.key);

  // Out of the tree at once; the focus, if it was there, goes on as the layer's rules say.
  function leaving(element) {
    const focused = document.activeElement === element;
    element.hidden = true;
    // A letter that stays (a full row takes no more) changes no description: it comes back by itself.
    const key = element.dataset.key;
    setTimeout(() => {
      if (elements.get(key) === element && screen.items.some((i) => i.key === key)) element.hidden = false;
    }, 200);
    // Its news comes with the next frame: the focus waits for it.
    if (focused) moveFocus(element.dataset.key, screen, screen, true);
  }

  // Enter and Space on a focused button are its click; the game's own keys must not act on them too.
  function keepKey(event) {
    if (event.key === 'Enter' || event.key === ' ') event.stopPropagation();
  }

  function make(item) {
    let element;
    if (item.role === 'button') {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', press);
      element.addEventListener('keydown', keepKey);
      element.addEventListener('keyup', keepKey);
    } else {
      element = document.createElement('div');
      if (item.role === 'image') element.setAttribute('role', 'img');
    }
    // Text and pictures take touches too (explore by touch finds them): a finger lifted there still taps the game.
    element.addEventListener('pointerup', release);
    element.className = `a11y-item a11y-${item.role}`;
    element.dataset.key = item.key;
    element.dataset.role = item.role;
    if (item.role !== 'image') {
      const label = document.createElement('span');
      label.className = 'a11y-label';
      element.append(label);
    }
    return element;
  }

  function label(element, item) {
    if (typeof item.pressed === 'boolean') element.setAttribute('aria-pressed', String(item.pressed));
    else element.removeAttribute('aria-pressed');
    if (item.role === 'image') {
      if (element.getAttribute('aria-label') !== item.label) element.setAttribute('aria-label', item.label);
    } else if (element.firstChild.textContent !== item.label) {
      element.firstChild.textContent = item.label;
    }
    const [left, top, width, height] = item.box;
    Object.assign(element.style, {
      left: `${(left / viewWidth) * 100}%`,
      top: `${(top / viewHeight) * 100}%`,
      width: `${(width / viewWidth) * 100}%`,
      height: `${(height / viewHeight) * 100}%`,
    });
  }

  function describe(next) {
    if (!setUp()) return;
    const before = screen;
    screen = next;
    if (document.title !== next.title) document.title = next.title;
    place();

    const focused =
      layer.contains(document.activeElement) && document.activeElement !== layer
        ? document.activeElement.dataset.key
        : pendingFocus && pendingFocus.from;
    const keep = new Set(next.items.map((i) => i.key));
    for (const [key, element] of elements) {
      if (!keep.has(key)) {
        element.remove();
        elements.delete(key);
      }
    }
    next.items.forEach((item, index) => {
      let element = elements.get(item.key);
      if (element && element.dataset.role !== item.role) {
        element.remove();
        element = null;
      }
      if (!element) {
        element = make(item);
        elements.set(item.key, element);
      }
      label(element, item);
      if (element.hidden) element.hidden = false;
      // Reading order is document order; move only what is out of place, so focus stays put.
      if (layer.children[index] !== element) layer.insertBefore(element, layer.children[index] || null);
    });

    // The focused button went (a tile placed, a new screen): the focus goes on to the sensible next one.
    if (focused && !keep.has(focused)) moveFocus(focused, before, next);
  }

  // Where the focus goes when its button goes: on a new screen, its first letter (a level) or its
  // main button; within a screen, the next letter of the pool, else the button now in its place.
  // With news to say it waits until the news has been said, so the news comes first.
  let pendingFocus = null; // { from, key, timer }
  function moveFocus(from, before, next, waitForFrame = false) {
    const buttons = next.items.map((item, index) => ({ item, index })).filter((b) => b.item.role === 'button');
    const newScreen = !before.items.some((i) => next.items.some((n) => n.key === i.key && i.role === 'button'));
    let target;
    if (newScreen) {
      target = buttons.find((b) => isTile(b.item)) || buttons[buttons.length - 1];
    } else {
      const was = before.items.findIndex((i) => i.key === from);
      const laterTile = buttons.find((b) => isTile(b.item) && b.index >= was && b.item.key !== from);
      const anyTile = [...buttons].reverse().find((b) => isTile(b.item) && b.item.key !== from);
      const inPlace = buttons.find((b) => b.index >= was && b.item.key !== from) || buttons[buttons.length - 1];
      target = isTile(before.items[was] || {}) ? laterTile || anyTile || inPlace : inPlace;
    }
    if (pendingFocus) clearTimeout(pendingFocus.timer);
    pendingFocus = null;
    if (!target) return;
    const pending = (pendingFocus = { from, key: target.item.key, timer: 0 });
    // The frame's news, if any, is sent right after its screen: wait for it within this task, or
    // for the frame a press leads to.
    if (waitForFrame) pending.timer = setTimeout(focusNow, 250);
    else
      Promise.resolve().then(() => {
        if (pendingFocus === pending && !pending.timer) focusNow();
      });
  }

  function focusNow() {
    const pending = pendingFocus;
    pendingFocus = null;
    if (!pending) return;
    clearTimeout(pending.timer);
    const active = document.activeElement;
    // The player may have moved on meanwhile: the focus is theirs then.
    if (layer.contains(active) && active.isConnected && !active.hidden && active.dataset.key !== pending.from) return;
    // A letter that stayed (a full row takes no more) keeps the focus.
    const stayed = screen.items.some((i) => i.key === pending.from) && elements.get(pending.from);
    const element = stayed || elements.get(pending.key);
    if (element) element.hidden = false;
    if (element) element.focus({ preventScroll: true });
  }

  function say(text) {
    if (!setUp() || !text) return;
    // The same words twice are still news: make the text differ so the region speaks again.
    const said = text === lastSaid ? `${text}\u00a0` : text;
    live.textContent = said;
    lastSaid = said;
    // A focus moved now would be read over the news: it moves once the news has had its time.
    if (pendingFocus) {
      clearTimeout(pendingFocus.timer);
      pendingFocus.timer = setTimeout(focusNow, speakingTime(text));
    }
  }

  // About how long a reader takes to say the text at its usual rate (some 18 characters a second).
  const speakingTime = (text) => 250 + 55 * text.length;

  const access = { screen: describe, say };
  // What the game sent before this script ran.
  const early = window.teselasAccess && window.teselasAccess.queue;
  window.teselasAccess = access;
  if (early) for (const [kind, value] of early) access[kind](value);
})();
