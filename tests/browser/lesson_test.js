// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson's page in a real browser: the four scenes with WEITER and EXIT,
// Enter and Esc, the automatic mode, the help and a bad parameter, and the
// browser's pixels against the headless recorder's for the same picture.
//   node lesson_test.js PAGE.html PATH/TO/beugung-record
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const d = require('./page_driver');
const { readPng } = require('./png');

const [pageFile, recorder] = process.argv.slice(2).map((p) => path.resolve(p));
const BLACK = '000000', LIGHT_GREY = 'aaaaaa', DARK_GREY = '555555';

// Telling places of each scene (screen pixels).
const scene1 = (s) => s.pixel(125, 100) === BLACK && s.count(BLACK, 363, 278, 427, 302) > 200;
const scene2 = (s) => s.pixel(165, 300) === BLACK && s.pixel(270, 40) === BLACK;
const scene3 = (s) => s.pixel(327, 300) === BLACK && s.pixel(165, 300) === LIGHT_GREY;
const scene4 = (s) => s.pixel(450, 220) === BLACK && s.count(DARK_GREY, 328, 0, 345, 30) > 20;
// The intensity curve's lower branch just below its peak: drawn after the peak.
const pastPeak = (s) => s.count(DARK_GREY, 535, 224, 546, 229) > 20;

function expectPixels(s, checks) {
  for (const [x, y, rgb, what] of checks) {
    assert.strictEqual(s.pixel(x, y), rgb, `${what} at screen (${x}, ${y})`);
  }
}

async function statusOf(page) {
  return page.evaluate(() => [document.body.dataset.status,
                              document.getElementById('status').textContent,
                              document.getElementById('output').value]);
}

async function waitForEnd(page, ms = 5000) {
  await page.waitForFunction(() => document.body.dataset.status !== undefined, null, { timeout: ms });
  return statusOf(page);
}

// The recorder's screen as palette colours; the moving part of scene 1 is
// where its pictures differ from each other.
function recorderScene1() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'beugung-browser-'));
  const times = [1500, 1700, 1900, 2100, 2300, 2500];
  const args = times.flatMap((t) => ['--png', `${t}:${path.join(dir, `s${t}.png`)}`]);
  const run = spawnSync(recorder, [...args, '--until', '2600'], { encoding: 'utf8', timeout: 20000 });
  assert.strictEqual(run.status, 3, `beugung-record: ${run.stderr}`);
  const pictures = times.map((t) => readPng(fs.readFileSync(path.join(dir, `s${t}.png`))));
  fs.rmSync(dir, { recursive: true });
  const band = { x0: d.W, y0: d.H, x1: -1, y1: -1 };
  for (let y = 0; y < d.H; ++y) {
    for (let x = 0; x < d.W; ++x) {
      const first = pictures[0].rgb(x, y);
      if (pictures.some((p) => p.rgb(x, y) !== first)) {
        band.x0 = Math.min(band.x0, x); band.y0 = Math.min(band.y0, y);
        band.x1 = Math.max(band.x1, x); band.y1 = Math.max(band.y1, y);
      }
    }
  }
  assert.ok(band.x1 > band.x0, 'the recorder shows no moving wave fronts in scene 1');
  // The fronts step on between the samples: a margin of a few pixels.
  const m = 3;
  const moving = (x, y) => x >= band.x0 - m && x <= band.x1 + m && y >= band.y0 - m && y <= band.y1 + m;
  return { picture: pictures[0], moving };
}

// Every pixel outside the wave fronts equals the recorder's, but for the
// pointer (which the recorder leaves out) in one 16 x 16 box; at a whole
// multiple every device pixel of a screen pixel's block shows its colour.
function compareStatic(s, reference) {
  const odd = [];
  for (let y = 0; y < d.H; ++y) {
    for (let x = 0; x < d.W; ++x) {
      const block = s.block(x, y);
      assert.ok(block.every((c) => c === block[0]), `screen pixel (${x}, ${y}) is blurred: ${block}`);
      if (!reference.moving(x, y) && block[0] !== reference.picture.rgb(x, y)) odd.push([x, y]);
    }
  }
  if (odd.length === 0) return;
  const xs = odd.map((p) => p[0]), ys = odd.map((p) => p[1]);
  const [x0, y0] = [Math.min(...xs), Math.min(...ys)];
  assert.ok(Math.max(...xs) - x0 < 16 && Math.max(...ys) - y0 < 16,
            `${odd.length} pixels differ from the recorder's, first at (${odd[0]}): ` +
            `${s.pixel(...odd[0])} instead of ${reference.picture.rgb(...odd[0])}`);
}

