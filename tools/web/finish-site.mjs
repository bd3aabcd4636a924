// Finishes the browser build's site folder for installing and playing offline: the icons, the
// manifest, the page's security policy and service-worker hook in index.html, and sw.js with the
// list of every file and the hash of each. Run after every build of the site; running it twice
// gives the same files.
//   node tools/web/finish-site.mjs SITE_DIR
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { firstScreenFile, makeFirstScreen } from './first-screen.mjs';
import { makeIcons } from './icons.mjs';
import { inlineStyleSources, metaPolicy } from './site.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const begin = '<!-- teselas-site -->';
const end = '<!-- /teselas-site -->';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

export function listFiles(root, dir = root) {
  const out = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    const path = join(dir, entry.name);
    if (entry.isDirectory()) out.push(...listFiles(root, path));
    else if (entry.isFile()) out.push(relative(root, path).split(sep).join('/'));
  }
  return out.sort();
}

// The page may carry inline styles (allowed by their hashes) but no inline script of any kind.
// What the first frame needs, fetched from the start in parallel: the game's code, its index, the
// images and the fonts (each would otherwise wait for the script that asks for it).
function preloads(files, firstSave) {
  const links = [
    '<link rel="preload" href="teselas.js" as="script">',
    '<link rel="preload" href="teselas.wasm" as="fetch" type="application/wasm" crossorigin>',
    '<link rel="preload" href="assets/index.txt" as="fetch" crossorigin>',
    '<link rel="preload" href="assets/images.pack.gz" as="fetch" crossorigin>',
  ];
  if (files.includes(firstScreenFile) && firstSave !== null) links.unshift(`<link rel="preload" href="${firstScreenFile}" as="image" fetchpriority="high">`);
  for (const path of files.filter((p) => /^assets\/fonts\/[^/]+\.(woff2|ttf)$/.test(p))) {
    links.push(`<link rel="preload" href="${path}" as="font" type="font/${path.endsWith('.ttf') ? 'ttf' : 'woff2'}" crossorigin>`);
  }
  return links;
}

// The ready-made first screen over the canvas, in the same box (teselas.css), until the canvas's
// first frame (page.js); a page with progress saved never shows it (first.js). Not for touch or
// the screen reader.
const firstBegin = '<!-- teselas-first -->';
const firstEnd = '<!-- /teselas-first -->';
const attribute = (text) => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/\n/g, '&#10;');
function withFirstScreen(html, save) {
  const canvas = html.match(/<canvas\b[^>]*\bid="game"[^>]*><\/canvas>/);
  if (!canvas) throw new Error('index.html has no <canvas id="game">');
  const at = canvas.index + canvas[0].length;
  const first = `${firstBegin}<script src="first.js"></script><img id="first" src="${firstScreenFile}" alt="" aria-hidden="true" fetchpriority="high" width="480" height="800" data-save="${attribute(save)}">${firstEnd}`;
  return html.slice(0, at) + first + html.slice(at);
}

export function finishPage(html, manifest, files = [], firstSave = null) {
  html = html.replace(new RegExp(`\\s*${begin}[\\s\\S]*?${end}`), '');
  html = html.replace(new RegExp(`${firstBegin}[\\s\\S]*?${firstEnd}`), '');
  const faults = [];
  for (const m of html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/gi)) {
    if (!/\bsrc\s*=/.test(m[1]) || m[2].trim() !== '') faults.push('an inline <script>');
  }
  if (/<[a-z][^>]*\son[a-z]+\s*=/i.test(html)) faults.push('an inline event handler (on...=)');
  if (/<[a-z][^>]*\sstyle\s*=/i.test(html)) faults.push('a style="..." attribute');
  if (/http-equiv\s*=\s*["']?content-security-policy/i.test(html)) faults.push('a policy of its own');
  if (faults.length) throw new Error(`index.html has ${faults.join(', ')}: move it to a file of the site`);
  // The manifest's theme colour is the page's: one theme-color, the one added below.
  html = html.replace(/[ \t]*<meta\s+name\s*=\s*["']?theme-color["']?[^>]*>\r?\n?/gi, '');
  const styles = inlineStyleSources(html);
  const head = [
    begin,
    `<meta http-equiv="Content-Security-Policy" content="${metaPolicy({ 'style-src': styles })}">`,
    `<meta name="theme-color" content="${manifest.theme_color}">`,
    '<link rel="manifest" href="manifest.webmanifest">',
    '<link rel="apple-touch-icon" href="icons/icon-192.png">',
    '<script src="pwa.js" defer></script>',
    ...preloads(files, firstSave),
    end,
  ].join('\n');
  // Right after the character set (which must come first), before anything the policy governs.
  const anchor = html.match(/<meta\s+charset\s*=[^>]*>/i) || html.match(/<head\b[^>]*>/i);
  if (!anchor) throw new Error('index.html has no <head>');
  const at = anchor.index + anchor[0].length;
  html = `${html.slice(0, at)}\n${head}${html.slice(at)}`;
  return files.includes(firstScreenFile) && firstSave !== null ? withFirstScreen(html, firstSave) : html;
}

export function serviceWorker(site, body) {
  const files = {};
  for (const path of listFiles(site)) {
    // 128 bits of the hash tell any two versions of a file apart, in half the bytes.
    if (path !== 'sw.js') files[path] = sha256(readFileSync(join(site, path))).slice(0, 32);
  }
  // A new version whenever any file or the worker's own code changes.
  const listing = Object.entries(files).map(([p, h]) => `${h}  ${p}\n`).join('');
  const version = sha256(listing + sha256(body)).slice(0, 16);
  const header = `const SITE = ${JSON.stringify({ cache: `teselas-${version}`, files }, null, 1)};\n`;
  return { text: header + body, version, count: Object.keys(files).length };
}

// The worker's script minified as the page's are, when esbuild is installed.
function minified(script) {
  try {
    return execFileSync('esbuild', ['--minify', '--log-level=warning'], { input: script, encoding: 'utf8', stdio: ['pipe', 'pipe', 'inherit'] });
  } catch (error) {
    if (error.code === 'ENOENT') return script;
    throw error;
  }
}

export function finishSite(site) {
  const web = join(repo, 'web');
  makeIcons(join(repo, 'assets', 'images', 'spr_Icono.svg'), join(site, 'icons'));
  const firstSave = makeFirstScreen(site);
  // The site works without it, only slower to show its first screen: said, so a bench or a build
  // made before the desktop program is not taken for the real thing.
  if (firstSave === null) console.warn('teselas: the ready-made first screen is left out: it needs the desktop program (make build) and cwebp');
  writeFileSync(join(site, 'pwa.js'), minified(readFileSync(join(web, 'pwa.js'), 'utf8')));
  // As the site's layout wrote it, its words filled in.
  const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
  const page = join(site, 'index.html');
  writeFileSync(page, finishPage(readFileSync(page, 'utf8'), manifest, listFiles(site), firstSave));
  const sw = serviceWorker(site, minified(readFileSync(join(web, 'sw.js'), 'utf8')));
  writeFileSync(join(site, 'sw.js'), sw.text);
  return sw;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 3) {
    console.error('usage: node tools/web/finish-site.mjs SITE_DIR');
    process.exit(64);
  }
  try {
    const { version, count } = finishSite(process.argv[2]);
    console.log(`site: ${count} files cached as version ${version}`);
  } catch (error) {
    console.error(`finish-site: ${error.message}`);
    process.exit(1);
  }
}
