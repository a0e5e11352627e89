// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's page in a real browser: opened from disk, its buttons and
// keys, the light's colour as the colour registers set it, and the end with
// Esc. What the page shows is compared with the headless recorder's picture
// of the same inputs, so a key the page delivered wrongly or a stale palette
// shows as differing pixels.
//   node explorer_test.js PAGE.html PATH/TO/beugung-record
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const d = require('./page_driver');
const { readPng } = require('./png');

const [pageFile, recorder] = process.argv.slice(2).map((p) => path.resolve(p));

// Button centres (screen pixels): "+" of b, "+" of lambda.
const B_PLUS = [221, 320], LAMBDA_PLUS = [221, 344];
const PLOT = { x0: 14, y0: 31, x1: 626, y1: 293 };
const VALUES = { x0: 8, y0: 307, x1: 172, y1: 400 };  // the values beside the buttons

// The recorder's screen after the given inputs (DOS key codes or clicks,
// 100 ms apart from 500 ms on), once a pressed button has come up again.
function recorded(inputs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'beugung-explorer-'));
  const args = ['--program', 'explorer'];
  inputs.forEach((input, i) => {
    const ms = 500 + 100 * i;
    args.push(...(Array.isArray(input) ? ['--click', `${ms}:${input[0]},${input[1]}`]
                                       : ['--key', `${ms}:${input}`]));
  });
  const end = 800 + 100 * inputs.length;
  args.push('--png', `${end}:${path.join(dir, 'screen.png')}`, '--until', String(end + 100));
  const run = spawnSync(recorder, args, { encoding: 'utf8', timeout: 20000 });
  assert.strictEqual(run.status, 3, `beugung-record ${args.join(' ')}: ${run.stderr}`);
  const picture = readPng(fs.readFileSync(path.join(dir, 'screen.png')));
  fs.rmSync(dir, { recursive: true });
  return picture;
}

// The screen pixels where the shot differs from the picture, but for the
// pointer (which the recorder leaves out) in one 16 x 16 box.
function differences(s, picture) {
  const odd = [];
  for (let y = 0; y < d.H; ++y) {
    for (let x = 0; x < d.W; ++x) if (s.pixel(x, y) !== picture.rgb(x, y)) odd.push([x, y]);
  }
  if (odd.length === 0) return [];
  const xs = odd.map((p) => p[0]), ys = odd.map((p) => p[1]);
  const x0 = Math.min(...xs), y0 = Math.min(...ys);
  return Math.max(...xs) - x0 < 16 && Math.max(...ys) - y0 < 16 ? [] : odd;
}

async function showsRecorded(page, what, picture) {
  try {
    return await d.waitForShot(page, what, (s) => differences(s, picture).length === 0, 5000);
  } catch (e) {
    const s = await d.shot(page);
    const odd = differences(s, picture);
    throw new Error(`${what}: ${odd.length} pixels differ from the recorder's, first at (${odd[0]}): ` +
                    `${s.pixel(...odd[0])} instead of ${picture.rgb(...odd[0])}`);
  }
}

function changedIn(a, b, box) {
  let n = 0;
  for (let y = box.y0; y <= box.y1; ++y) for (let x = box.x0; x <= box.x1; ++x) if (a.pixel(x, y) !== b.pixel(x, y)) ++n;
  return n;
}

function count(s, rgb, box) {
  let n = 0;
  for (let y = box.y0; y <= box.y1; ++y) for (let x = box.x0; x <= box.x1; ++x) if (s.pixel(x, y) === rgb) ++n;
  return n;
}

// The light's colour: the plot's most frequent colour that is none of the
// EGA's sixteen.
const EGA = new Set(['000000', '0000aa', '00aa00', '00aaaa', 'aa0000', 'aa00aa', 'aa5500', 'aaaaaa',
                     '555555', '5555ff', '55ff55', '55ffff', 'ff5555', 'ff55ff', 'ffff55', 'ffffff']);
