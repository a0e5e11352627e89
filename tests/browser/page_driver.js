// SPDX-License-Identifier: GPL-2.0-or-later
// Drives the lesson's page in Debian's Chromium: open it from disk, read the
// canvas as screen pixels, click screen pixels, run a test's cases. Shared by
// the browser tests and the browser benchmark.
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { chromium } = require('playwright-core');
const { readPng } = require('./png');

const W = 640, H = 480;

// Chromium as the system has it; the test never downloads a browser.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) {
      // not in this directory
    }
  }
  return '/usr/bin/chromium';
}

async function launch() {
  // Chromium's sandbox refuses to start as root; a user keeps it.
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    args: asRoot ? ['--no-sandbox'] : [],
    timeout: 30000,
  });
}

// Opens the page; resolves once the program has laid out its picture. In
// 800 x 620 a whole 1x (2x at scale 2) is at least 85 % of the scale that
// fits while the output box is hidden, so the picture is shown by whole
// pixels. The browser prefers German
// unless the case asks for another locale; touch makes it a phone's.
async function openLesson(browser, pageFile, { query = '', width = 800, height = 620, scale = 1,
                                               locale = 'de-DE', touch = false } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, locale,
                                             hasTouch: touch, isMobile: touch });
  const page = await context.newPage();
  page.setDefaultTimeout(15000);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(pathToFileURL(pageFile).href + query);
  return { context, page, errors };
}

// Where the picture sits, in device pixels of the canvas, and the canvas box
// in CSS pixels.
async function pictureFrame(page) {
  await page.waitForFunction(() => document.getElementById('screen').dataset.picture);
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const [left, top, width, height] = canvas.dataset.picture.split(' ').map(Number);
    const r = canvas.getBoundingClientRect();
    return { left, top, width, height, box: { x: r.x, y: r.y, width: r.width, height: r.height },
             ratio: canvas.width / r.width };
  });
}

const sameFrame = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// A screenshot of the canvas as the browser shows it; pixel(x, y) reads the
// screen pixel (x, y) at the middle of its block, block(x, y) all the device
// pixels that show it (whole-multiple scales). The frame read before the
// screenshot must still hold after it: the page lays the picture out anew at
// its next rendering step (after a resize; at the end, whose status line and
// "Neu starten" make the bar under the canvas taller), and a screenshot taken
// after that step but read with the frame from before it reads every pixel
// from the wrong place.
async function shot(page) {
  let f = await pictureFrame(page), png = null;
  for (let attempt = 1; ; ++attempt) {
    png = readPng(await page.screenshot({ clip: f.box, scale: 'device' }));
    const after = await pictureFrame(page);
    if (sameFrame(after, f)) break;
    if (attempt === 10) {
      throw new Error(`the picture keeps moving: ${JSON.stringify(f)}, then ${JSON.stringify(after)}`);
    }
    f = after;
  }
  const k = f.width / W;
  const pixel = (x, y) => png.rgb(f.left + Math.floor((x + 0.5) * k), f.top + Math.floor((y + 0.5) * k));
  const block = (x, y) => {
    const out = [];
    for (let dy = 0; dy < k; ++dy)
      for (let dx = 0; dx < k; ++dx) out.push(png.rgb(f.left + x * k + dx, f.top + y * k + dy));
    return out;
  };
  const count = (rgb, x0, y0, x1, y1) => {
    let n = 0;
    for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) if (pixel(x, y) === rgb) ++n;
    return n;
  };
  return { frame: f, png, pixel, block, count };
}

// The CSS position of screen pixel (x, y)'s middle.
async function screenToPage(page, x, y) {
  const f = await pictureFrame(page);
  return [f.box.x + (f.left + ((x + 0.5) * f.width) / W) / f.ratio,
          f.box.y + (f.top + ((y + 0.5) * f.height) / H) / f.ratio];
}

async function clickScreen(page, x, y) {
  const [px, py] = await screenToPage(page, x, y);
  await page.mouse.click(px, py);
}

// Takes screenshots until test(shot) holds; throws with what was last seen.
async function waitForShot(page, what, test, ms = 10000) {
  const deadline = Date.now() + ms;
  let last = null;
  for (;;) {
    last = await shot(page);
    if (test(last)) return last;
    if (Date.now() > deadline) throw new Error(`${what}: not shown within ${ms} ms`);
    await page.waitForTimeout(100);
  }
}

// Runs [name, async (browser) => ...] cases in one browser, those whose name
// holds BROWSER_TEST_ONLY if set, and exits 1 if any failed. Each case is
// bounded, and so is the whole run (the script that starts it).
async function runCases(cases, prefix) {
  const only = process.env.BROWSER_TEST_ONLY;
  let failed = 0;
  try {
    const browser = await launch();
    for (const [name, run] of cases) {
      if (only && !name.includes(only)) continue;
      const started = Date.now();
      let timer;
      try {
        await Promise.race([run(browser), new Promise((_, reject) => {
          timer = setTimeout(() => reject(new Error('timed out after 60 s')), 60000);
        })]);
        console.log(`ok   ${prefix}${name} (${Date.now() - started} ms)`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${prefix}${name}: ${e.message}`);
      } finally {
        clearTimeout(timer);
      }
    }
    await browser.close();
  } catch (e) {
    console.error(e);
    process.exit(1);
  }
  process.exit(failed === 0 ? 0 : 1);
}

module.exports = { W, H, launch, openLesson, pictureFrame, shot, screenToPage, clickScreen, waitForShot,
                   runCases };