// The private memory of the browser's renderers, in MB, after the page's
// garbage is collected; Linux's own count, since what a restart left behind
// may lie outside the script's heap (compiled code, a module's memory).
async function rendererMemory(browser, page) {
  const cdp = await page.context().newCDPSession(page);
  for (let i = 0; i < 2; ++i) await cdp.send('HeapProfiler.collectGarbage');
  await cdp.detach();
  const info = await browser.newBrowserCDPSession();
  const { processInfo } = await info.send('SystemInfo.getProcessInfo');
  await info.detach();
  let kb = 0;
  for (const p of processInfo.filter((q) => q.type === 'renderer')) {
    const rollup = fs.readFileSync(`/proc/${p.id}/smaps_rollup`, 'utf8');
    for (const [, n] of rollup.matchAll(/^Private_(?:Clean|Dirty):\s+(\d+) kB/gm)) kb += Number(n);
  }
  return kb / 1024;
}

// n times: Ctrl+Break as soon as the lesson runs, then "Neu starten"; every
// run must have ended by the break.
async function restarts(page, n) {
  const ends = await page.evaluate(async (count) => {
    const seen = new Set();
    const ended = () => new Promise((resolve) => {
      const poll = () => (document.body.dataset.status !== undefined ? resolve() : setTimeout(poll, 2));
      poll();
    });
    for (let i = 0; i < count; ++i) {
      document.getElementById('screen').dispatchEvent(
          new KeyboardEvent('keydown', { key: 'Pause', code: 'Pause', ctrlKey: true, bubbles: true }));
      await ended();
      seen.add(document.body.dataset.status);
      document.getElementById('restart').click();
    }
    return [...seen];
  }, n);
  assert.deepStrictEqual(ends, ['255'], 'how the runs ended');
}