function lightOf(s) {
  const seen = new Map();
  for (let y = PLOT.y0; y <= PLOT.y1; ++y) {
    for (let x = PLOT.x0; x <= PLOT.x1; ++x) {
      const c = s.pixel(x, y);
      if (!EGA.has(c)) seen.set(c, (seen.get(c) || 0) + 1);
    }
  }
  const [rgb, n] = [...seen.entries()].sort((a, b) => b[1] - a[1])[0] || [null, 0];
  assert.ok(n > 100, `no light in the plot (${n} pixels of ${rgb})`);
  return rgb;
}

async function openExplorer(browser) {
  const opened = await d.openLesson(browser, pageFile);
  const start = await showsRecorded(opened.page, 'the explorer at its start', recorded([]));
  return { ...opened, start };
}

const cases = [
  ['the page: its title, from disk, offline, the picture the recorder\'s', async (browser) => {
    const requests = [];
    const { context, page, errors } = await d.openLesson(browser, pageFile);
    page.on('request', (r) => requests.push(r.url()));
    await showsRecorded(page, 'the explorer at its start', recorded([]));
    assert.strictEqual(await page.title(), 'Beugung \u2013 Experimentierfeld');
    assert.strictEqual(await page.getAttribute('html', 'lang'), 'de');
    assert.ok((await page.getAttribute('#screen', 'aria-label')).length > 0);
    const remote = requests.filter((u) => !u.startsWith('file:') && !u.startsWith('data:'));
    assert.deepStrictEqual(remote, [], 'the page asked the network');
    assert.deepStrictEqual(errors, []);
    await context.close();
  }],

  ['a click on "+" beside b changes the readout and the curve', async (browser) => {
    const { context, page, start } = await openExplorer(browser);
    await d.clickScreen(page, ...B_PLUS);
    const after = await showsRecorded(page, 'b after "+"', recorded([B_PLUS]));
    assert.ok(changedIn(start, after, VALUES) > 10, 'the value of b is as before');
    assert.ok(changedIn(start, after, PLOT) > 50, 'the curve is as before');
    await context.close();
  }],

  ['the light\'s colour follows the colour registers', async (browser) => {
    const { context, page, start } = await openExplorer(browser);
    const clicks = [LAMBDA_PLUS, LAMBDA_PLUS, LAMBDA_PLUS, LAMBDA_PLUS, LAMBDA_PLUS];
    for (const at of clicks) await d.clickScreen(page, ...at);
    const reference = recorded(clicks);
    const after = await showsRecorded(page, 'lambda 50 nm longer', reference);
    const before = lightOf(start), now = lightOf(after);
    assert.notStrictEqual(now, before, 'the light kept its colour');
    assert.strictEqual(count(after, before, PLOT), 0, `the old light ${before} is still in the plot`);
    await context.close();
  }],

  ['keys as the program expects them, Tab kept on the canvas', async (browser) => {
    // Browser keys, and the DOS codes the recorder gets for the same state.
    for (const [keys, codes] of [
      [['Tab', 'Enter'], [9, 13]],
      [['ArrowUp', 'ArrowUp'], [0, 72, 0, 72]],
      [['ArrowRight', 'ArrowLeft', 'ArrowLeft'], [0, 77, 0, 75, 0, 75]],
      [['Tab', 'Tab', 'Shift+Equal', 'Tab', 'Tab', 'NumpadSubtract'], [9, 9, 43, 9, 9, 45]],
      [['NumpadAdd', 'Minus', 'Minus'], [43, 45, 45]],
      [['ArrowDown'], [0, 80]],
    ]) {
      const { context, page } = await openExplorer(browser);
      for (const key of keys) await page.keyboard.press(key);
      await showsRecorded(page, keys.join(' '), recorded(codes));
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen',
                         `${keys.join(' ')}: the canvas lost the focus`);
      await context.close();
    }
  }],

  ['Esc ends it with status 0, in German', async (browser) => {
    const { context, page } = await openExplorer(browser);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.status !== undefined, null, { timeout: 5000 });
    const [code, text] = await page.evaluate(() => [document.body.dataset.status,
                                                    document.getElementById('status').textContent]);
    assert.deepStrictEqual([code, text], ['0', 'Das Programm ist beendet.']);
    assert.ok(await page.isVisible('#restart'), 'no "Neu starten"');
    await context.close();
  }],
];

d.runCases(cases, 'explorer: ');
