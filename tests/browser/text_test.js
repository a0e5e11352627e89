// SPDX-License-Identifier: GPL-2.0-or-later
// The screen's text in the page's document, as a screen reader, a phone and
// the keyboard find it: the lesson's panel and its buttons by role and name,
// pressed through the document (also in fullscreen), a new panel announced
// once; the explorer's rows as spin buttons whose value follows the canvas
// buttons they press; on a phone the text readable and WEITER a target for a
// finger.
//   node text_test.js LESSON.html EXPLORER.html
'use strict';
const assert = require('assert');
const path = require('path');
const d = require('./page_driver');

const [lessonFile, explorerFile] = process.argv.slice(2).map((p) => path.resolve(p));
const PHONE = { width: 390, height: 844, touch: true, scale: 3 };
const BLACK = '000000';
const TITLE_1 = 'BEUGUNG AM SPALT', TITLE_2 = 'PRINZIP VON HUYGHENS';
const LINE_1 = 'Monochromatisches Licht fällt';
// Telling places of scenes 1 and 2 (screen pixels), as lesson_test.js has them.
const scene1 = (s) => s.pixel(125, 100) === BLACK && s.count(BLACK, 363, 278, 427, 302) > 200;
const scene2 = (s) => s.pixel(165, 300) === BLACK && s.pixel(270, 40) === BLACK;
const WEITER = [395, 290];
const VALUES = { x0: 8, y0: 305, x1: 185, y1: 467 };  // the explorer's rows' names and values

const tree = (page) => page.locator('body').ariaSnapshot();

