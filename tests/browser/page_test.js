// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the programs: on a phone (touch targets, hints that name
// touch, the bar that moves no picture, the output box only with output,
// the hint to turn it), the keyboard after the end, and its two languages
// (the browser's, the switch, the lesson's English title on the canvas
// against the recorder's).
//   node page_test.js LESSON.html EXPLORER.html PATH/TO/beugung-record
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const d = require('./page_driver');
const { readPng } = require('./png');

const [lessonFile, explorerFile, recorder] = process.argv.slice(2).map((p) => path.resolve(p));
const PHONE = { width: 390, height: 844, touch: true, scale: 3 };
const PHONE_ON_ITS_SIDE = { width: 844, height: 390, touch: true, scale: 3 };
// The explorer's EXIT, the lesson's title line (screen pixels).
const EXIT = [602, 12];
const TITLE = { x0: 8, y0: 2, x1: 360, y1: 11 };
// Names of keys a hint for touch must not mention.
const KEY_NAMES = /\b(Enter|Esc|F11|Alt|Tab|Umschalt|Shift|Strg|Ctrl|Pos1|Home|End|Bild↑|Bild↓|Page Up|Page Down)\b/;

const pageBox = (page, selector) => page.evaluate((s) => {
  const r = document.querySelector(s).getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height };
}, selector);
const ended = (page) => page.waitForFunction(() => document.body.dataset.status !== undefined, null,
                                             { timeout: 5000 });
// The picture in the canvas, the canvas and the controls that are always there.
const where = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const boxes = ['screen', 'fullscreen', 'languages'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return `${id} ${r.x} ${r.y} ${r.width} ${r.height}`;
  });
  return [canvas.dataset.picture, ...boxes].join(', ');
});
const focused = (page) => page.evaluate(() => (document.activeElement || {}).id || '');

// Every control of the page that is shown is a target for a finger.
async function smallControls(page) {
  return page.evaluate(() => [...document.querySelectorAll('#bar button, #bar a')]
    .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden')
    .map((e) => [e.id, e.getBoundingClientRect()])
    .filter(([, r]) => r.width < 44 || r.height < 44)
    .map(([id, r]) => `${id} ${r.width} x ${r.height}`));
}

// The recorder's lesson at 2.5 s, its screen texts in the given locale's language.
function recordedLesson(lang) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'beugung-page-'));
  const file = path.join(dir, 'screen.png');
  const env = { ...process.env, LANG: lang, LC_ALL: '', LC_MESSAGES: '', LANGUAGE: '' };
  const run = spawnSync(recorder, ['--png', `2500:${file}`, '--until', '2600'], { encoding: 'utf8', env, timeout: 20000 });
  assert.strictEqual(run.status, 3, `beugung-record: ${run.stderr}`);
  const picture = readPng(fs.readFileSync(file));
  fs.rmSync(dir, { recursive: true });
  return picture;
}
const GERMAN_TITLE = recordedLesson('de_DE.UTF-8'), ENGLISH_TITLE = recordedLesson('en_US.UTF-8');

function titleDiffers(s, picture) {
  for (let y = TITLE.y0; y <= TITLE.y1; ++y) {
    for (let x = TITLE.x0; x <= TITLE.x1; ++x) if (s.pixel(x, y) !== picture.rgb(x, y)) return true;
  }
  return false;
}

async function showsTitle(page, what, picture) {
  await d.waitForShot(page, what, (s) => !titleDiffers(s, picture), 5000);
}

// What the page says in its own words, once its program runs.
const ownWords = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  title: document.title,
  status: document.getElementById('status').textContent,
  restart: document.getElementById('restart').textContent,
  fullscreen: document.getElementById('fullscreen').textContent,
  screen: document.getElementById('screen').getAttribute('aria-label'),
  languages: document.getElementById('languages').getAttribute('aria-label'),
}));

