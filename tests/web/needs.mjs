// What every browser test needs before it runs: the finished site, playwright-core and a Chromium.
// Without one the test says what is missing and exits 77, which ctest counts as skipped. Apart from
// browser.mjs, which cannot even be loaded without playwright-core.
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, '..', '..');
export const site = resolve(process.env.TESELAS_SITE || join(repo, 'build', 'web', 'site'));

function skip(why) {
  console.log(`skipped: ${why}`);
  process.exit(77);
}

// more: the test's own [present, what is missing] pairs. Returns browser.mjs and the Chromium to launch.
export async function browserOrSkip(more = []) {
  const missing = [
    [existsSync(join(site, 'index.html')), `no finished site at ${site} (make web)`],
    [existsSync(join(here, 'node_modules', 'playwright-core')), 'no playwright-core (tools/install-deps.sh web)'],
    ...more,
  ].filter(([ok]) => !ok);
  if (missing.length) skip(missing.map(([, why]) => why).join('; '));
  const browser = await import('./browser.mjs');
  const chromiumPath = browser.findChromium();
  if (!chromiumPath) skip('no chromium on PATH (tools/install-deps.sh web)');
  return { ...browser, chromiumPath };
}