// Every text the live region is given, from the page's start on.
async function watchNews(page) {
  await page.addInitScript(() => {
    window.__news = [];
    new MutationObserver((records) => {
      const news = document.getElementById('news');
      if (news && records.some((r) => news.contains(r.target)) && news.textContent.trim() !== '') {
        window.__news.push(news.textContent);
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
}

async function scene1Tree(page) {
  const weiter = page.getByRole('button', { name: 'WEITER', exact: true });
  await weiter.waitFor({ state: 'attached' });
  await page.getByRole('heading', { name: TITLE_1, exact: true }).waitFor({ state: 'attached' });
  const snapshot = await tree(page);
  assert.ok(snapshot.includes(`heading "${TITLE_1}"`), snapshot);
  assert.ok(new RegExp(`paragraph: ${LINE_1}`).test(snapshot), snapshot);
  assert.ok(snapshot.includes('button "WEITER"') && snapshot.includes('button "EXIT"'), snapshot);
  // The title before its text, the text before its button.
  assert.ok(snapshot.indexOf(TITLE_1) < snapshot.indexOf(LINE_1) &&
            snapshot.indexOf(LINE_1) < snapshot.indexOf('button "WEITER"'), snapshot);
  return weiter;
}

function changedIn(a, b, box) {
  let n = 0;
  for (let y = box.y0; y <= box.y1; ++y) for (let x = box.x0; x <= box.x1; ++x) if (a.pixel(x, y) !== b.pixel(x, y)) ++n;
  return n;
}

const cases = [
  ['lesson: scene 1 in the tree, WEITER pressed there brings scene 2, each panel announced once', async (browser) => {
    const context = await browser.newContext({ viewport: { width: 800, height: 620 }, locale: 'de-DE' });
    const page = await context.newPage();
    await watchNews(page);
    await page.goto(require('url').pathToFileURL(lessonFile).href);
    await d.waitForShot(page, 'scene 1', scene1);
    const weiter = await scene1Tree(page);
    await weiter.press('Enter');
    await page.getByRole('heading', { name: TITLE_2, exact: true }).waitFor({ state: 'attached' });
    await d.waitForShot(page, 'scene 2 after WEITER in the tree', scene2);
    // The news of scene 1 may still be there for a while; the panel has moved on.
    assert.ok(!(await page.locator('#panel').ariaSnapshot()).includes(TITLE_1), 'scene 1\'s title is still read');
    await page.waitForTimeout(800);
    const news = await page.evaluate(() => window.__news);
    assert.deepStrictEqual(news.map((n) => [n.includes(TITLE_1), n.includes(TITLE_2)]), [[true, false], [false, true]],
                           `announced: ${JSON.stringify(news)}`);
    assert.ok(news[0].includes(LINE_1), 'scene 1 announced without its text');
    await context.close();
  }],

  ['lesson: shown pressed is aria-pressed; at the end the controls take no focus and the text stays', async (browser) => {
    const { context, page } = await d.openLesson(browser, lessonFile);
    await d.waitForShot(page, 'scene 1', scene1);
    const weiter = await scene1Tree(page);
    assert.strictEqual(await weiter.getAttribute('aria-pressed'), null, 'WEITER pressed before a press');
    await page.mouse.move(...(await d.screenToPage(page, ...WEITER)));
    await page.mouse.down();
    await page.waitForFunction(() => document.querySelector('#panel button[aria-pressed="true"]'));
    assert.strictEqual(await weiter.getAttribute('aria-pressed'), 'true');
    await page.mouse.up();
    await page.getByRole('heading', { name: TITLE_2, exact: true }).waitFor({ state: 'attached' });
    await page.keyboard.press('Control+Pause');
    await page.waitForFunction(() => document.body.dataset.status !== undefined);
    assert.ok((await page.getByRole('button', { name: 'WEITER' }).isDisabled()), 'WEITER live after the end');
    await page.getByRole('heading', { name: TITLE_2, exact: true }).waitFor({ state: 'attached' });
    await context.close();
  }],

  ['lesson in fullscreen: picture and text go fullscreen together, WEITER works there', async (browser) => {
    const { context, page } = await d.openLesson(browser, lessonFile);
    await d.waitForShot(page, 'scene 1', scene1);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    assert.deepStrictEqual(await page.evaluate(() => {
      const full = document.fullscreenElement;
      return ['screen', 'panel', 'news'].map((id) => full.contains(document.getElementById(id)));
    }), [true, true, true], 'the fullscreen element lacks the canvas or its text');
    const weiter = await scene1Tree(page);
    await weiter.press('Enter');
    await page.getByRole('heading', { name: TITLE_2, exact: true }).waitFor({ state: 'attached' });
    await d.waitForShot(page, 'scene 2 in fullscreen', scene2);
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'fullscreen left');
    await context.close();
  }],

  ['explorer: "Spalt b" a spin button with its value; ArrowUp and its buttons change value and picture', async (browser) => {
    const { context, page, errors } = await d.openLesson(browser, explorerFile);
    const spin = page.getByRole('spinbutton', { name: 'Spalt b' });
    await spin.waitFor({ state: 'attached' });
    assert.strictEqual(await spin.getAttribute('aria-valuetext'), '2,00 µm');
    assert.ok((await spin.ariaSnapshot()).includes('spinbutton "Spalt b": 2,00 µm'), await spin.ariaSnapshot());
    await page.waitForTimeout(300);
    let before = await d.shot(page);
    // How the value is changed, and what it is then.
    for (const [how, change, value] of [
      ['ArrowUp', () => spin.press('ArrowUp'), '2,10 µm'],
      ['"Spalt b +"', () => page.getByRole('button', { name: 'Spalt b +' }).press('Enter'), '2,20 µm'],
      ['"Spalt b −"', () => page.getByRole('button', { name: 'Spalt b −' }).press('Enter'), '2,10 µm'],
      ['ArrowDown', () => spin.press('ArrowDown'), '2,00 µm'],
    ]) {
      await change();
      await page.waitForFunction((v) => document.querySelector('[role=spinbutton][aria-label="Spalt b"]')
                                          .getAttribute('aria-valuetext') === v, value, { timeout: 5000 })
        .catch(async () => assert.fail(`${how}: the value is ${await spin.getAttribute('aria-valuetext')}, not ${value}`));
      const after = await d.waitForShot(page, `${how}: the picture`, (s) => changedIn(before, s, VALUES) > 10);
      before = after;
    }
    // The rows' readouts are plain text, the program's own characters in
    // them, and no value change was announced.
    const all = await tree(page);
    for (const text of ['Spaltminima', 'sin\u03B8 = m\u03BB/b', 'I/I\u2080'])
      assert.ok(all.includes(text), `the readouts lack ${text}:\n${all}`);
    assert.ok(await page.getByRole('spinbutton', { name: 'Licht \u03BB' }).count() === 1, 'no row "Licht λ"');
    // A sign the canvas shows grey is out of use in the tree too.
    assert.deepStrictEqual(await Promise.all(['Ordnung m \u2212', 'Ordnung m +'].map((name) =>
      page.getByRole('button', { name }).getAttribute('aria-disabled'))), ['true', null]);
    assert.strictEqual(await page.evaluate(() => document.querySelector('[aria-live="polite"]#news').textContent
                                                   .includes('2,10')), false);
    assert.deepStrictEqual(errors, []);
    await context.close();
  }],

  ['a phone: the panel\'s text readable on the page, WEITER a target for a finger that moves on', async (browser) => {
    const { context, page } = await d.openLesson(browser, lessonFile, PHONE);
    const line = page.locator('#panel .line', { hasText: LINE_1 });
    await line.waitFor();
    const [size, visible] = await line.evaluate((e) => [parseFloat(getComputedStyle(e).fontSize),
                                                         e.getBoundingClientRect().height > 0]);
    assert.ok(size >= 16 && visible, `the panel's text at ${size} px`);
    const weiter = page.getByRole('button', { name: 'WEITER' });
    const box = await weiter.boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `WEITER ${box.width} x ${box.height}`);
    const small = await page.evaluate(() => [...document.querySelectorAll('#panel button')]
      .map((b) => b.getBoundingClientRect()).filter((r) => r.width < 44 || r.height < 44).length);
    assert.strictEqual(small, 0, 'buttons of the panel smaller than 44 x 44');
    await weiter.tap();
    await page.getByRole('heading', { name: TITLE_2, exact: true }).waitFor();
    await d.waitForShot(page, 'scene 2 after a tap on the page\'s WEITER', scene2);
    await context.close();
  }],
];

d.runCases(cases, 'text: ');
