// A small static server for the site folder: the page's security policy as a header, the right
// types (WebAssembly must be application/wasm), revalidation by ETag, and gzip or brotli bodies.
//   node tools/web/serve.mjs [--root DIR] [--host HOST] [--port PORT]
// Used by `make serve` and, in process, by the browser tests and the benchmark.
import { createHash } from 'node:crypto';
import { readdir, readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { networkInterfaces } from 'node:os';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';
import { compressible, headerPolicy, inlineStyleSources, mimeTypes } from './site.mjs';

// Picks the body for the client: brotli, then gzip, else the file itself. A coding offered with
// q=0 is one the client refuses.
export function encodingFor(accept, entry) {
  if (!entry.compressible) return null;
  const wanted = new Set();
  for (const part of (accept || '').split(',')) {
    const [name, ...params] = part.split(';').map((s) => s.trim().toLowerCase());
    const q = params.find((p) => p.startsWith('q='));
    if (name && !(q && !(Number(q.slice(2)) > 0))) wanted.add(name);
  }
  if (wanted.has('br')) return 'br';
  if (wanted.has('gzip')) return 'gzip';
  return null;
}

// One tag per body: a cache keeps the brotli and the plain copy apart.
const suffix = { br: '-br', gzip: '-gz' };
function tagged(etag, encoding) {
  return encoding ? `${etag.slice(0, -1)}${suffix[encoding]}"` : etag;
}

function matches(ifNoneMatch, etag) {
  if (!ifNoneMatch) return false;
  return ifNoneMatch.split(',').some((t) => {
    const tag = t.trim().replace(/^W\//, '');
    return tag === '*' || tag === etag;
  });
}

export async function startServer({ root, host = '127.0.0.1', port = 0, compress = true }) {
  const base = await realpath(resolve(root));
  const files = new Map(); // path -> { mtime, size, raw, br, gzip, etag, type, compressible }
  const stats = { requests: 0, bodyBytes: 0, byPath: new Map() };

  async function load(file) {
    const info = await stat(file);
    if (!info.isFile()) return null;
    const known = files.get(file);
    if (known && known.mtime === info.mtimeMs && known.size === info.size) return known;
    const raw = await readFile(file);
    const ext = extname(file).toLowerCase();
    const entry = {
      mtime: info.mtimeMs,
      size: info.size,
      raw,
      etag: `"${createHash('sha256').update(raw).digest('base64url').slice(0, 22)}"`,
      type: mimeTypes[ext] || 'application/octet-stream',
      compressible: compress && compressible(ext),
      policy: headerPolicy(ext === '.html' ? { 'style-src': inlineStyleSources(raw.toString('utf8')) } : {}),
    };
    if (entry.compressible) {
      // On the thread pool, so a file that changed while serving does not stop the other requests.
      [entry.gzip, entry.br] = await Promise.all([
        promisify(gzip)(raw, { level: 9 }),
        promisify(brotliCompress)(raw, {
          params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
        }),
      ]);
    }
    files.set(file, entry);
    return entry;
  }

  // Only files inside the site folder, whatever the request's path says (no "..", no links out).
  async function locate(pathname) {
    let path;
    try {
      path = decodeURIComponent(pathname);
    } catch {
      return null;
    }
    if (path.includes('\0')) return null;
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(base, `.${path}`);
    if (!file.startsWith(base + sep)) return null;
    try {
      const real = await realpath(file);
      return real.startsWith(base + sep) ? real : null;
    } catch {
      return null;
    }
  }

  function send(res, status, headers, body, path) {
    res.writeHead(status, headers);
    res.end(body);
    const bytes = body ? body.length : 0;
    stats.requests += 1;
    stats.bodyBytes += bytes;
    stats.byPath.set(path, (stats.byPath.get(path) || 0) + bytes);
  }

  async function handle(req, res) {
    const common = {
      'Content-Security-Policy': headerPolicy(),
      'X-Content-Type-Options': 'nosniff',
      'Referrer-Policy': 'no-referrer',
      'Cache-Control': 'no-cache',
    };
    let url;
    try {
      url = new URL(req.url, 'http://site');
    } catch {
      send(res, 400, { ...common, 'Content-Type': 'text/plain' }, 'bad request\n', '(bad target)');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      send(res, 405, { ...common, Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }, 'method not allowed\n', url.pathname);
      return;
    }
    const file = await locate(url.pathname);
    const entry = file && (await load(file).catch(() => null));
    if (!entry) {
      send(res, 404, { ...common, 'Content-Type': 'text/plain; charset=utf-8' }, `not found: ${url.pathname}\n`, url.pathname);
      return;
    }
    const encoding = encodingFor(req.headers['accept-encoding'], entry);
    const etag = tagged(entry.etag, encoding);
    const headers = { ...common, 'Content-Security-Policy': entry.policy, 'Content-Type': entry.type, ETag: etag };
    if (entry.compressible) headers.Vary = 'Accept-Encoding';
    if (matches(req.headers['if-none-match'], etag)) {
      send(res, 304, headers, null, url.pathname);
      return;
    }
    const body = encoding ? entry[encoding] : entry.raw;
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = body.length;
    send(res, 200, headers, req.method === 'HEAD' ? null : body, url.pathname);
  }

  // No request can take the server down: a fault in one answers 500 and the rest go on.
  const server = createServer((req, res) => {
    handle(req, res).catch((error) => {
      console.error(`serve: ${req.method} ${JSON.stringify(req.url)}: ${error.message}`);
      if (res.headersSent) res.destroy();
      else send(res, 500, { 'Content-Type': 'text/plain' }, 'internal error\n', '(error)');
    });
  });
  server.on('clientError', (error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });

  // Reads and compresses every file ahead, so no request waits for the compressor.
  async function warm(dir = base) {
    const loads = [];
    for (const entry of await readdir(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) loads.push(warm(path));
      else if (entry.isFile()) loads.push(load(path));
    }
    await Promise.all(loads);
  }

  // Every file is read and compressed before the first request, so none waits for the compressor.
  await warm();
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, ok);
  });
  const address = server.address();
  const shownHost = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  return {
    url: `http://${shownHost}:${address.port}/`,
    port: address.port,
    stats,
    warm: () => warm(),
    close: () => new Promise((ok) => server.close(ok)),
    server,
  };
}

