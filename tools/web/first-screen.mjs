// The menu as the game first draws it for a new player, made by the desktop program's headless run
// at 2.5x (a phone's canvas of 1080 to 1200 pixels across) and shipped as first.webp, so the page shows it before its code has run (web/first.js,
// web/page.js take it away at the first frame of the canvas). Without the desktop program or cwebp
// the site goes without it.
//   node tools/web/first-screen.mjs SITE_DIR
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const firstScreenFile = 'first.webp';

function found(program) {
  try {
    execFileSync('sh', ['-c', `command -v ${program}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// Returns the save the game wrote as it drew it (a new player's own, no progress), or null when it
// cannot be made here (and the site has no picture then).
export function makeFirstScreen(site) {
  const desktop = resolve(process.env.TESELAS_DESKTOP || join(repo, 'build', 'release', 'teselas'));
  const out = join(site, firstScreenFile);
  if (!existsSync(desktop) || !found('cwebp')) {
    rmSync(out, { force: true });
    return null;
  }
  const work = mkdtempSync(join(tmpdir(), 'teselas-first-'));
  try {
    const png = join(work, 'menu.png');
    // One frame with no progress saved: the menu a first visit draws first.
    execFileSync(desktop, ['--headless', '--save-dir', work, '--frames', '1', '--screenshot', png], {
      env: { ...process.env, TESELAS_HEADLESS_SCALE: '2.5' },
      stdio: ['ignore', 'ignore', 'inherit'],
    });
    execFileSync('cwebp', ['-quiet', '-q', '30', '-m', '6', '-sharp_yuv', png, '-o', out]);
    return readFileSync(join(work, 'niveles.ini'), 'utf8');
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const save = makeFirstScreen(process.argv[2]);
  console.log(save !== null ? `${firstScreenFile} made` : 'first screen: no desktop program or cwebp');
}
