// Makes the installed app's icons from the game's own icon (assets/images/spr_Icono.svg):
// icon-192.png and icon-512.png as drawn, and maskable-512.png with the backdrop to the edges and
// the mosaic shrunk into the middle, so a round or squircle mask on a phone cuts only backdrop.
//   node tools/web/icons.mjs ICON.svg OUTDIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Share of the icon kept inside the mask's safe circle (a radius of 40% of the side).
const maskableScale = 0.8;

export function maskableSvg(svg) {
  const root = svg.match(/<svg\b[^>]*\bviewBox="0 0 ([\d.]+) ([\d.]+)"[^>]*>/);
  const backdrop = svg.match(/(<\/defs>\s*)(<rect\b[^>]*\/>)/);
  if (!root || !backdrop) throw new Error('icon SVG: expected a viewBox and a backdrop <rect> after <defs>');
  const [w, h] = [Number(root[1]), Number(root[2])];
  const square = backdrop[2]
    .replace(/\s(x|y|rx|ry)="[^"]*"/g, '')
    .replace(/\swidth="[^"]*"/, ` width="${w}"`)
    .replace(/\sheight="[^"]*"/, ` height="${h}"`)
    .replace('<rect', '<rect x="0" y="0"');
  const start = backdrop.index + backdrop[0].length;
  const end = svg.lastIndexOf('</svg>');
  const shrink = `translate(${w / 2} ${h / 2}) scale(${maskableScale}) translate(${-w / 2} ${-h / 2})`;
  return (
    svg.slice(0, backdrop.index) + backdrop[1] + square +
    `<g transform="${shrink}">` + svg.slice(start, end) + '</g></svg>'
  );
}

// Drawn by librsvg, then cut to a palette of 256 colours with their alpha (a third of the bytes,
// and no difference to see on an icon this flat).
function rasterise(svgText, size, out) {
  const png = execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size)], { input: svgText });
  writeFileSync(out, execFileSync('pngquant', ['--nofs', '--speed', '1', '--strip', '256', '-'], { input: png }));
  // The same pixels, packed tighter (some 7 %: the worker fetches the icons on every first visit).
  execFileSync('zopflipng', ['-y', '-m', out, out], { stdio: 'ignore' });
}

export function makeIcons(iconSvg, outDir) {
  const svg = readFileSync(iconSvg, 'utf8');
  mkdirSync(outDir, { recursive: true });
  rasterise(svg, 192, join(outDir, 'icon-192.png'));
  rasterise(svg, 512, join(outDir, 'icon-512.png'));
  rasterise(maskableSvg(svg), 512, join(outDir, 'maskable-512.png'));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  if (process.argv.length !== 4) {
    console.error('usage: node tools/web/icons.mjs ICON.svg OUTDIR');
    process.exit(64);
  }
  makeIcons(process.argv[2], process.argv[3]);
}
