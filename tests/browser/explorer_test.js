// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's page in a real browser: opened from disk, its buttons and
// keys, the query's setting and the link to what is shown, a refused setting,
// the way out of the canvas by Tab and Shift+Tab, the light's colour as the
// colour registers set it, and the end with Esc. What the page shows is
// compared with the headless recorder's picture of the same inputs, so a key
// the page delivered wrongly or a stale palette shows as differing pixels.
//   node explorer_test.js PAGE.html PATH/TO/beugung-record
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { pathToFileURL } = require('url');
const d = require('./page_driver');
const { readPng } = require('./png');

const [pageFile, recorder] = process.argv.slice(2).map((p) => path.resolve(p));

// Button centres (screen pixels): "+" of b, "+" of lambda.
const B_PLUS = [231, 326], LAMBDA_PLUS = [231, 371];
const PLOT = { x0: 14, y0: 31, x1: 626, y1: 223 };
const VALUES = { x0: 8, y0: 305, x1: 185, y1: 467 };  // the rows' names and values

// A grating from the query; the focus starts on b's "-".
const GRATING = ['anordnung=gitter', 'g=10', 'b=2', 'lambda=500', 'L=1'];
const query = (words) => `?${words.join('&')}`;

// The recorder's screen after the given inputs (DOS key codes or clicks,
// 100 ms apart from 500 ms on), once a pressed button has come up again;
// words are the program's arguments, as the page's query gives them.
function recorded(inputs, words = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'beugung-explorer-'));
  const args = ['--program', 'explorer'];
  inputs.forEach((input, i) => {
    const ms = 500 + 100 * i;
    args.push(...(Array.isArray(input) ? ['--click', `${ms}:${input[0]},${input[1]}`]
                                       : ['--key', `${ms}:${input}`]));
  });
  const end = 800 + 100 * inputs.length;
  args.push('--png', `${end}:${path.join(dir, 'screen.png')}`, '--until', String(end + 100), '--', ...words);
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

async function openExplorer(browser, words = []) {
  const opened = await d.openLesson(browser, pageFile, { query: words.length > 0 ? query(words) : '' });
  const start = await showsRecorded(opened.page, 'the explorer at its start', recorded([], words));
  return { ...opened, start };
}

// The link's words as NAME -> VALUE, and the link's address before them.
async function linkOf(page) {
  const href = await page.evaluate(() => {
    const a = document.getElementById('setting');
    return a.hidden ? null : a.href;
  });
  if (href === null) return null;
  const [base, search] = href.split('?');
  return { base, words: Object.fromEntries(search.split('&').map((w) => decodeURIComponent(w).split('='))) };
}

// Waits until the link's words hold what is expected; throws with the last.
async function linkShows(page, what, expected, ms = 5000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const link = await linkOf(page);
    if (link !== null && Object.entries(expected).every(([k, v]) => link.words[k] === v)) return link;
    if (Date.now() > deadline) {
      throw new Error(`${what}: the link shows ${JSON.stringify(link && link.words)}, ` +
                      `not ${JSON.stringify(expected)}`);
    }
    await page.waitForTimeout(50);
  }
}

