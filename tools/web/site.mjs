import { createHash } from 'node:crypto';

// What every copy of the site shares: its security policy and how its files are served.

// The page may run only its own scripts and WebAssembly, and load only its own files.
// Directives that a <meta> policy cannot carry are added only to the HTTP header.
const policy = {
  'default-src': ["'none'"],
  'script-src': ["'self'", "'wasm-unsafe-eval'"],
  'connect-src': ["'self'"],
  'img-src': ["'self'", 'blob:'],
  'font-src': ["'self'"],
  'style-src': ["'self'"],
  'media-src': ["'self'", 'blob:'],
  'manifest-src': ["'self'"],
  'worker-src': ["'self'"],
  'base-uri': ["'none'"],
  'form-action': ["'none'"],
};
const headerOnly = { 'frame-ancestors': ["'none'"] };

function render(directives, extra = {}) {
  return Object.entries(directives)
    .map(([name, values]) => [name, [...values, ...(extra[name] || [])]])
    .map(([name, values]) => `${name} ${values.join(' ')}`)
    .join('; ');
}

// extra: sources to add per directive (e.g. the hashes of the page's inline styles).
export function metaPolicy(extra = {}) {
  return render(policy, extra);
}

export function headerPolicy(extra = {}) {
  return render({ ...policy, ...headerOnly }, extra);
}

// The page's inline <style> elements are allowed by their hashes, in the meta and header alike.
export function inlineStyleSources(html) {
  return [...html.matchAll(/<style\b[^>]*>([\s\S]*?)<\/style>/gi)].map(
    (m) => `'sha256-${createHash('sha256').update(m[1]).digest('base64')}'`,
  );
}

export const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
  '.ini': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
  '.gz': 'application/gzip',
};

// Types that are already compressed gain nothing from gzip or brotli.
export function compressible(ext) {
  return !['.png', '.woff2', '.woff', '.ogg', '.mp3', '.ico', '.gz'].includes(ext);
}

