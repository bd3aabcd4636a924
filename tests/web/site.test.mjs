// The site's server and finishing step, without a browser: what a request may reach, the types
// and bodies it gets, and the page the finishing step accepts.
//   node tests/web/site.test.mjs
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync, brotliDecompressSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { finishPage, serviceWorker } from '../../tools/web/finish-site.mjs';
import { startServer } from '../../tools/web/serve.mjs';

const manifest = { theme_color: '#1f5660' };
let root;
let outside;
let server;

function get(path, headers = {}) {
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port: server.port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', fail);
    req.end();
  });
}

before(async () => {
  const top = mkdtempSync(join(tmpdir(), 'teselas-serve-'));
  root = join(top, 'site');
  outside = join(top, 'secret.txt');
  mkdirSync(join(root, 'assets'), { recursive: true });
  writeFileSync(outside, 'not for the web\n');
  writeFileSync(join(root, 'index.html'), '<!doctype html><head><style>b{}</style></head><body></body>\n');
  writeFileSync(join(root, 'game.wasm'), Buffer.alloc(4096, 7));
  writeFileSync(join(root, 'assets', 'levels.ini'), '[nivel1]\npalabra = DAVID\n'.repeat(50));
  symlinkSync(outside, join(root, 'assets', 'link.txt'));
  server = await startServer({ root });
});

after(async () => {
  await server.close();
  rmSync(join(root, '..'), { recursive: true, force: true });
});

test('requests reach only files inside the site folder', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/assets/..%2f..%2fsecret.txt', '/assets/link.txt', '/a%00b', '/%E0%A4%A', '/assets/', '/nothing.js']) {
    const res = await get(path);
    assert.equal(res.status, 404, path);
    assert.ok(!res.body.toString().includes('not for the web'), path);
  }
  assert.equal((await get('/assets/levels.ini')).status, 200);
  assert.equal((await get('/')).headers['content-type'], 'text/html; charset=utf-8');
});

test('bodies come compressed when asked, with their type, and revalidate by tag', async () => {
  const raw = await get('/game.wasm');
  assert.equal(raw.headers['content-type'], 'application/wasm');
  assert.equal(raw.headers['content-encoding'], undefined);
  const br = await get('/game.wasm', { 'accept-encoding': 'gzip, br' });
  assert.equal(br.headers['content-encoding'], 'br');
  assert.deepEqual(brotliDecompressSync(br.body), raw.body);
  const gz = await get('/assets/levels.ini', { 'accept-encoding': 'gzip' });
  assert.equal(gz.headers['content-encoding'], 'gzip');
  assert.match(gunzipSync(gz.body).toString(), /palabra = DAVID/);
  const again = await get('/game.wasm', { 'if-none-match': raw.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
});

test("the page's policy header allows its own inline style by hash and no one to frame it", async () => {
  const policy = (await get('/')).headers['content-security-policy'];
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
  assert.match(policy, /style-src 'self' 'sha256-[A-Za-z0-9+/=]+'/);
  assert.match(policy, /frame-ancestors 'none'/);
  assert.doesNotMatch(policy, /unsafe-inline|\*/);
});

test('the finishing step refuses inline code and adds its head once', () => {
  for (const html of [
    '<head></head><script>alert(1)</script>',
    '<head></head><script src="a.js">alert(1)</script>',
    '<head></head><body onload="go()">',
    '<head></head><div style="color:red">',
    '<head><meta http-equiv="Content-Security-Policy" content="default-src *"></head>',
  ]) {
    assert.throws(() => finishPage(html, manifest), /index.html has/, html);
  }
  const page = '<!doctype html><html><head><meta charset="utf-8"><meta name="theme-color" content="#000"><title>T</title></head><body><script src="game.js"></script></body></html>';
  const once = finishPage(page, manifest);
  assert.equal(finishPage(once, manifest), once);
  assert.deepEqual([...once.matchAll(/name="theme-color" content="([^"]*)"/g)].map((m) => m[1]), ['#1f5660']);
  assert.ok(once.indexOf('Content-Security-Policy') < once.indexOf('<title>'), 'the policy comes before the rest of the head');
  assert.ok(once.indexOf('<meta charset') < once.indexOf('Content-Security-Policy'), 'the character set stays first');
});

test("the worker's version changes with any file and with the worker itself", () => {
  const a = serviceWorker(root, 'body').version;
  assert.equal(serviceWorker(root, 'body').version, a);
  assert.notEqual(serviceWorker(root, 'other body').version, a);
  writeFileSync(join(root, 'assets', 'levels.ini'), '[nivel1]\npalabra = NOE\n');
  assert.notEqual(serviceWorker(root, 'body').version, a);
});