const focused = (page) => page.evaluate(() => (document.activeElement || {}).id || '');
const placeOf = (page) => page.evaluate(() => {
  const r = document.getElementById('setting').getBoundingClientRect();
  return [document.getElementById('screen').dataset.picture, r.x, r.y, r.width, r.height].join(' ');
});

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

  ['the query sets the bench; the link carries what is shown and keeps its place', async (browser) => {
    const { context, page, errors } = await openExplorer(browser, GRATING);
    const link = await linkShows(page, 'the query', { anordnung: 'gitter', g: '10', b: '2', lambda: '500', L: '1' });
    assert.strictEqual(link.base, pathToFileURL(pageFile).href);
    assert.strictEqual(await page.textContent('#setting'), 'Link zu dieser Einstellung');
    const before = await placeOf(page);
    await page.keyboard.press('End');
    const changed = await linkShows(page, 'End on b', { b: '9.99', g: '10' });
    assert.strictEqual(await placeOf(page), before, 'a new setting moved the picture or the link');
    // Followed, the link shows that setting again.
    await page.goto(await page.getAttribute('#setting', 'href'));
    const words = Object.entries(changed.words).map(([k, v]) => `${k}=${v}`);
    await showsRecorded(page, 'the link followed', recorded([], words));
    assert.deepStrictEqual((await linkShows(page, 'the link followed', changed.words)).words, changed.words);
    assert.deepStrictEqual(errors, []);
    await context.close();
  }],

  ['PageUp, PageDown, Home, End and Shift+Tab as the program expects them', async (browser) => {
    // From the focus on b's "-" of the grating: the browser's keys, the DOS
    // codes of the same keys for the recorder, what the link then says.
    for (const [keys, codes, expected] of [
      [['PageUp'], [0, 73], { b: '3' }],
      [['PageDown'], [0, 81], { b: '1' }],
      [['Home'], [0, 71], { b: '0.1' }],
      [['End'], [0, 79], { b: '9.99' }],
      // Back to the arrangement's "+": PageDown there is one arrangement down.
      [['Shift+Tab', 'PageDown'], [0, 15, 0, 81], { anordnung: 'doppelspalt', b: '2' }],
      [['Tab', 'Tab', 'Shift+Tab', 'PageUp'], [9, 9, 0, 15, 0, 73], { b: '3', g: '10' }],
    ]) {
      const what = keys.join(' ');
      const { context, page } = await openExplorer(browser, GRATING);
      for (const key of keys) await page.keyboard.press(key);
      await linkShows(page, what, expected);
      await showsRecorded(page, what, recorded(codes, GRATING));
      assert.strictEqual(await focused(page), 'screen', `${what}: the canvas lost the focus`);
      await context.close();
    }
  }],

  ['no keyboard trap: Shift+Tab leaves from the first control, Tab from the last', async (browser) => {
    const { context, page } = await openExplorer(browser, GRATING);
    // Each step waits for its effect: the page learns the program's focus
    // only once the program has taken the key before.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('PageDown');
    await linkShows(page, 'the arrangement\'s "+"', { anordnung: 'doppelspalt' });
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('PageDown');
    const first = await linkShows(page, 'the arrangement\'s "-"', { anordnung: 'spalt' });
    assert.strictEqual(await focused(page), 'screen', 'Shift+Tab inside the program left the canvas');
    await page.keyboard.press('Shift+Tab');
    await page.waitForFunction(() => document.activeElement !== document.getElementById('screen'));
    await page.waitForTimeout(200);
    assert.deepStrictEqual((await linkOf(page)).words, first.words, 'Shift+Tab out of the canvas changed a value');

    // Back on the canvas by the pointer; Tab to "EXIT", then once more out
    // of the canvas onto the next of the page's controls, the link.
    await d.clickScreen(page, 320, 10);
    let tabs = 0;
    for (; tabs < 40 && (await focused(page)) === 'screen'; ++tabs) {
      await page.keyboard.press('Tab');
      await page.waitForTimeout(20);
    }
    // Next after the canvas: the first control of its text in the document.
    assert.ok(await page.evaluate(() => document.getElementById('panel').contains(document.activeElement)),
              `${tabs} Tabs: the focus is not on the panel's first control`);
    // Spalt has no g and no K: from the arrangement's "-" every other control
    // of its nine rows and "EXIT", then out.
    assert.strictEqual(tabs, 2 * 9 + 1, 'Tab left the canvas before "EXIT" or not from it');
    await page.keyboard.press('Shift+Tab');
    assert.strictEqual(await focused(page), 'screen', 'Shift+Tab from the panel did not come back');
    assert.strictEqual(await page.evaluate(() => document.body.dataset.status), undefined);
    await context.close();
  }],

  ['a setting it refuses: status 1, the program\'s German message in the status line', async (browser) => {
    for (const [words, message] of [
      [['lambda=800'], '"lambda=800": lambda ist Wellenl\u00e4nge in nm, ganz, von 380 bis 750, oder weiss.'],
      [['anordnung=gitter', 'farbe=rot'], '"farbe=rot" ist keine Einstellung. Einstellungen sind NAME=WERT; /h nennt sie.'],
    ]) {
      const { context, page } = await d.openLesson(browser, pageFile, { query: query(words) });
      await page.waitForFunction(() => document.body.dataset.status !== undefined, null, { timeout: 5000 });
      const [code, line, output] = await page.evaluate(() => [document.body.dataset.status,
                                                               document.getElementById('status').textContent,
                                                               document.getElementById('output').value]);
      assert.deepStrictEqual([code, line], ['1', `Das Programm ist beendet: ${message} (Status 1)`], words.join('&'));
      assert.ok(output.includes(`beugung-explorer: ${message}`), `output ${JSON.stringify(output)}`);
      assert.ok(await page.isVisible('#restart'), 'no "Neu starten"');
      assert.strictEqual(await linkOf(page), null, 'a link to a setting never shown');
      await context.close();
    }
  }],

  ['Esc ends it with status 0, in German; then Tab is the page\'s', async (browser) => {
    const { context, page } = await openExplorer(browser);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.status !== undefined, null, { timeout: 5000 });
    const [code, text] = await page.evaluate(() => [document.body.dataset.status,
                                                    document.getElementById('status').textContent]);
    assert.deepStrictEqual([code, text], ['0', 'Das Programm ist beendet.']);
    assert.ok(await page.isVisible('#restart'), 'no "Neu starten"');
    await page.focus('#screen');
    await page.keyboard.press('Tab');
    assert.strictEqual(await focused(page), 'restart', 'Tab after the end stayed on the canvas');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.notStrictEqual(await focused(page), 'screen', 'Shift+Tab after the end stayed on the canvas');
    await context.close();
  }],
];

d.runCases(cases, 'explorer: ');
