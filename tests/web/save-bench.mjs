// How long one save takes in headless Chromium, from its start until the browser says it is on
// disk, for the ways a page can keep a small file: IndexedDB with durability "strict" (what the game
// uses) and "relaxed", the origin-private file system through a writable stream on the page, and
// through a worker's access handle with flush(). Medians and 90th percentiles of ROUNDS saves of a
// file like niveles.ini, each after the last is over.
//   node tests/web/save-bench.mjs   (make bench-saves)
import { createServer } from 'node:http';
import { findChromium, launch, openGame } from './browser.mjs';

const rounds = Number(process.env.ROUNDS || 60);

// A page of its own origin, so nothing of the game's storage or policy is in the way.
const worker = `
let handle;
onmessage = async (e) => {
  if (!handle) {
    const root = await navigator.storage.getDirectory();
    const file = await root.getFileHandle('worker.ini', { create: true });
    handle = await file.createSyncAccessHandle();
  }
  const bytes = new TextEncoder().encode(e.data);
  handle.truncate(0);
  handle.write(bytes, { at: 0 });
  handle.flush();
  postMessage('done');
};`;
const server = createServer((req, res) => {
  if (req.url === '/worker.js') {
    res.writeHead(200, { 'Content-Type': 'text/javascript' });
    res.end(worker);
    return;
  }
  res.writeHead(200, { 'Content-Type': 'text/html' });
  res.end('<!DOCTYPE html><title>saves</title>');
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

const phone = await launch(findChromium());
try {
  const game = await openGame(phone.context, url);
  const figures = await game.read(`(async () => {
    const rounds = ${rounds};
    const text = (n) => '[niveles]\\nactual = ' + n + '\\nmonedas = ' + 100 * n + '\\n';
    const db = await new Promise((ok, fail) => {
      const r = indexedDB.open('bench', 1);
      r.onupgradeneeded = () => r.result.createObjectStore('files');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    const idb = (durability) => (n) => new Promise((ok, fail) => {
      const tx = db.transaction('files', 'readwrite', { durability });
      tx.objectStore('files').put(new TextEncoder().encode(text(n)), 'niveles.ini');
      tx.oncomplete = ok;
      tx.onabort = () => fail(tx.error);
    });
    const root = await navigator.storage.getDirectory();
    const file = await root.getFileHandle('page.ini', { create: true });
    const stream = async (n) => {
      const w = await file.createWritable();
      await w.write(text(n));
      await w.close();
    };
    const w = new Worker('worker.js');
    const handle = (n) => new Promise((ok) => {
      w.onmessage = ok;
      w.postMessage(text(n));
    });
    const ways = {
      'IndexedDB, durability "strict"': idb('strict'),
      'IndexedDB, durability "relaxed"': idb('relaxed'),
      'origin-private file, writable stream (page)': stream,
      'origin-private file, access handle + flush() (worker)': handle,
    };
    const out = {};
    for (const [name, save] of Object.entries(ways)) {
      await save(0);
      const times = [];
      for (let n = 1; n <= rounds; n++) {
        const start = performance.now();
        await save(n);
        times.push(performance.now() - start);
      }
      times.sort((a, b) => a - b);
      out[name] = [times[Math.floor(rounds / 2)], times[Math.floor(rounds * 0.9)]];
    }
    return out;
  })()`);
  console.log(`one save of niveles.ini, start to on disk (${rounds} saves each): median / 90th percentile`);
  for (const [name, [median, p90]] of Object.entries(figures)) {
    console.log(`  ${name.padEnd(56)} ${median.toFixed(2)} / ${p90.toFixed(2)} ms`);
  }
} finally {
  await phone.close();
  server.close();
}
