// SPDX-License-Identifier: GPL-2.0-or-later
// The start page index.html beside the pages: its language as the pages pick
// theirs, its links, which open the lesson, the automatic lesson and the
// explorer from disk and from a static server and keep a chosen language,
// and on a phone its text size and its targets for a finger.
//   node start_page_test.js build/web/index.html
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { pathToFileURL } = require('url');
const d = require('./page_driver');

const startFile = path.resolve(process.argv[2]);
const BLACK = '000000';
// Scene 1 shown, and its WEITER button (the manual mode only).
const scene1 = (s) => s.pixel(125, 100) === BLACK;
const weiter = (s) => s.count(BLACK, 363, 278, 427, 302) > 200;

async function open(browser, url, { locale = 'de-DE', width = 800, height = 620, touch = false } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, locale, hasTouch: touch,
                                             isMobile: touch, deviceScaleFactor: touch ? 3 : 1 });
  const page = await context.newPage();
  page.setDefaultTimeout(15000);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  return { context, page, errors };
}

const words = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  title: document.title,
  links: ['lesson', 'automatic', 'explorer'].map((id) => {
    const a = document.getElementById(id);
    return `${a.textContent} -> ${a.getAttribute('href')}`;
  }),
  current: document.querySelector('#languages a[aria-current]').id,
}));

const GERMAN = {
  lang: 'de', title: 'Beugung am Spalt – Seiten für den Unterricht',
  links: ['Beugung am Spalt -> beugung.html', 'Beugung am Spalt – automatisch -> beugung.html?/a',
          'Beugung – Experimentierfeld -> beugung-explorer.html'],
  current: 'lang-de',
};
const ENGLISH = {
  lang: 'en', title: 'Diffraction at a slit – pages for the classroom',
  links: ['Diffraction at a slit -> beugung.html', 'Diffraction at a slit – automatic -> beugung.html?/a',
          'Diffraction – Explorer -> beugung-explorer.html'],
  current: 'lang-en',
};
// A language the address chose goes with every link.
const withLanguage = (expected, lang) => ({
  ...expected,
  links: expected.links.map((l) => l + (l.includes('?') ? '&' : '?') + `lang=${lang}`),
});

// The build's directory over HTTP, as a school's plain static server has it:
// a directory's address gives its index.html.
function serve(dir) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Follows the link with the id from the start page at url and checks where
// it leads: the page's title and language, and the lesson's mode by its
// WEITER button.
async function follow(browser, url, id, { locale = 'de-DE', title, lang, manual }) {
  const { context, page, errors } = await open(browser, url, { locale });
  await Promise.all([page.waitForNavigation(), page.click(`#${id}`)]);
  await d.pictureFrame(page);
  assert.strictEqual(await page.title(), title, `${id}: the title of the page it opens`);
  assert.strictEqual(await page.getAttribute('html', 'lang'), lang, `${id}: the page's language`);
  if (manual !== undefined) {
    const first = await d.waitForShot(page, `${id}: scene 1`, scene1);
    await page.waitForTimeout(manual ? 0 : 1500);
    const s = manual ? first : await d.shot(page);
    assert.strictEqual(weiter(s), manual, `${id}: WEITER ${manual ? 'missing' : 'in the automatic mode'}`);
  }
  assert.strictEqual(await page.evaluate(() => document.body.dataset.status), undefined,
                     `${id}: the program ended at once`);
  assert.deepStrictEqual(errors, [], id);
  await context.close();
}

const startUrl = pathToFileURL(startFile).href;

const cases = [
  ['its language: the browser\'s first one it knows, else German; the address\'s wins and goes with the links', async (browser) => {
    for (const [locale, query, expected] of [
      ['de-DE', '', GERMAN], ['fr-FR', '', GERMAN], ['en-GB', '', ENGLISH],
      ['de-DE', '?lang=en', withLanguage(ENGLISH, 'en')], ['en-US', '?lang=de', withLanguage(GERMAN, 'de')],
    ]) {
      const { context, page, errors } = await open(browser, startUrl + query, { locale });
      assert.deepStrictEqual(await words(page), expected, `${locale} ${query}`);
      assert.deepStrictEqual(errors, [], `${locale} ${query}`);
      await context.close();
    }
    // The switch: the other language at the same address.
    const { context, page } = await open(browser, startUrl);
    await Promise.all([page.waitForNavigation(), page.click('#lang-en')]);
    assert.deepStrictEqual(await words(page), withLanguage(ENGLISH, 'en'), 'after the switch');
    await context.close();
  }],

  ['its links open the lesson, the automatic lesson and the explorer from disk', async (browser) => {
    await follow(browser, startUrl, 'lesson', { title: 'Beugung am Spalt', lang: 'de', manual: true });
    await follow(browser, startUrl, 'automatic', { title: 'Beugung am Spalt', lang: 'de', manual: false });
    await follow(browser, startUrl, 'explorer', { title: 'Beugung – Experimentierfeld', lang: 'de' });
    // A language chosen on the start page is the page's too.
    await follow(browser, `${startUrl}?lang=en`, 'automatic',
                 { title: 'Diffraction at a slit', lang: 'en', manual: false });
  }],

  ['from a static server, the directory\'s address for the start page', async (browser) => {
    const server = await serve(path.dirname(startFile));
    try {
      const url = `http://127.0.0.1:${server.address().port}/`;
      await follow(browser, url, 'automatic', { title: 'Beugung am Spalt', lang: 'de', manual: false });
      await follow(browser, url, 'explorer', { title: 'Beugung – Experimentierfeld', lang: 'de' });
    } finally {
      server.close();
    }
  }],

  ['on a phone: the width of the phone, text of 16 px and more, links as targets for a finger', async (browser) => {
    const { context, page } = await open(browser, startUrl, { width: 390, height: 844, touch: true });
    const seen = await page.evaluate(() => {
      const texts = [...document.querySelectorAll('h1, a, p')];
      return {
        width: document.documentElement.scrollWidth,
        small: texts.filter((e) => parseFloat(getComputedStyle(e).fontSize) < 16)
          .map((e) => `${e.id || e.tagName} ${getComputedStyle(e).fontSize}`),
        targets: [...document.querySelectorAll('a[href]')].map((a) => [a.id, a.getBoundingClientRect()])
          .filter(([, r]) => r.width < 44 || r.height < 44).map(([id, r]) => `${id} ${r.width} x ${r.height}`),
      };
    });
    assert.deepStrictEqual(seen, { width: 390, small: [], targets: [] });
    await context.close();
  }],
];

d.runCases(cases, 'start page: ');