const cases = [
  ['a phone: controls for a finger, hints without keys, no empty output box, the panel\'s text', async (browser) => {
    for (const [file, name] of [[lessonFile, 'lesson'], [explorerFile, 'explorer']]) {
      const { context, page, errors } = await d.openLesson(browser, file, PHONE);
      await d.pictureFrame(page);
      const canvas = await pageBox(page, '#screen');
      assert.deepStrictEqual([canvas.x, canvas.width], [0, PHONE.width], `${name}: the picture is not as wide as the phone`);
      assert.deepStrictEqual(await smallControls(page), [], `${name}: controls smaller than 44 x 44`);
      await page.waitForFunction(() => document.querySelector('#panel button'), null, { timeout: 5000 });
      const [hint, title, outputHidden, panelHidden] = await page.evaluate(() => [
        document.getElementById('hint').textContent, document.getElementById('fullscreen').title,
        document.getElementById('output').hidden, document.getElementById('panel').hidden]);
      assert.ok(hint.length > 0 && !KEY_NAMES.test(hint), `${name}: the hint names keys: ${hint}`);
      assert.ok(!KEY_NAMES.test(title), `${name}: the full screen button names keys: ${title}`);
      assert.ok(outputHidden, `${name}: an empty output box`);
      assert.ok(!panelHidden, `${name}: the panel's text is not shown`);
      assert.ok(await page.isVisible('#turn'), `${name}: no hint to turn the phone`);
      // Only the explorer offers a link to what it shows; "Neu starten" only after the end.
      assert.strictEqual(await page.isVisible('#setting'), name === 'explorer', `${name}: the link`);
      assert.ok(!(await page.isVisible('#restart')), `${name}: "Neu starten" while it runs`);
      assert.deepStrictEqual(errors, []);
      await context.close();
    }
  }],

  ['on its side the picture is larger and no hint asks to turn it', async (browser) => {
    const { context, page } = await d.openLesson(browser, lessonFile, PHONE_ON_ITS_SIDE);
    await d.pictureFrame(page);
    const canvas = await pageBox(page, '#screen');
    assert.ok(canvas.height === PHONE_ON_ITS_SIDE.height && canvas.width > PHONE.width,
              `the canvas ${canvas.width} x ${canvas.height} on its side`);
    assert.ok(!(await page.isVisible('#turn')), 'a hint to turn a phone that is turned');
    assert.deepStrictEqual(await smallControls(page), []);
    await context.close();
  }],

  ['the end moves no picture: the status keeps its room, output has a place of its own', async (browser) => {
    // Where the page is, how the program ends, whether it writes.
    for (const [file, options, end, writes] of [
      [explorerFile, PHONE, (page) => page.keyboard.press('Escape'), false],
      [explorerFile, {}, (page) => page.keyboard.press('Escape'), false],
      [explorerFile, PHONE, async (page) => page.touchscreen.tap(...(await d.screenToPage(page, ...EXIT))), false],
      [lessonFile, PHONE, (page) => page.keyboard.press('Control+Pause'), true],
    ]) {
      const what = `${path.basename(file)} at ${options.width || 800} px, ${end}`;
      const { context, page } = await d.openLesson(browser, file, options);
      await d.pictureFrame(page);
      await page.waitForTimeout(500);
      const before = await where(page);
      await end(page);
      await ended(page);
      assert.ok(await page.isVisible('#restart'), `${what}: no "Neu starten"`);
      assert.strictEqual(await page.isVisible('#output'), writes, `${what}: the output box`);
      await page.waitForTimeout(300);
      assert.strictEqual(await where(page), before, `${what}: the picture or the controls moved`);
      if (options.touch) assert.deepStrictEqual(await smallControls(page), [], what);
      await context.close();
    }
  }],

  ['after the explorer has ended Tab goes from the canvas to "Neu starten", Shift+Tab back', async (browser) => {
    for (const [how, end] of [
      ['Esc', (page) => page.keyboard.press('Escape')],
      ['EXIT', (page) => d.clickScreen(page, ...EXIT)],
    ]) {
      const { context, page } = await d.openLesson(browser, explorerFile);
      await d.pictureFrame(page);
      await page.waitForTimeout(300);
      await end(page);
      await ended(page);
      assert.strictEqual(await page.evaluate(() => document.body.dataset.status), '0', how);
      await page.focus('#screen');
      await page.keyboard.press('Tab');
      assert.strictEqual(await focused(page), 'restart', `${how}: Tab after the end`);
      await page.keyboard.press('Shift+Tab');
      assert.strictEqual(await focused(page), 'screen', `${how}: Shift+Tab from "Neu starten"`);
      await page.keyboard.press('Shift+Tab');
      assert.notStrictEqual(await focused(page), 'screen', `${how}: Shift+Tab after the end stayed on the canvas`);
      await context.close();
    }
  }],

  ['an English browser gets English words and the lesson\'s English title; the switch gives German back', async (browser) => {
    const { context, page, errors } = await d.openLesson(browser, lessonFile, { locale: 'en-US', query: '?/a' });
    await showsTitle(page, 'DIFFRACTION AT A SLIT', ENGLISH_TITLE);
    assert.ok(titleDiffers(await d.shot(page), GERMAN_TITLE), 'the English title is the German one');
    assert.deepStrictEqual(await ownWords(page), {
      lang: 'en', title: 'Diffraction at a slit', status: 'The lesson is running.', restart: 'Restart',
      fullscreen: 'Full screen', screen: 'Screen of the lesson Diffraction at a slit', languages: 'Language',
    });
    assert.ok(/Enter: NEXT/.test(await page.textContent('#hint')));
    // The switch keeps the program's arguments: still the automatic mode.
    const href = await page.getAttribute('#lang-de', 'href');
    assert.ok(href.endsWith('?/a&lang=de'), href);
    await page.click('#lang-de');
    await showsTitle(page, 'BEUGUNG AM SPALT after the switch', GERMAN_TITLE);
    assert.deepStrictEqual(await ownWords(page), {
      lang: 'de', title: 'Beugung am Spalt', status: 'Die Lektion läuft.', restart: 'Neu starten',
      fullscreen: 'Vollbild', screen: 'Bildschirm der Lektion Beugung am Spalt', languages: 'Sprache',
    });
    assert.strictEqual(await page.getAttribute('#lang-de', 'aria-current'), 'true');
    assert.ok((await page.getAttribute('#lang-en', 'href')).endsWith('?/a&lang=en'));
    assert.deepStrictEqual(errors, []);
    await context.close();
  }],

  ['the language: the browser\'s first one the page knows, else German; the address\'s wins', async (browser) => {
    for (const [locale, query, lang] of [
      ['en-GB', '', 'en'], ['de-AT', '', 'de'], ['fr-FR', '', 'de'], ['de-DE', '?lang=en', 'en'],
      ['en-US', '?lang=de', 'de'],
    ]) {
      const { context, page } = await d.openLesson(browser, lessonFile, { locale, query });
      await d.pictureFrame(page);
      assert.strictEqual(await page.getAttribute('html', 'lang'), lang, `${locale} ${query}`);
      await context.close();
    }
    // The explorer's link to its setting keeps a language the address chose.
    const { context, page } = await d.openLesson(browser, explorerFile, { query: '?b=2&lang=en' });
    await page.waitForFunction(() => !document.getElementById('setting').hidden);
    const link = await page.getAttribute('#setting', 'href');
    assert.ok(/[?&]b=2(&|$)/.test(link) && link.endsWith('&lang=en'), link);
    assert.strictEqual(await page.textContent('#setting'), 'Link to this setting');
    assert.strictEqual(await page.evaluate(() => document.body.dataset.status), undefined, 'lang=en refused');
    await context.close();
  }],
];

d.runCases(cases, 'page: ');
