// SPDX-License-Identifier: GPL-2.0-or-later
// The page in headless Chromium: load to first picture, click to pixels
// (a press on "WEITER" until its pressed face is on the canvas, 50 times),
// and the processor time of all Chromium processes over 10 s while scene 1
// animates and in the final wait, next to an empty page's in the same run.
//   node bench/browser_bench.js build/web/beugung.html
'use strict';
const fs = require('fs');
const path = require('path');
const d = require('../tests/browser/page_driver');

const pageFile = path.resolve(process.argv[2] || 'build/web/beugung.html');
const SECONDS = Number(process.env.SECONDS_MEASURED || 10);
const CLICKS = 50;
const FRAME_MS = 1000 / 60;
const hz = 100;  // Linux reports process times in clock ticks of 1/100 s

// Every process below this one: the browser and its helpers.
function descendants(root) {
  const parent = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (e) {
      // gone meanwhile
    }
  }
  const out = [];
  for (const pid of parent.keys()) {
    for (let p = parent.get(pid); p !== undefined && p > 1; p = parent.get(p)) {
      if (p === root) {
        out.push(pid);
        break;
      }
    }
  }
  return out;
}

function cpuTicks() {
  let ticks = 0;
  for (const pid of descendants(process.pid)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch (e) {
      // ended; its time is lost, which only lowers the figure
    }
  }
  return ticks;
}

async function cpuOver(page, seconds) {
  const a = cpuTicks();
  await page.waitForTimeout(seconds * 1000);
  return (cpuTicks() - a) / hz;
}

// Records, inside the page, when the canvas first shows a change of the
// WEITER button's face after a press.
function instrument() {
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  window.__bench = { downAt: 0, shownAt: 0, region: null, before: null };
  document.addEventListener('pointerdown', (e) => { window.__bench.downAt = e.timeStamp; }, true);
  CanvasRenderingContext2D.prototype.drawImage = function (...args) {
    const result = draw.apply(this, args);
    const b = window.__bench;
    if (this.canvas.id === 'screen' && b.region && b.downAt > 0 && b.shownAt === 0) {
      const [x, y, w, h] = b.region;
      const now = this.getImageData(x, y, w, h).data;
      if (b.before && now.some((v, i) => v !== b.before[i])) b.shownAt = performance.now();
    }
    return result;
  };
}

async function main() {
  const browser = await d.launch();
  const results = [];

  const { context, page } = await d.openLesson(browser, pageFile);
  await page.addInitScript(instrument);
  await page.reload();
  await page.waitForFunction(() => performance.getEntriesByName('beugung-first-picture').length > 0);
  const firstPictureMs = await page.evaluate(
      () => performance.getEntriesByName('beugung-first-picture')[0].startTime);
  results.push(['load to first picture', `${firstPictureMs.toFixed(1)} ms`]);
  await d.waitForShot(page, 'scene 1', (s) => s.count('000000', 363, 278, 427, 302) > 200);

  const animatingSeconds = await cpuOver(page, SECONDS);

  // WEITER's face, in canvas pixels.
  const f = await d.pictureFrame(page);
  const k = f.width / d.W;
  const region = [f.left + 365 * k, f.top + 280 * k, 60 * k, 20 * k];
  const [onX, onY] = await d.screenToPage(page, 395, 290);
  const [offX, offY] = await d.screenToPage(page, 600, 400);
  const latencies = [];
  for (let i = 0; i < CLICKS; ++i) {
    await page.mouse.move(onX, onY);
    await page.waitForTimeout(60);
    await page.evaluate((r) => {
      const canvas = document.getElementById('screen');
      Object.assign(window.__bench, {
        downAt: 0, shownAt: 0, region: r,
        before: canvas.getContext('2d').getImageData(...r).data,
      });
    }, region);
    await page.mouse.down();
    await page.waitForFunction(() => window.__bench.shownAt > 0, null, { timeout: 5000 });
    latencies.push(await page.evaluate(() => window.__bench.shownAt - window.__bench.downAt));
    // Leaving the button before the release keeps the scene.
    await page.mouse.move(offX, offY);
    await page.mouse.up();
    await page.waitForTimeout(60);
  }
  latencies.sort((a, b) => a - b);
  const median = latencies[CLICKS >> 1], worst = latencies[CLICKS - 1];
  const still1 = await d.shot(page);
  if (still1.count('000000', 363, 278, 427, 302) < 200) throw new Error('the presses left scene 1');
  results.push(['click to pixels, median of 50', `${median.toFixed(2)} ms`]);
  results.push(['click to pixels, worst of 50', `${worst.toFixed(2)} ms`]);

  // On to the final wait: Enter in each scene.
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Enter');
    await page.waitForTimeout(i === 0 ? 2500 : 1500);
  }
  const waitingSeconds = await cpuOver(page, SECONDS);
  const status = await page.evaluate(() => document.body.dataset.status);
  if (status !== undefined) throw new Error(`the lesson ended (status ${status}) before the final wait`);
  await context.close();

  // An empty page for the comparison, once the browser has settled.
  const blankContext = await browser.newContext();
  const blank = await blankContext.newPage();
  await blank.goto('about:blank');
  await blank.waitForTimeout(1000);
  const blankSeconds = await cpuOver(blank, SECONDS);
  await blankContext.close();
  await browser.close();

  const share = (s) => `${s.toFixed(2)} s CPU in ${SECONDS} s (${((100 * s) / SECONDS).toFixed(2)} % of a core)`;
  results.push(['CPU, scene 1 animating', share(animatingSeconds)]);
  results.push(['CPU, final wait', share(waitingSeconds)]);
  results.push(['CPU, about:blank', share(blankSeconds)]);
  for (const [what, value] of results) console.log(`${what.padEnd(32)} ${value}`);

  // The goals, as ratios against limits of the same run.
  const checks = [
    ['median click to pixels / one frame', median / FRAME_MS, 1],
    ['worst click to pixels / two frames', worst / (2 * FRAME_MS), 1],
    ['final wait CPU / (about:blank CPU + 1 % of a core)', waitingSeconds / (blankSeconds + 0.01 * SECONDS), 1],
    ['animating CPU / 5 % of a core', animatingSeconds / (0.05 * SECONDS), 1],
  ];
  let over = 0;
  for (const [what, ratio, limit] of checks) {
    const ok = ratio <= limit;
    if (!ok) ++over;
    console.log(`${ok ? 'ok  ' : 'OVER'} ${what}: ${ratio.toFixed(2)} (limit ${limit})`);
  }
  process.exit(over === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(2);
});