// The addresses other machines reach this one at: every interface's own, loopback left out.
export function networkAddresses(withIPv6, interfaces = networkInterfaces()) {
  const found = [];
  for (const list of Object.values(interfaces)) {
    for (const a of list || []) {
      if (a.internal) continue;
      if (a.family === 'IPv4' || a.family === 4) found.push(a.address);
      else if (withIPv6 && !a.address.startsWith('fe80')) found.push(`[${a.address}]`);
    }
  }
  return found;
}

function option(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const root = option(args, '--root', 'build/web/site');
  const host = option(args, '--host', process.env.HOST || '127.0.0.1');
  const port = Number(option(args, '--port', process.env.PORT || '8080'));
  try {
    await stat(join(root, 'index.html'));
  } catch {
    console.error(`serve: no site at ${root} (build it with make web)`);
    process.exit(1);
  }
  let site;
  try {
    site = await startServer({ root, host, port });
  } catch (error) {
    if (error.code !== 'EADDRINUSE' && error.code !== 'EACCES') throw error;
    const why = error.code === 'EADDRINUSE' ? 'is in use' : 'is not allowed for this user';
    console.error(`serve: port ${port} on ${host} ${why}; pick another, e.g. make serve PORT=${port === 8081 ? 8082 : 8081}`);
    process.exit(1);
  }
  const everywhere = ['0.0.0.0', '::', ''].includes(host);
  const shown = everywhere ? networkAddresses(host !== '0.0.0.0') : [];
  if (shown.length) {
    console.log(`Teselas at ${shown.map((a) => `http://${a}:${site.port}/`).join(' ')} (Ctrl+C stops)`);
  } else {
    console.log(`Teselas at ${site.url} (Ctrl+C stops)`);
  }
  if (!['127.0.0.1', 'localhost', '::1'].includes(host)) {
    console.log('Other machines on the network can reach it. A phone plays it from this address, but');
    console.log('installs it and plays offline only from a secure origin (localhost or https).');
  }
  process.on('SIGINT', () => site.close().then(() => process.exit(0)));
  process.on('SIGTERM', () => site.close().then(() => process.exit(0)));
}
