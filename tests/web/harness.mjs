// SPDX-License-Identifier: MIT
// What the page's tests share: the page served from the build on a loopback
// port, the system's Chromium (never a browser of Playwright's own), and the
// page's state as window.vuscreen reports it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const webDir = process.env.VU_WEB_DIR || path.join(repo, 'build/wasm/web');
// The native program that writes the headless host's PNG of a demo screen.
export const referenceTool =
  process.env.VU_REFERENCE_SCREEN || path.join(repo, 'build/release/tests/web/web_reference_screen');

// The Chromium on PATH (Debian's), or VU_CHROMIUM; null when there is none.
export function findChromium() {
  if (process.env.VU_CHROMIUM) return process.env.VU_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  return null;
}

// Why the page's tests cannot run here, or null when they can.
export function missing() {
  if (!findChromium()) return 'no Chromium on PATH';
  if (!fs.existsSync(path.join(webDir, 'index.html'))) return `no web build in ${webDir}`;
  return null;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves webDir on 127.0.0.1 at a free port; resolves to the server.
export function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(webDir, path.normalize(name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(webDir)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export async function launch() {
  return chromium.launch({ executablePath: findChromium(), args: ['--no-sandbox'] });
}

// A page of its own, at scale 1 (one canvas pixel per screen pixel).
export async function open(browser, server, query = '', viewport = { width: 1000, height: 700 }) {
  const page = await browser.newPage({ viewport, deviceScaleFactor: 1 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.errors = errors;
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  return page;
}

export function state(page) {
  return page.evaluate(() => ({ ...window.vuscreen }));
}

// Waits until the program waits at its prompt number `n` (1-based: the
// program's n-th key read) and returns the page's state then.
export async function prompt(page, n) {
  await page.waitForFunction((k) => window.vuscreen.ended || (window.vuscreen.waiting && window.vuscreen.keyReads >= k), n, {
    timeout: 20000,
  });
  return state(page);
}

export async function ended(page) {
  await page.waitForFunction(() => window.vuscreen.ended, null, { timeout: 20000 });
  return state(page);
}

// The canvas's pixels (RGBA, base64) with the blink phases they were drawn
// at, read in one go so that no new picture comes between.
export function capture(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let i = 0; i < pixels.length; i += 0x8000) binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return {
      width: canvas.width,
      height: canvas.height,
      rgba: btoa(binary),
      charOn: window.vuscreen.charOn,
      cursorOn: window.vuscreen.cursorOn,
    };
  });
}

// The headless host's PNG of the demo's screen: at prompt `prompt` after
// Enter at each one before, or (with esc) at the end after Esc there.
export function referencePng({ adapter = 'vga', rows = 25, prompt, esc = false, charOn, cursorOn }) {
  const out = path.join(fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'vuscreen-web-')), 'screen.png');
  // The machine as the page gives it to its program: these VUPC_ settings and no others.
  const env = Object.fromEntries(Object.entries(process.env).filter(([name]) => !name.startsWith('VUPC_')));
  Object.assign(env, { VUPC_ADAPTER: adapter, VUPC_ROWS: String(rows) });
  execFileSync(referenceTool, [String(prompt), esc ? 'esc' : 'prompt', charOn ? '1' : '0', cursorOn ? '1' : '0', out], { env });
  return fs.readFileSync(out);
}

// A PNG decoded by the browser: { width, height, rgba (base64) }.
export function decodePng(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
      premultiplyAlpha: 'none',
      colorSpaceConversion: 'none',
    });
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let binary = '';
    for (let i = 0; i < pixels.length; i += 0x8000) binary += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
    return { width: bitmap.width, height: bitmap.height, rgba: btoa(binary) };
  }, png.toString('base64'));
}

// How many pixels differ, and where the first one is.
export function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { size: `${a.width}x${a.height} vs ${b.width}x${b.height}` };
  const x = Buffer.from(a.rgba, 'base64');
  const y = Buffer.from(b.rgba, 'base64');
  let count = 0;
  let first = null;
  for (let i = 0; i < x.length; i += 4) {
    if (x[i] !== y[i] || x[i + 1] !== y[i + 1] || x[i + 2] !== y[i + 2] || x[i + 3] !== y[i + 3]) {
      if (first === null) first = { x: (i / 4) % a.width, y: Math.floor(i / 4 / a.width) };
      count++;
    }
  }
  return { differing: count, first };
}

// The page's server and a browser for the tests of a suite: started before
// them and handed to `ready(browser, server)`, closed after them.
export function useBrowser(ready) {
  let browser;
  let server;
  before(async () => {
    server = await serve();
    browser = await launch();
    ready(browser, server);
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
}
