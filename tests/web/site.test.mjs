// The site's server and finishing step, without a browser: what a request may reach, the types
// and bodies it gets, and the page the finishing step accepts.
//   node tests/web/site.test.mjs
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync, brotliDecompressSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { finishPage, serviceWorker } from '../../tools/web/finish-site.mjs';
import { encodingFor, networkAddresses, startServer } from '../../tools/web/serve.mjs';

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
  writeFileSync(join(root, 'later.js'), 'first();\n');
  utimesSync(join(root, 'later.js'), 1000000, 1000000);
  server = await startServer({ root });
  // Same size and time, other bytes: only a server that read it before listening still has 'first'.
  writeFileSync(join(root, 'later.js'), 'other();\n');
  utimesSync(join(root, 'later.js'), 1000000, 1000000);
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

// One raw request line, as a browser or a script of another page could send it.
function raw(target) {
  return new Promise((ok, fail) => {
    const socket = connect(server.port, '127.0.0.1', () => socket.write(`GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`));
    const parts = [];
    socket.on('data', (d) => parts.push(d));
    socket.on('end', () => ok(Buffer.concat(parts).toString('latin1')));
    socket.on('error', fail);
  });
}

test('a bad target gets 400 and the server stays up for the next request', async () => {
  for (const target of ['//%5B', '//[', 'http://a:99999/', '//a:-1/x', 'http://[::1/']) {
    assert.match(await raw(target), /^HTTP\/1\.1 400 /, target);
  }
  assert.equal((await get('/')).status, 200);
});

test('every file is read and compressed before the server listens', async () => {
  assert.equal((await get('/later.js')).body.toString(), 'first();\n');
});

test('a coding refused with q=0 is not sent, and each coding has its own tag', async () => {
  const cases = [
    ['br;q=0, gzip', 'gzip'],
    ['br;q=0.0, gzip;q=0', null],
    ['gzip;q=0.5, br;q=1', 'br'],
    ['BR', 'br'],
    ['identity', null],
    ['', null],
  ];
  for (const [accept, want] of cases) assert.equal(encodingFor(accept, { compressible: true }), want, accept);
  const tags = new Set();
  for (const accept of ['', 'gzip', 'br']) {
    const res = await get('/game.wasm', { 'accept-encoding': accept });
    tags.add(res.headers.etag);
    // A tag revalidates only the body it was given for.
    assert.equal((await get('/game.wasm', { 'accept-encoding': accept, 'if-none-match': res.headers.etag })).status, 304, accept);
  }
  assert.equal(tags.size, 3);
  const plain = (await get('/game.wasm')).headers.etag;
  assert.equal((await get('/game.wasm', { 'accept-encoding': 'br', 'if-none-match': plain })).status, 200);
});

// Runs the server as `make serve` does and gives its output once it has spoken.
function serveCli(args) {
  return new Promise((ok) => {
    const child = spawn(process.execPath, [new URL('../../tools/web/serve.mjs', import.meta.url).pathname, '--root', root, ...args]);
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('Ctrl+C')) child.kill('SIGTERM');
    });
    child.stderr.on('data', (d) => (err += d));
    child.on('exit', (code) => ok({ code, out, err }));
  });
}

test('a port in use is said in one line that names PORT=', async () => {
  const { code, err } = await serveCli(['--port', String(server.port)]);
  assert.equal(code, 1);
  assert.equal(err.trim().split('\n').length, 1, err);
  assert.match(err, new RegExp(`port ${server.port} .*in use.*PORT=`));
});

test("listening on every address shows this machine's own addresses", async () => {
  const interfaces = {
    lo: [{ address: '127.0.0.1', family: 'IPv4', internal: true }],
    eth0: [
      { address: '192.168.1.20', family: 'IPv4', internal: false },
      { address: 'fe80::1', family: 'IPv6', internal: false },
      { address: '2001:db8::5', family: 'IPv6', internal: false },
    ],
  };
  assert.deepEqual(networkAddresses(false, interfaces), ['192.168.1.20']);
  assert.deepEqual(networkAddresses(true, interfaces), ['192.168.1.20', '[2001:db8::5]']);
  const { out } = await serveCli(['--host', '0.0.0.0', '--port', '0']);
  assert.doesNotMatch(out, /0\.0\.0\.0/);
  assert.match(out, /http:\/\/[\d.]+:\d+\//);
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

test('the ready-made first screen goes over the canvas, once, only when the site has it', () => {
  const page = '<!doctype html><html><head><meta charset="utf-8"></head><body><main><canvas id="game" aria-hidden="true"></canvas></main></body></html>';
  const files = ['first.webp', 'index.html'];
  const save = '[niveles]\nactual = 1\n';
  const once = finishPage(page, manifest, files, save);
  assert.equal(finishPage(once, manifest, files, save), once);
  assert.match(once, /data-save="\[niveles\]&#10;actual = 1&#10;"/);
  assert.equal(once.match(/<img id="first"[^>]*>/g).length, 1);
  assert.match(once, /<\/canvas><!-- teselas-first --><script src="first.js"><\/script><img id="first" src="first.webp" alt="" aria-hidden="true"/);
  assert.match(once, /<link rel="preload" href="first.webp" as="image"/);
  // A site made without it (no desktop program at hand) loses both, even from a page that had them.
  const without = finishPage(once, manifest, ['index.html']);
  assert.doesNotMatch(without, /first\.(webp|js)/);
  assert.throws(() => finishPage('<head></head><body></body>', manifest, files, save), /no <canvas id="game">/);
});

test("the worker's version changes with any file and with the worker itself", () => {
  const a = serviceWorker(root, 'body').version;
  assert.equal(serviceWorker(root, 'body').version, a);
  assert.notEqual(serviceWorker(root, 'other body').version, a);
  writeFileSync(join(root, 'assets', 'levels.ini'), '[nivel1]\npalabra = NOE\n');
  assert.notEqual(serviceWorker(root, 'body').version, a);
});
