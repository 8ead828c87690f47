// SPDX-License-Identifier: MIT
// The mouse and the modifier keys on the web page, in the system's Chromium:
// Playwright's mouse and a touch tap click the menu example's items and the
// program sees what a key script's clicks show it; Shift, Ctrl, Alt and
// Ctrl+Pause reach INT 16h as the example that shows them reports.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import * as h from './harness.mjs';

const why = h.missing();

// The middle of cell (row, col), 1-based, of a VGA's 9x16 cells on the canvas, in page pixels.
async function cell(page, row, col) {
  const r = await page.locator('#screen').evaluate((c) => {
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, scale: b.width / c.width };
  });
  return { x: r.left + ((col - 1) * 9 + 4.5) * r.scale, y: r.top + ((row - 1) * 16 + 8) * r.scale };
}

// The text rows of a screen file the headless host wrote (before its `--`).
function goldenText(file) {
  const rows = fs.readFileSync(file, 'utf8').split('\n');
  return rows.slice(0, rows.indexOf('--')).join('\n') + '\n';
}

const untilText = (page, pattern) =>
  page.waitForFunction((p) => new RegExp(p).test(window.vuscreen.text), pattern.source, { timeout: 20000 });

describe('the mouse and the modifier keys on the web page', { skip: why ?? false }, () => {
  let browser;
  let server;
  h.useBrowser((b, s) => {
    browser = b;
    server = s;
  });

  test('clicks on the menu choose as the key script\'s clicks do, at any scale', async () => {
    const golden = path.join(h.repo, 'examples/menu/golden-clicks');
    // At scale 1, and at scale 2 in a larger window.
    for (const viewport of [{ width: 1000, height: 700 }, { width: 1600, height: 1000 }]) {
      const page = await h.open(browser, server, '?program=example_menu&speed=0', viewport);
      await untilText(page, /New game/);
      await page.waitForFunction(() => window.vuscreen.pointerHidden, null, { timeout: 20000 });
      let at = await cell(page, 10, 35);  // Options
      await page.mouse.click(at.x, at.y);
      await untilText(page, /You chose: Options/);
      assert.equal((await h.state(page)).text, goldenText(path.join(golden, '002.txt')));
      at = await cell(page, 1, 1);  // anywhere closes it
      await page.mouse.click(at.x, at.y);
      await page.waitForFunction(() => !/You chose/.test(window.vuscreen.text), null, { timeout: 20000 });
      assert.equal((await h.state(page)).text, goldenText(path.join(golden, '003.txt')));
      at = await cell(page, 12, 35);  // Quit
      await page.mouse.click(at.x, at.y);
      const end = await h.ended(page);
      assert.equal(end.status, 0);
      assert.equal(await page.locator('#screen').evaluate((c) => c.style.cursor), '');
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  test('a touch tap is a left click', async () => {
    const context = await browser.newContext({ hasTouch: true, viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?program=example_menu&speed=0`);
    await untilText(page, /New game/);
    const at = await cell(page, 11, 35);  // High scores
    await page.touchscreen.tap(at.x, at.y);
    await untilText(page, /You chose: High scores/);
    await context.close();
  });

  test('modifier keys, Ctrl+Pause and the right button reach the program', async () => {
    const page = await h.open(browser, server, '?program=example_input_state&speed=0');
    await untilText(page, /AH=02h shift flags +00/);
    const flags = (ah02, ah12) => untilText(page, new RegExp(`AH=02h shift flags +${ah02}[^]*AH=12h +${ah12}`));
    for (const [key, ah02, ah12] of [
      ['ShiftLeft', '02', '0002'],
      ['ShiftRight', '01', '0001'],
      ['ControlLeft', '04', '0104'],
      ['ControlRight', '04', '0404'],
      ['AltLeft', '08', '0208'],
    ]) {
      await page.keyboard.down(key);
      await flags(ah02, ah12);
      await page.keyboard.up(key);
      await flags('00', '0000');
    }
    // Held while the page loses the focus: let go, as far as the program knows.
    await page.keyboard.down('Shift');
    await flags('02', '0002');
    await page.evaluate(() => document.getElementById('screen').blur());
    await flags('00', '0000');
    await page.locator('#screen').focus();
    await page.keyboard.up('Shift');

    await page.keyboard.press('Control+Pause');
    await untilText(page, /Last key +0000[^]*Ctrl\+Break +yes/);
    const at = await cell(page, 5, 10);
    await page.mouse.click(at.x, at.y, { button: 'right' });
    await untilText(page, /Mouse at row, column +5, 10[^]*Presses \(L, R, M\) +0, 1, 0/);
    await page.keyboard.press('Escape');
    assert.equal((await h.ended(page)).status, 0);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
