// SPDX-License-Identifier: MIT
// Measures the page (not a test): the size of its files, plain and gzipped,
// and the time from the start of loading to the first picture and to the
// first prompt in the system's Chromium, as the page's own clock gives them
// (performance.now(), from navigation start), over a few loads.
//   node tests/web/measure.mjs [LOADS]      (after a wasm build)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as h from './harness.mjs';

const loads = Number(process.argv[2] || 5);
const files = ['index.html', 'vuscreen.js', 'programs.js', 'VUDEMO.js', 'VUDEMO.wasm'];
let plain = 0;
let gzipped = 0;
for (const name of files) {
  const data = fs.readFileSync(path.join(h.webDir, name));
  const gz = zlib.gzipSync(data, { level: 9 }).length;
  plain += data.length;
  gzipped += gz;
  console.log(`${name.padEnd(14)} ${String(data.length).padStart(8)} bytes, ${String(gz).padStart(7)} gzipped`);
}
console.log(`${'the demo page'.padEnd(14)} ${String(plain).padStart(8)} bytes, ${String(gzipped).padStart(7)} gzipped`);

const server = await h.serve();
const browser = await h.launch();
for (const query of ['', '?speed=0']) {
  const frames = [];
  const prompts = [];
  for (let i = 0; i < loads; i++) {
    const page = await h.open(browser, server, query);
    const s = await h.prompt(page, 1);
    frames.push(s.firstFrameMs);
    prompts.push(s.firstPromptMs);
    await page.close();
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)].toFixed(0);
  console.log(`load ${query || '(as it runs)'}: first picture ${median(frames)} ms, first prompt ${median(prompts)} ms` +
    ` (median of ${loads}; all: ${prompts.map((x) => x.toFixed(0)).join(' ')})`);
}
await browser.close();
server.close();