const cases = [
  ['the page: German, offline, one picture at 1x', async (browser) => {
    const requests = [];
    const { context, page, errors } = await d.openLesson(browser, pageFile);
    page.on('request', (r) => requests.push(r.url()));
    const s = await d.waitForShot(page, 'scene 1', scene1);
    assert.strictEqual(await page.title(), 'Beugung am Spalt');
    assert.strictEqual(await page.getAttribute('html', 'lang'), 'de');
    assert.ok((await page.getAttribute('#screen', 'aria-label')).length > 0);
    assert.deepStrictEqual(s.frame.width, 640);
    const remote = requests.filter((u) => !u.startsWith('file:') && !u.startsWith('data:'));
    assert.deepStrictEqual(remote, [], 'the page asked the network');
    assert.deepStrictEqual(errors, []);
    await context.close();
  }],

  ['manual: WEITER in the four scenes, EXIT, Neu starten', async (browser) => {
    const { context, page, errors } = await d.openLesson(browser, pageFile);
    let s = await d.waitForShot(page, 'scene 1', scene1);
    expectPixels(s, [[16, 456, LIGHT_GREY, 'the EXIT button\'s face']]);
    assert.ok(s.count(BLACK, 0, 0, 400, 25) > 1000, 'the credit lines');
    assert.ok(s.count(BLACK, 8, 446, 80, 470) > 100, 'the EXIT label');
    await d.clickScreen(page, 395, 290);
    await d.waitForShot(page, 'scene 2 after WEITER', scene2);
    await d.clickScreen(page, 406, 138);
    await d.waitForShot(page, 'scene 3 after WEITER', scene3);
    await d.clickScreen(page, 592, 381);
    s = await d.waitForShot(page, 'scene 4 after WEITER with the curve past its peak',
                            (t) => scene4(t) && pastPeak(t));
    expectPixels(s, [[548, 220, DARK_GREY, 'the intensity curve\'s peak on its axis'],
                     [550, 219, DARK_GREY, 'the tip of the intensity curve\'s peak'],
                     [327, 300, BLACK, 'the observation screen'],
                     [600, 400, LIGHT_GREY, 'the background'],
                     [16, 456, LIGHT_GREY, 'the EXIT button\'s face']]);
    await d.clickScreen(page, 240, 140);  // on to the final wait
    await page.waitForTimeout(800);
    assert.strictEqual((await statusOf(page))[0], undefined, 'the lesson ended before EXIT');
    await d.clickScreen(page, 50, 462);
    const [code, text] = await waitForEnd(page);
    assert.strictEqual(code, '0');
    assert.strictEqual(text, 'Das Programm ist beendet.');
    s = await d.shot(page);
    expectPixels(s, [[450, 220, BLACK, 'the last picture\'s intensity axis']]);
    assert.ok(await page.isVisible('#restart'), 'no "Neu starten"');
    // The ended program's picture still follows the page.
    await page.setViewportSize({ width: 1400, height: 1200 });
    await page.waitForFunction(() => document.getElementById('screen').dataset.picture.endsWith('1280 960'));
    expectPixels(await d.shot(page), [[450, 220, BLACK, 'the last picture, larger']]);
    await page.click('#restart');
    await d.waitForShot(page, 'scene 1 after Neu starten', scene1);
    assert.strictEqual((await statusOf(page))[0], undefined);
    assert.deepStrictEqual(errors, []);
    await context.close();
  }],

  ['keys: Esc changes nothing in a scene, Enter goes on like WEITER', async (browser) => {
    const reference = recorderScene1();
    const { context, page } = await d.openLesson(browser, pageFile);
    await d.waitForShot(page, 'scene 1', scene1);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(700);
    const s = await d.shot(page);
    assert.ok(scene1(s), 'scene 1 left after Esc');
    compareStatic(s, reference);
    await page.keyboard.press('Enter');
    await d.waitForShot(page, 'scene 2 after Enter', scene2);
    await context.close();
  }],

  ['the browser\'s pixels are the recorder\'s, sharp at 2x', async (browser) => {
    const reference = recorderScene1();
    for (const scale of [1, 2]) {
      const { context, page } = await d.openLesson(browser, pageFile, { scale });
      const s = await d.waitForShot(page, `scene 1 at ${scale}x`, scene1);
      assert.strictEqual(s.frame.width, 640 * scale, `the picture at ${scale}x`);
      compareStatic(s, reference);
      await context.close();
    }
  }],

  ['a resized page: the picture follows, clicks land', async (browser) => {
    const { context, page } = await d.openLesson(browser, pageFile);
    await d.waitForShot(page, 'scene 1', scene1);
    await page.setViewportSize({ width: 1400, height: 1200 });
    await page.waitForFunction(() => document.getElementById('screen').dataset.picture.endsWith('1280 960'));
    const s = await d.waitForShot(page, 'scene 1 at 2x', scene1);
    assert.strictEqual(s.png.rgb(0, 0), BLACK, 'the border');
    await d.clickScreen(page, 395, 290);
    await d.waitForShot(page, 'scene 2 after WEITER in the larger page', scene2);
    // Smaller than the screen: reduced smoothly, and clicks still land.
    await page.setViewportSize({ width: 520, height: 600 });
    await page.waitForFunction(() => document.getElementById('screen').dataset.picture.endsWith('520 390'));
    await page.waitForTimeout(300);
    const small = await d.shot(page);
    // An even area keeps its colour; the jaw's edge mixes black and grey.
    assert.strictEqual(small.pixel(600, 400), LIGHT_GREY, 'the background, reduced');
    assert.strictEqual(small.pixel(170, 300), BLACK, 'the jaw, reduced');
    await d.clickScreen(page, 406, 138);
    await page.waitForTimeout(1500);
    await page.setViewportSize({ width: 800, height: 620 });
    await d.waitForShot(page, 'scene 3 after WEITER in the smaller page', scene3);
    await context.close();
  }],

  ['fullscreen: the control, F11 and Alt+Enter toggle it and never reach the lesson', async (browser) => {
    const { context, page } = await d.openLesson(browser, pageFile);
    await d.waitForShot(page, 'scene 1', scene1);
    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.strictEqual(await fullscreen(), 'view');
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.focus('#screen');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.press('F11');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForTimeout(700);
    assert.ok(scene1(await d.shot(page)), 'Alt+Enter went on to scene 2');
    await context.close();
  }],

  ['a tap is a move, a press and a release', async (browser) => {
    // A touch screen's bar is taller (controls for a finger): 680 px high
    // keep the picture at 1x.
    const context = await browser.newContext({ viewport: { width: 800, height: 680 }, hasTouch: true, locale: 'de-DE' });
    const page = await context.newPage();
    await page.goto(require('url').pathToFileURL(pageFile).href);
    await d.waitForShot(page, 'scene 1', scene1);
    const [x, y] = await d.screenToPage(page, 395, 290);
    await page.touchscreen.tap(x, y);
    await d.waitForShot(page, 'scene 2 after a tap on WEITER', scene2);
    await context.close();
  }],

  ['Ctrl+Break: the toolkit\'s message under the canvas, status 255', async (browser) => {
    const { context, page } = await d.openLesson(browser, pageFile);
    await d.waitForShot(page, 'scene 1', scene1);
    await page.keyboard.press('Control+Pause');
    const [code, text, output] = await waitForEnd(page);
    assert.strictEqual(code, '255');
    assert.strictEqual(text, 'Das Programm wurde abgebrochen: Fehler oder Strg+Pause (Status 255).');
    assert.ok(output.includes('TARVELIN: Ctrl-Break pressed!!!'), `output ${JSON.stringify(output)}`);
    // The output box takes room from the picture, which is then reduced:
    // the jaw and the background at scales below 1x too.
    const last = await d.shot(page);
    assert.deepStrictEqual([last.pixel(125, 100), last.pixel(600, 400)], [BLACK, LIGHT_GREY], 'the last picture is gone');
    await context.close();
  }],

  ['automatic: no WEITER, scene 2 after about 20 s', async (browser) => {
    const { context, page } = await d.openLesson(browser, pageFile, { query: '?/a' });
    const first = await d.waitForShot(page, 'scene 1', (s) => s.pixel(125, 100) === BLACK);
    const shown = Date.now();
    await page.waitForTimeout(1500);
    assert.strictEqual((await d.shot(page)).count(BLACK, 363, 278, 427, 302), 0, 'a WEITER button');
    assert.strictEqual(first.pixel(165, 300), LIGHT_GREY);
    await page.waitForTimeout(12000);
    assert.ok(!scene2(await d.shot(page)), 'scene 2 within 13.5 s');
    await d.waitForShot(page, 'scene 2', scene2, 15000);
    const seconds = (Date.now() - shown) / 1000;
    assert.ok(seconds > 17 && seconds < 26, `scene 2 after ${seconds} s`);
    await context.close();
  }],

  ['a query that cannot be decoded: a message and "Neu starten" without parameters', async (browser) => {
    const message = (piece) => `Die Adresse enthält einen Parameter, der sich nicht lesen lässt: „${piece}“. ` +
                               '„Neu starten“ startet das Programm ohne Parameter.';
    for (const [query, piece] of [['?%FF', '%FF'], ['?%', '%'], ['?/a&%E4', '%E4']]) {
      const { context, page, errors } = await d.openLesson(browser, pageFile, { query });
      const [status, line, output] = await waitForEnd(page);
      assert.deepStrictEqual([status, line], ['address', message(piece)], query);
      assert.ok(output.includes(message(piece)), `${query}: output ${JSON.stringify(output)}`);
      assert.ok(await page.isVisible('#restart'), `${query}: no "Neu starten"`);
      assert.deepStrictEqual(errors, [], query);
      if (piece === '%E4') {
        // Not the automatic mode of the piece it could read: the lesson as
        // started plainly, with its WEITER.
        await page.click('#restart');
        await d.waitForShot(page, 'scene 1 with WEITER after Neu starten', scene1);
        assert.strictEqual((await statusOf(page))[0], undefined);
      }
      await context.close();
    }
  }],

  ['Neu starten frees what the last run held', async (browser) => {
    const { context, page, errors } = await d.openLesson(browser, pageFile);
    await d.waitForShot(page, 'scene 1', scene1);
    await restarts(page, 10);
    const before = await rendererMemory(browser, page);
    const n = 100;
    await restarts(page, n);
    const after = await rendererMemory(browser, page);
    // Each run kept about 0.2 MB when every start compiled the program anew.
    const perRestart = (after - before) / n;
    assert.ok(perRestart < 0.05, `the renderers grew from ${before.toFixed(1)} MB to ${after.toFixed(1)} MB ` +
                                 `in ${n} restarts: ${(perRestart * 1024).toFixed(0)} KB each`);
    await d.waitForShot(page, 'scene 1 after the last restart', scene1);
    assert.deepStrictEqual(errors, []);
    await context.close();
  }],

  ['/h shows the help, /x the illegal-parameter message, in the browser\'s language', async (browser) => {
    for (const [locale, query, code, text, message] of [
      ['de-DE', '?/h', '0', 'Das Programm ist beendet.', 'Parameter:  /a : Automatischer Ablauf\n            /? : Hilfe'],
      ['de-DE', '?/x', '1', 'Das Programm ist beendet: unzulässiger Parameter (Status 1).',
       '?- Unzulässiger Parameter. Hilfe mit /h.'],
      ['de-DE', '?/a&/h', '2', 'Das Programm ist beendet: falsche Anzahl von Parametern (Status 2).',
       '?- Falsche Anzahl von Parametern. Hilfe mit /h.'],
      ['en-US', '?/h', '0', 'The program has ended.', 'Parameters: /a : Automatic mode\n            /? : Help'],
      ['en-US', '?/x', '1', 'The program has ended: illegal parameter (status 1).',
       '?- Illegal parameter. Use /h to get help.'],
      // The page's own piece is no parameter of the program's.
      ['de-DE', '?lang=en&/a&/h', '2', 'The program has ended: wrong number of parameters (status 2).',
       '?- Wrong number of parameters. Use /h to get help.'],
    ]) {
      const { context, page } = await d.openLesson(browser, pageFile, { query, locale });
      const [status, line, output] = await waitForEnd(page);
      assert.deepStrictEqual([status, line], [code, text], `${locale} ${query}`);
      assert.ok(output.includes(message), `${locale} ${query}: output ${JSON.stringify(output)}`);
      assert.ok(await page.isVisible('#restart'), `${query}: no "Neu starten"`);
      assert.ok(await page.isVisible('#output'), `${query}: the output box is hidden`);
      await context.close();
    }
  }],
];

d.runCases(cases, '');
