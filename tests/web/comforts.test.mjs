// SPDX-License-Identifier: MIT
// What a person expects of the page besides the program, in the system's
// Chromium: a screen reader hears the screen at a prompt, a phone's key row
// types Esc and F1, a drag copies the cells' text, a small page shows all of
// the screen, any devicePixelRatio gets whole device pixels, the browser's
// keys stay the browser's, and a wrong address or a file:// page says why.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, test } from 'node:test';
import * as h from './harness.mjs';

const why = h.missing();
const trimmed = (text) => text.replace(/\n$/, '').split('\n').map((r) => r.replace(/ +$/, ''));

describe('the page\'s comforts', { skip: why ?? false }, () => {
  let browser;
  let server;
  h.useBrowser((b, s) => {
    browser = b;
    server = s;
  });

  test('at a prompt the live region holds the screen\'s text, and the whole screen is read on request', async () => {
    const page = await h.open(browser, server);
    const s = await h.prompt(page, 1);
    const rows = trimmed(s.text);
    await page.waitForFunction(() => window.vuscreen.live !== '');
    const live = await page.locator('#live').textContent();
    assert.equal(live, rows.filter((r) => r !== '').join('\n'));  // the first prompt: every row there is
    assert.equal(await page.locator('#live').getAttribute('aria-live'), 'polite');
    assert.match(await page.locator('#screen').getAttribute('aria-label'), /screen/);
    await page.locator('#read').click();
    assert.equal(await page.locator('#live').textContent(), rows.join('\n'));
    await page.close();
  });

  test('a tap brings up the key row, whose Esc and F1 reach the program', async () => {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await h.prompt(page, 1);
    assert.equal(await page.locator('#keys').isVisible(), false);
    await page.locator('#screen').tap();
    await page.locator('#keys button[aria-label="F1"]').click();
    let s = await h.prompt(page, 2);
    assert.deepEqual(s.keys.slice(-1), [0x3b00]);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');  // the phone's keyboard stays up
    await page.locator('#keys button[aria-label="Escape"]').click();
    s = await h.ended(page);
    assert.deepEqual(s.keys.slice(-1), [0x011b]);
    await context.close();
  });

  test('a drag copies the cells\' text to the clipboard; Esc clears it, unseen by the program', async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: `http://127.0.0.1:${server.address().port}` });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const s = await h.prompt(page, 1);
    const box = await page.locator('#screen').boundingBox();  // scale 1: a cell is 9x16
    const at = (row, col) => [box.x + col * 9 + 4, box.y + row * 16 + 8];
    const rows = trimmed(s.text);
    // Five rows from the first with text, columns 11-50 (from 0): Shift
    // selects even where the program uses the mouse.
    const top = rows.findIndex((r) => r.trim() !== '');
    await page.keyboard.down('Shift');
    await page.mouse.move(...at(top, 11));
    await page.mouse.down();
    await page.mouse.move(...at(top + 2, 30));
    await page.mouse.move(...at(top + 4, 50));
    await page.mouse.up();
    await page.keyboard.up('Shift');
    const want = rows.slice(top, top + 5).map((r) => [...r].slice(11, 51).join('').replace(/ +$/, '')).join('\n');
    assert.ok(want.trim() !== '', 'the rows chosen have text');
    await page.waitForFunction(() => window.vuscreen.selection !== null);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), want);
    const drawn = await page.locator('#selection').boundingBox();
    assert.deepEqual([drawn.x - box.x, drawn.y - box.y, drawn.width, drawn.height], [99, top * 16, 360, 80]);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#selection').isVisible(), false);
    const after = await h.state(page);
    assert.equal(after.ended, false);
    assert.equal(after.keyReads, 1);
    await context.close();
  });

  test('a 600x500 page shows all of the screen', async () => {
    const page = await h.open(browser, server, '', { width: 600, height: 500 });
    await h.prompt(page, 1);
    const fits = await page.evaluate(() => {
      const stage = document.getElementById('stage').getBoundingClientRect();
      const r = document.getElementById('screen').getBoundingClientRect();
      return { r: [r.left, r.top, r.right, r.bottom], stage: [stage.left, stage.top, stage.right, stage.bottom] };
    });
    assert.ok(fits.r[0] >= fits.stage[0] && fits.r[1] >= fits.stage[1], JSON.stringify(fits));
    assert.ok(fits.r[2] <= fits.stage[2] && fits.r[3] <= fits.stage[3], JSON.stringify(fits));
    assert.equal(fits.r[2] - fits.r[0], 600);  // the width decides: as large as fits
    await page.close();
  });

  for (const ratio of [1.5, 2]) {
    test(`at devicePixelRatio ${ratio} the canvas lies on whole device pixels, at a whole scale`, async () => {
      const page = await browser.newPage({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: ratio });
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await h.prompt(page, 1);
      const r = await page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return [b.left, b.top, b.width, b.height].map((v) => v * window.devicePixelRatio);
      });
      // Layout keeps CSS pixels in 64ths: within that of a device pixel, which painting snaps to.
      for (const v of r) assert.ok(Math.abs(v - Math.round(v)) <= ratio / 64, `${r}`);
      assert.equal(Math.round(r[2]) % 720, 0, `${r}`);
      assert.equal(Math.round(r[2]) / 720, Math.round(r[3]) / 400, `${r}`);
      await page.close();
    });
  }

  test('the browser keeps its zoom and keys no PC key is, and every key once the program has ended', async () => {
    const page = await h.open(browser, server);
    await h.prompt(page, 1);
    const prevented = (init) =>
      page.evaluate((i) => {
        const e = new KeyboardEvent('keydown', { ...i, bubbles: true, cancelable: true });
        document.getElementById('screen').dispatchEvent(e);
        return e.defaultPrevented;
      }, init);
    assert.equal(await prevented({ code: 'Equal', key: '=', ctrlKey: true }), false);
    assert.equal(await prevented({ code: 'F13', key: 'F13' }), false);
    assert.equal(await prevented({ code: 'KeyQ', key: 'q' }), true);  // the program's
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await h.ended(page);
    assert.equal(await prevented({ code: 'F5', key: 'F5' }), false);
    assert.equal(await prevented({ code: 'KeyR', key: 'r', ctrlKey: true }), false);
    await page.close();
  });

  test('?program=nosuch says there is none and lists those there are', async () => {
    const page = await h.open(browser, server, '?program=nosuch');
    const status = await page.locator('#status').textContent();
    assert.match(status, /^There is no program "nosuch" on this page\. There are: .*VUDEMO/);
    await page.locator('#screen').focus();
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    assert.equal(await page.locator('#hint').isVisible(), false);
    await page.close();
  });

  test('opened from a file, the page says how to serve it', async () => {
    const page = await browser.newPage();
    await page.goto('file://' + path.join(h.webDir, 'index.html'));
    await page.waitForFunction(() => /serve/.test(document.getElementById('status').textContent), null, { timeout: 20000 });
    assert.match(await page.locator('#status').textContent(), /python3 -m http\.server/);
    await page.close();
  });
});
