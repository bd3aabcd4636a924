// Headless Chromium as a phone driven over its DevTools pipe alone, with only the protocol's
// domains we ask for: no network agent recording every request the page makes (Playwright turns
// one on in each page it drives, and its records grow with every image a new level loads), so
// what the renderer holds is what a phone's would.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { phone } from './browser.mjs';

export async function launchPiped(executablePath, device = phone) {
  const profile = mkdtempSync(join(tmpdir(), 'teselas-chromium-'));
  const args = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--disable-gpu', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--lang=es-ES', 'about:blank'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const child = spawn(executablePath, args, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  const [, , , toBrowser, fromBrowser] = child.stdio;
  let id = 0;
  const waiting = new Map();
  let buffered = '';
  fromBrowser.on('data', (chunk) => {
    buffered += chunk.toString('utf8');
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      const w = message.id !== undefined && waiting.get(message.id);
      if (!w) continue;
      waiting.delete(message.id);
      if (message.error) w.fail(new Error(`${w.method}: ${message.error.message}`));
      else w.ok(message.result);
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((ok, fail) => {
    const n = ++id;
    waiting.set(n, { ok, fail, method });
    toBrowser.write(`${JSON.stringify({ id: n, method, params, ...(sessionId ? { sessionId } : {}) })}\0`);
  });
  // The first page may not be there yet as the pipe opens.
  let target;
  for (let tries = 0; !target; tries++) {
    if (tries === 100) throw new Error('Chromium opened no page');
    if (tries) await new Promise((ok) => setTimeout(ok, 50));
    target = (await send('Target.getTargets')).targetInfos.find((t) => t.type === 'page');
  }
  const { sessionId } = await send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  await page('Emulation.setDeviceMetricsOverride', { width: device.viewport.width, height: device.viewport.height, deviceScaleFactor: device.deviceScaleFactor, mobile: !!device.isMobile });
  if (device.hasTouch) await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const read = async (expression) => {
    const { result, exceptionDetails } = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  };
  const key = async (k) => {
    const text = k === 'Enter' ? '\r' : k.length === 1 ? k : undefined;
    await page('Input.dispatchKeyEvent', { type: 'keyDown', key: k, text, windowsVirtualKeyCode: k === 'Enter' ? 13 : k.toUpperCase().charCodeAt(0) });
    await page('Input.dispatchKeyEvent', { type: 'keyUp', key: k, windowsVirtualKeyCode: k === 'Enter' ? 13 : k.toUpperCase().charCodeAt(0) });
  };
  // Closed the way a user closes it, so its helper processes are done with the profile before it
  // goes; killed only if it will not close. The profile is removed with retries all the same: a
  // helper process can still be writing in it for a moment after the browser's own exit.
  const close = async () => {
    const exited = new Promise((ok) => (child.exitCode !== null ? ok() : child.once('exit', ok)));
    send('Browser.close').catch(() => null);
    const timer = setTimeout(() => child.kill(), 5000);
    await exited;
    clearTimeout(timer);
    rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  };
  return { page, read, key, close, profile };
}
