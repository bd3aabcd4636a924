// The game's code as emcc writes it, minified in place when esbuild is installed. It is wrapped in a
// function of the page's Module first, so that its own names are shortened too: the page and the
// tests read nothing of it but what it puts on Module and window.
//   node tools/web/minify.mjs FILE
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';

const [file] = process.argv.slice(2);
if (!file) {
  console.error('usage: node tools/web/minify.mjs FILE');
  process.exit(64);
}
const code = `(function (Module) {\n${readFileSync(file, 'utf8')}\n})(window.Module);\n`;
try {
  const options = { input: code, encoding: 'utf8', stdio: ['pipe', 'pipe', 'inherit'] };
  writeFileSync(file, execFileSync('esbuild', ['--minify', '--log-level=warning'], options));
} catch (error) {
  if (error.code !== 'ENOENT') throw error;
}
