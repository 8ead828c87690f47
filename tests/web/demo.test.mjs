// SPDX-License-Identifier: MIT
// The demo on its web page, in the system's Chromium: as a person meets it,
// from loading the page to the end of the program.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import * as h from './harness.mjs';

const why = h.missing();
const hasReference = fs.existsSync(h.referenceTool);

describe('the demo on its web page', { skip: why ?? false }, () => {
  let browser;
  let server;
  h.useBrowser((b, s) => {
    browser = b;
    server = s;
  });

  test('loads and stops at its first prompt, on the canvas at its size', async () => {
    const page = await h.open(browser, server);
    const s = await h.prompt(page, 1);
    assert.equal(s.ended, false);
    assert.equal(s.keyReads, 1);
    const rows = s.text.split('\n');
    assert.match(rows[24], /Press any key\.\.\./);
    assert.match(s.text, /Cellvane Toolbox/);
    assert.equal(await page.locator('#status').textContent(), 'VUDEMO is running.');
    const size = await page.locator('#screen').evaluate((c) => [c.width, c.height]);
    assert.deepEqual(size, [720, 400]);  // a VGA's 9x16 cells
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the screen is scaled by the largest whole number that fits the window, and down to fit a smaller one', async () => {
    const page = await h.open(browser, server, '', { width: 1600, height: 1000 });
    await h.prompt(page, 1);
    // The canvas stays 720x400; what the page shows of it grows by whole steps.
    const shown = (width, height) =>
      page.waitForFunction(([w, h]) => {
        const c = document.getElementById('screen');
        const r = c.getBoundingClientRect();  // on whole pixels, or every dot smears over two
        return c.width === 720 && c.height === 400 && c.clientWidth === w && c.clientHeight === h &&
          Number.isInteger(r.left) && Number.isInteger(r.top);
      }, [width, height], { timeout: 5000 });
    await shown(1440, 800);
    await page.setViewportSize({ width: 2200, height: 1300 });
    await shown(2160, 1200);
    await page.setViewportSize({ width: 1601, height: 1001 });  // centring would fall on half pixels
    await shown(1440, 800);
    await page.setViewportSize({ width: 600, height: 300 });  // smaller than the screen: scaled down to fit
    await page.waitForFunction(() => {
      const c = document.getElementById('screen'), stage = c.parentElement;
      const room = Math.min(stage.clientWidth / 720, stage.clientHeight / 400);
      return room < 1 && c.clientWidth === Math.floor(720 * room) && c.clientHeight === Math.floor(400 * room);
    }, null, { timeout: 5000 });
    await page.close();
  });

  test('without focus the page says to click the screen; a click gives the keys back to the program', async () => {
    const page = await h.open(browser, server, '?speed=0');
    await h.prompt(page, 1);
    const hint = page.locator('#hint');
    assert.equal(await hint.isVisible(), false);
    await page.evaluate(() => document.getElementById('screen').blur());
    assert.equal(await hint.isVisible(), true);
    assert.match(await hint.textContent(), /Click the screen/);
    await page.keyboard.press('Enter');  // goes nowhere: the screen has no focus
    await page.locator('#screen').click();
    assert.equal(await hint.isVisible(), false);
    assert.equal((await h.state(page)).keyReads, 1);
    await page.keyboard.press('Enter');
    assert.equal((await h.prompt(page, 2)).keyReads, 2);
    await page.close();
  });

  test('keys of every kind advance it through its 24 prompts as the BIOS words for them, none lost or doubled', async () => {
    const page = await h.open(browser, server, '?speed=0');  // its pages' delays pass at once
    // Keys the demo's read (INT 16h AH=00h) takes, one per prompt, and the
    // words the BIOS gives the program for them (scan code high, character low).
    const presses = [
      ['Enter', 0x1c0d], ['Space', 0x3920], ['a', 0x1e61], ['Shift+B', 0x3042], ['F1', 0x3b00], ['Shift+F5', 0x5800],
      ['Control+F10', 0x6700], ['Alt+x', 0x2d00], ['ArrowDown', 0x50e0], ['Control+ArrowLeft', 0x73e0],
      ['Home', 0x47e0], ['PageDown', 0x51e0], ['Delete', 0x53e0], ['Insert', 0x52e0], ['Tab', 0x0f09],
      ['Shift+Tab', 0x0f00], ['Backspace', 0x0e08], ['7', 0x0837], ['Numpad8', 0x4800], ['NumpadEnter', 0xe00d],
      ['F10', 0x4400], ['Control+c', 0x2e03], ['Alt+a', 0x1e00], ['z', 0x2c7a],
    ];
    const keys = presses.map(([key]) => key);
    assert.equal(keys.length, 24);
    for (let n = 1; n <= 24; n++) {
      const s = await h.prompt(page, n);
      assert.equal(s.ended, false, `ended before prompt ${n}`);
      assert.equal(s.keyReads, n, `at prompt ${n}`);
      assert.match(s.text, /Press any key\.\.\./, `prompt ${n}`);
      await page.keyboard.press(keys[n - 1]);
    }
    const end = await h.ended(page);
    assert.equal(end.status, 1);
    assert.equal(end.keyReads, 24);
    assert.deepEqual(end.keys.map((k) => k.toString(16)), presses.map(([, word]) => word.toString(16)));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('pasted text is a key per character, control characters dropped', async () => {
    const page = await h.open(browser, server, '?speed=0');
    await h.prompt(page, 1);
    await page.locator('#screen').evaluate((canvas) => {
      const data = new DataTransfer();
      data.setData('text/plain', 'x\u0007y\r\n');  // x, (bell), y, one Enter
      canvas.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    // All three keys wait in the queue at once: a fourth would be read before the program waits again.
    const s = await h.prompt(page, 4);
    assert.equal(s.keyReads, 4);
    await page.close();
  });

  test('Esc at a prompt ends it: the screen cleared, exit status 1 on the page', async () => {
    const page = await h.open(browser, server);
    await h.prompt(page, 1);
    await page.keyboard.press('Enter');
    await h.prompt(page, 2);
    await page.keyboard.press('Escape');
    const s = await h.ended(page);
    assert.equal(s.status, 1);
    assert.equal(s.keyReads, 2);
    assert.match(s.text, /^[ \n]*$/);
    assert.equal(await page.locator('#status').textContent(), 'VUDEMO has ended, with a status of its own. [exit status 1]');
    assert.deepEqual(page.errors, []);
    if (hasReference) {
      const shot = await h.capture(page);
      const png = h.referencePng({ prompt: 2, esc: true, charOn: shot.charOn, cursorOn: shot.cursorOn });
      assert.deepEqual(h.compare(shot, await h.decodePng(page, png)), { differing: 0, first: null });
    }
    await page.close();
  });

  test('the canvas at a prompt is the headless PNG of that screen, pixel for pixel', { skip: !hasReference && 'no reference tool' }, async () => {
    const page = await h.open(browser, server);
    await h.prompt(page, 1);
    const shot = await h.capture(page);
    const png = h.referencePng({ prompt: 1, charOn: shot.charOn, cursorOn: shot.cursorOn });
    assert.deepEqual(h.compare(shot, await h.decodePng(page, png)), { differing: 0, first: null });
    // What the page shows at scale 1 is the canvas itself.
    const seen = await h.decodePng(page, await page.locator('#screen').screenshot());
    const again = await h.capture(page);
    if (again.charOn === shot.charOn && again.cursorOn === shot.cursorOn) {
      assert.deepEqual(h.compare(seen, shot), { differing: 0, first: null });
    }
    await page.close();
  });

  test('what blinks blinks on the canvas while the program waits for a key, each phase the headless PNG of it', async () => {
    // The page's clock is Playwright's: the blink comes as the test moves time on, not by waiting for it.
    const page = await browser.newPage({ viewport: { width: 1000, height: 700 }, deviceScaleFactor: 1 });
    await page.clock.install();
    await page.goto(`http://127.0.0.1:${server.address().port}/?speed=0`);
    const first = await h.prompt(page, 1);
    const before = await h.capture(page);
    let s = first;
    for (let ms = 0; s.charOn === first.charOn && ms < 2000; ms += 50) {
      await page.clock.runFor(50);
      s = await h.state(page);
    }
    assert.notEqual(s.charOn, first.charOn, 'the characters never changed phase');
    assert.ok(s.frames > first.frames);
    assert.equal(s.keyReads, 1);  // still at the same prompt
    assert.equal(s.waiting, true);
    const after = await h.capture(page);
    assert.notEqual(h.compare(before, after).differing, 0);
    if (hasReference) {
      for (const shot of [before, after]) {
        const png = h.referencePng({ prompt: 1, charOn: shot.charOn, cursorOn: shot.cursorOn });
        assert.deepEqual(h.compare(shot, await h.decodePng(page, png)), { differing: 0, first: null });
      }
    }
    await page.close();
  });

  test('?adapter=ega&rows=43 starts the demo on an EGA with 43 rows', async () => {
    const page = await h.open(browser, server, '?adapter=ega&rows=43');
    const s = await h.prompt(page, 1);
    assert.equal(s.text.split('\n').filter((r) => r.length).length, 43);
    assert.match(await page.locator('#machine').textContent(), /ega, 43 rows/);
    const shot = await h.capture(page);
    assert.equal(`${shot.width}x${shot.height}`, '640x350');  // 8x8 cells, 344 of the EGA's 350 lines
    if (hasReference) {
      const png = h.referencePng({ adapter: 'ega', rows: 43, prompt: 1, charOn: shot.charOn, cursorOn: shot.cursorOn });
      assert.deepEqual(h.compare(shot, await h.decodePng(page, png)), { differing: 0, first: null });
    }
    await page.close();
  });

  test('an example from the page\'s list runs too, and its return from main shows as status 0', async () => {
    const page = await h.open(browser, server, '?program=example_menu');
    await h.prompt(page, 1);
    assert.match((await h.state(page)).text, /Main menu/);
    await page.keyboard.press('F1');  // help over the menu, until any key
    assert.match((await h.prompt(page, 2)).text, /Any key or a click closes this/);
    await page.keyboard.press('Enter');
    await h.prompt(page, 3);
    await page.keyboard.press('Escape');
    const s = await h.ended(page);
    assert.equal(s.status, 0);
    assert.match(s.text, /^[ \n]*$/);  // the screen it left, drawn before the end
    assert.equal(await page.locator('#status').textContent(), 'example_menu has ended normally. [exit status 0]');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a machine that cannot exist is refused, with the reason and status 78 on the page', async () => {
    const page = await h.open(browser, server, '?adapter=ega&rows=50');
    const s = await h.ended(page);
    assert.equal(s.status, 78);
    // In the address's words, not the PC's settings.
    assert.equal(await page.locator('#output').textContent(),
      "The page's address asks for adapter=ega&rows=50, but 50 rows need a VGA\n");
    assert.match(await page.locator('#status').textContent(), /could not start: .* \[exit status 78\]$/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a speed that is not one is refused as VUPC_SPEED is: the reason and status 78 on the page', async () => {
    for (const speed of ['-1', 'abc', '1e3']) {
      const page = await h.open(browser, server, `?speed=${speed}`);
      const s = await h.ended(page);
      assert.equal(s.status, 78, speed);
      assert.equal(await page.locator('#output').textContent(),
        `speed: not a speed "${speed}" (a number such as 2 or 0.5; 0: no waiting)\n`);
      assert.match(await page.locator('#status').textContent(), /\[exit status 78\]$/);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });
});
