// SPDX-License-Identifier: GPL-2.0-or-later
// The pages in headless Chromium, each against the browser's own floor in the
// same run:
// - the lesson: load to first picture, click to pixels (a press on "WEITER"
//   until its pressed face is on the canvas, 50 times), the processor time of
//   all Chromium processes over SECONDS s while scene 1 animates (the pointer
//   away from the canvas, then resting over it) and in the final wait;
// - the explorer: its processor time while nothing is pressed, and key to
//   pixels at its most (a grating of K = 50 slits of N = 200 sources: PageUp
//   and PageDown on b, until the new value and the redrawn plot are on the
//   canvas, KEYS times), against the same keys natively in the same run
//   (bench/explorer_page_keys_bench.cpp in beugung_bench: the page at most
//   twice the native cost; a miss is shown, it sets no status);
// - the floors: a trivial canvas that changes as many pixels per frame, as
//   often, through the same put and draw as the lesson's page, and an empty
//   page for the waiting cases.
// What Chromium itself needs to show changes varies with the machine and the
// browser's version, so a page's figure means something only as a ratio to
// such a floor.
//   node bench/browser_bench.js build/web/beugung.html [build/web/beugung-explorer.html [build/release/beugung_bench]]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const d = require('../tests/browser/page_driver');

const pageFile = path.resolve(process.argv[2] || 'build/web/beugung.html');
const explorerFile = path.resolve(process.argv[3] || path.join(path.dirname(pageFile), 'beugung-explorer.html'));
const nativeBench = path.resolve(process.argv[4] || path.join(__dirname, '../build/release/beugung_bench'));
const SECONDS = Number(process.env.SECONDS_MEASURED || 10);
const CLICKS = 50;
const KEYS = 30;
// 10 000 sources; b steps between 4 and 5 um by PageUp and PageDown.
const EXPLORER_GRATING = '?anordnung=gitter&K=50&N=200&g=20&b=4';
const FRAME_MS = 1000 / 60;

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

// Nanoseconds on a processor of each one's threads, by Chromium's process
// type, from the scheduler: the clock ticks of /proc/PID/stat are too coarse
// for a page that waits.
function cpuByProcess() {
  const out = new Map();
  for (const pid of descendants(process.pid)) {
    try {
      const type = (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/) || [0, 'browser'])[1];
      let ns = 0;
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
      }
      out.set(pid, { type, ns });
    } catch (e) {
      // ended; its time is lost, which only lowers the figure
    }
  }
  return out;
}

// Seconds of processor time over the next SECONDS s; with BENCH_PROCESSES
// set, also each process's share.
async function cpuOver(page, what) {
  const a = cpuByProcess();
  await page.waitForTimeout(SECONDS * 1000);
  const b = cpuByProcess();
  let ns = 0;
  const parts = [];
  for (const [pid, { type, ns: now }] of b) {
    const spent = now - (a.has(pid) ? a.get(pid).ns : 0);
    ns += spent;
    if (spent > 0) parts.push(`${type} ${pid}: ${((100 * spent) / 1e9 / SECONDS).toFixed(2)} %`);
  }
  if (process.env.BENCH_PROCESSES) console.log(`${what}: ${parts.join(', ')}`);
  return ns / 1e9;
}

// Records, inside the page, when the canvas first shows a change of the
// WEITER button's face after a press, and what the page puts into its
// picture: the frames with a put and the area each one changed.
function instrument() {
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  window.__bench = { downAt: 0, shownAt: 0, region: null, before: null };
  // A key's press, when a region (the value's text) first shows a change,
  // and when the plot's box is next drawn: canvas pixels.
  // askedAt: the first animation frame asked for after the press, which the
  // page does at the program's first present: what the program's redraw took.
  window.__keys = { at: 0, askedAt: 0, valueAt: 0, plotAt: 0, region: null, plot: null, before: null };
  document.addEventListener('keydown', (e) => { window.__keys.at = e.timeStamp; }, true);
  const ask = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    const k = window.__keys;
    if (k.at > 0 && k.askedAt === 0) k.askedAt = performance.now();
    return ask.call(window, callback);
  };
  window.__puts = { counting: false, calls: 0, frames: 0, area: 0, width: 0, lastAt: -1, box: null };
  const endFrame = (p) => {
    if (p.box === null) return;
    ++p.frames;
    p.width += p.box[2] - p.box[0];
    p.area += (p.box[2] - p.box[0]) * (p.box[3] - p.box[1]);
    p.box = null;
  };
  window.__endPutFrame = () => endFrame(window.__puts);
  document.addEventListener('pointerdown', (e) => { window.__bench.downAt = e.timeStamp; }, true);
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
    const p = window.__puts;
    if (this.canvas.id !== 'screen') ++p.calls;
    if (p.counting && this.canvas.id !== 'screen') {
      const now = performance.now();
      // The puts of one animation frame come within the same task.
      if (now - p.lastAt > 2) endFrame(p);
      p.lastAt = now;
      const r = w === undefined ? [dx, dy, dx + image.width, dy + image.height] : [x, y, x + w, y + h];
      p.box = p.box === null ? r
          : [Math.min(p.box[0], r[0]), Math.min(p.box[1], r[1]), Math.max(p.box[2], r[2]), Math.max(p.box[3], r[3])];
    }
    return put.apply(this, arguments);
  };
  CanvasRenderingContext2D.prototype.drawImage = function (...args) {
    const result = draw.apply(this, args);
    const b = window.__bench;
    if (this.canvas.id === 'screen' && b.region && b.downAt > 0 && b.shownAt === 0) {
      const [x, y, w, h] = b.region;
      const now = this.getImageData(x, y, w, h).data;
      if (b.before && now.some((v, i) => v !== b.before[i])) b.shownAt = performance.now();
    }
    const k = window.__keys;
    if (this.canvas.id === 'screen' && k.region && k.at > 0 && args.length === 9) {
      const [dx, dy, dw, dh] = args.slice(5);
      const [px, py, pw, ph] = k.plot;
      if (k.plotAt === 0 && dx < px + pw && px < dx + dw && dy < py + ph && py < dy + dh) {
        k.plotAt = performance.now();
      }
      if (k.valueAt === 0) {
        const [x, y, w, h] = k.region;
        const now = this.getImageData(x, y, w, h).data;
        if (now.some((v, i) => v !== k.before[i])) k.valueAt = performance.now();
      }
    }
    return result;
  };
}

// The floor of an animation: a 640 x 480 picture on a canvas of the lesson's
// size and place, where a w x h rectangle flips between two colours `rate`
// times a second, put and drawn at the next animation frame as the lesson's
// page does it.
function floorPage({ rate, w, h, canvasW, canvasH, place }) {
  return `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="${canvasW}" height="${canvasH}"></canvas><script>
const ctx = document.getElementById('c').getContext('2d', { alpha: false });
const source = document.createElement('canvas');
source.width = 640; source.height = 480;
const sourceCtx = source.getContext('2d', { alpha: false });
// Not top: a script's own name must not meet the window's.
const [placeLeft, placeTop, width, height] = ${JSON.stringify(place)};
const k = width / 640;
const pixels = new ImageData(640, 480);
const x = 320 - (${w} >> 1), y = 240 - (${h} >> 1);
let n = 0;
window.floorFrames = 0;
ctx.imageSmoothingEnabled = false;
setInterval(() => {
  ++n;
  for (let row = y; row < y + ${h}; ++row)
    for (let i = (row * 640 + x) * 4, end = i + ${w} * 4; i < end; i += 4) {
      pixels.data[i] = n & 1 ? 255 : 0;
      pixels.data[i + 3] = 255;
    }
  requestAnimationFrame(() => {
    ++window.floorFrames;
    sourceCtx.putImageData(pixels, 0, 0, x, y, ${w}, ${h});
    ctx.drawImage(source, x, y, ${w}, ${h}, placeLeft + x * k, placeTop + y * k, ${w} * k, ${h} * k);
  });
}, ${1000 / rate});
</script></body></html>`;
}

// The page's keys natively in ms, or null (with the reason) when they cannot
// be measured: the median of NATIVE_RUNS processes, each the median of five
// repetitions of explorer_page_keys. One process keeps its speed throughout,
// but processes differ by up to 40 % (2.6 or 3.6 ms on the same machine).
const NATIVE_RUNS = 5;

function nativeKeyMs() {
  if (!fs.existsSync(nativeBench)) return [null, `no ${nativeBench}`];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'browser-bench-'));
  try {
    const out = path.join(dir, 'native.json');
    const runs = [];
    for (let i = 0; i < NATIVE_RUNS; ++i) {
      execFileSync(nativeBench, ['--benchmark_filter=^explorer_page_keys$', '--benchmark_repetitions=5',
                                 `--benchmark_out=${out}`, '--benchmark_out_format=json'], { stdio: 'ignore' });
      const median = JSON.parse(fs.readFileSync(out, 'utf8')).benchmarks
          .find((b) => b.run_name === 'explorer_page_keys' && b.aggregate_name === 'median' && !b.error_occurred);
      if (!median) return [null, 'explorer_page_keys measured nothing'];
      runs.push(median.real_time * { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[median.time_unit]);
    }
    runs.sort((a, b) => a - b);
    return [runs[NATIVE_RUNS >> 1], ''];
  } catch (e) {
    return [null, e.message.split('\n')[0]];
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function measureBlank(browser) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto('about:blank');
  await page.waitForTimeout(1000);
  const seconds = await cpuOver(page, 'empty page');
  await context.close();
  return seconds;
}

async function main() {
  // Before the browser starts, so that neither takes processor time from the other.
  const [nativeMs, nativeWhy] = nativeKeyMs();
  const browser = await d.launch();
  const results = [];
  const row = (what, value) => results.push([what, value]);

  // The instruments in place before the first load: a reload would leave the
  // first document's renderer running beside the measured one.
  // The German lesson: the press and its face are measured on WEITER. At
  // 800 x 620 the picture is shown at a whole 1x, as the tests see it.
  const context = await browser.newContext({ viewport: { width: 800, height: 620 }, locale: 'de-DE' });
  await context.addInitScript(instrument);
  const page = await context.newPage();
  page.setDefaultTimeout(15000);
  await page.goto(pathToFileURL(pageFile).href);
  await page.waitForFunction(() => performance.getEntriesByName('beugung-first-picture').length > 0, null, { polling: 50 });
  const firstPictureMs = await page.evaluate(
      () => performance.getEntriesByName('beugung-first-picture')[0].startTime);
  row('load to first picture', `${firstPictureMs.toFixed(1)} ms`);
  // No screenshot and no waiting for an animation frame before or between
  // the measurements (the waits poll by a timer): after either, Chromium's
  // browser process and a renderer keep costing some 2 to 5 % of a core. The
  // presses below find "WEITER" by its pressed face.
  await page.waitForTimeout(1500);

  await page.evaluate(() => { window.__puts.counting = true; });
  const animatingSeconds = await cpuOver(page, 'scene 1 animating');
  const puts = await page.evaluate(() => {
    window.__endPutFrame();
    window.__puts.counting = false;
    return window.__puts;
  });
  if (puts.frames < SECONDS) throw new Error(`scene 1 put only ${puts.frames} frames in ${SECONDS} s`);
  const rate = puts.frames / SECONDS;
  const floorW = Math.max(1, Math.round(puts.width / puts.frames));
  const floorH = Math.max(1, Math.round(puts.area / puts.frames / floorW));
  row('scene 1 puts', `${rate.toFixed(1)} frames/s, ${Math.round(puts.area / puts.frames)} pixels a frame`);

  // The same with the toolkit's pointer resting over the canvas beside the
  // wave fronts: its rectangle is put with theirs in every frame.
  const [restX, restY] = await d.screenToPage(page, 200, 200);
  await page.mouse.move(restX, restY);
  await page.waitForTimeout(500);
  await page.evaluate(() => { window.__puts.calls = 0; });
  const restingSeconds = await cpuOver(page, 'scene 1 animating, pointer resting');
  const restingPuts = await page.evaluate(() => window.__puts.calls);
  row('scene 1 puts, pointer resting', `${(restingPuts / SECONDS).toFixed(1)} puts/s`);

  // WEITER's face, in canvas pixels.
  const f = await d.pictureFrame(page);
  const canvasSize = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return [c.width, c.height];
  });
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
    await page.waitForFunction(() => window.__bench.shownAt > 0, null, { timeout: 5000, polling: 5 });
    latencies.push(await page.evaluate(() => window.__bench.shownAt - window.__bench.downAt));
    // Leaving the button before the release keeps the scene.
    await page.mouse.move(offX, offY);
    await page.mouse.up();
    await page.waitForTimeout(60);
  }
  latencies.sort((a, b) => a - b);
  const median = latencies[CLICKS >> 1], worst = latencies[CLICKS - 1];
  const weiterBlack = await page.evaluate(({ left, top, k }) => {
    const pixels = document.getElementById('screen').getContext('2d');
    let n = 0;
    for (let y = 278; y <= 302; ++y) {
      for (let x = 363; x <= 427; ++x) {
        const v = pixels.getImageData(left + Math.floor((x + 0.5) * k), top + Math.floor((y + 0.5) * k), 1, 1).data;
        if (v[0] === 0 && v[1] === 0 && v[2] === 0) ++n;
      }
    }
    return n;
  }, { left: f.left, top: f.top, k });
  if (weiterBlack < 200) throw new Error('the presses left scene 1');
  row('click to pixels, median of 50', `${median.toFixed(2)} ms`);
  row('click to pixels, worst of 50', `${worst.toFixed(2)} ms`);

  // On to the final wait: Enter in each scene.
  for (let i = 0; i < 4; ++i) {
    await page.keyboard.press('Enter');
    await page.waitForTimeout(i === 0 ? 2500 : 1500);
  }
  // The last scene's panel gone, the final picture put.
  await page.waitForTimeout(2000);
  const waitingSeconds = await cpuOver(page, 'final wait');
  const status = await page.evaluate(() => document.body.dataset.status);
  if (status !== undefined) throw new Error(`the lesson ended (status ${status}) before the final wait`);
  await context.close();

  const floorContext = await browser.newContext({ viewport: { width: 800, height: 620 }, locale: 'de-DE' });
  const floor = await floorContext.newPage();
  const floorErrors = [];
  floor.on('pageerror', (e) => floorErrors.push(e.message));
  await floor.setContent(floorPage({
    rate, w: floorW, h: floorH, canvasW: canvasSize[0], canvasH: canvasSize[1],
    place: [f.left, f.top, f.width, f.height],
  }));
  await floor.waitForTimeout(1000);
  const floorStart = await floor.evaluate(() => window.floorFrames);
  const floorSeconds = await cpuOver(floor, 'floor');
  // A floor that draws nothing would make every page look expensive.
  const floorDrawn = (await floor.evaluate(() => window.floorFrames)) - floorStart;
  if (floorErrors.length > 0 || !(floorDrawn >= 0.8 * rate * SECONDS)) {
    throw new Error(`the floor page drew ${floorDrawn} frames in ${SECONDS} s: ${floorErrors.join('; ')}`);
  }
  await floorContext.close();

  const explorer = await d.openLesson(browser, explorerFile);
  await explorer.page.waitForFunction(
      () => performance.getEntriesByName('beugung-first-picture').length > 0, null, { polling: 50 });
  // Its start drawn and put, the pointer away from every control.
  await explorer.page.mouse.move(790, 690);
  await explorer.page.waitForTimeout(1000);
  const explorerSeconds = await cpuOver(explorer.page, 'explorer waiting');
  const explorerStatus = await explorer.page.evaluate(() => document.body.dataset.status);
  if (explorerStatus !== undefined) throw new Error(`the explorer ended (status ${explorerStatus})`);
  await explorer.context.close();

  // Key to pixels in the explorer at 10 000 sources, the focus on b's row.
  const grating = await browser.newContext({ viewport: { width: 800, height: 620 }, locale: 'de-DE' });
  await grating.addInitScript(instrument);
  const gratingPage = await grating.newPage();
  gratingPage.setDefaultTimeout(15000);
  await gratingPage.goto(pathToFileURL(explorerFile).href + EXPLORER_GRATING);
  await gratingPage.waitForFunction(() => !document.getElementById('setting').hidden, null, { polling: 50 });
  await gratingPage.focus('#screen');
  await gratingPage.waitForTimeout(1000);
  const ef = await d.pictureFrame(gratingPage);
  const ek = ef.width / d.W;
  // b's value in its row, and the plot (explorer/explorer.h's boxes).
  const valueBox = [ef.left + 94 * ek, ef.top + 320 * ek, 92 * ek, 13 * ek];
  const plotBox = [ef.left + 14 * ek, ef.top + 31 * ek, 613 * ek, 193 * ek];
  const keyLatencies = [], keyDrawing = [];
  for (let i = 0; i < KEYS; ++i) {
    const up = i % 2 === 0;
    await gratingPage.evaluate(([region, plot]) => {
      Object.assign(window.__keys, {
        at: 0, askedAt: 0, valueAt: 0, plotAt: 0, region, plot,
        before: document.getElementById('screen').getContext('2d').getImageData(...region).data,
      });
    }, [valueBox, plotBox]);
    await gratingPage.keyboard.press(up ? 'PageUp' : 'PageDown');
    await gratingPage.waitForFunction(() => window.__keys.valueAt > 0 && window.__keys.plotAt > 0, null,
                                      { timeout: 5000, polling: 5 });
    const [latency, drawing, href] = await gratingPage.evaluate(() => {
      const k = window.__keys;
      return [Math.max(k.valueAt, k.plotAt) - k.at, k.askedAt - k.at, document.getElementById('setting').href];
    });
    // Each press moved b; a press the program refused would measure nothing.
    if (!href.includes(`&b=${up ? 5 : 4}&`)) throw new Error(`press ${i + 1}: the link shows ${href}`);
    keyLatencies.push(latency);
    keyDrawing.push(drawing);
    await gratingPage.waitForTimeout(60);
  }
  await grating.close();
  keyLatencies.sort((a, b) => a - b);
  keyDrawing.sort((a, b) => a - b);
  const keyMedian = keyLatencies[KEYS >> 1], keyWorst = keyLatencies[KEYS - 1];
  row(`explorer key to its present, median of ${KEYS}`, `${keyDrawing[KEYS >> 1].toFixed(2)} ms`);
  row(`explorer key to pixels, median of ${KEYS}`, `${keyMedian.toFixed(2)} ms`);
  row(`explorer key to pixels, worst of ${KEYS}`, `${keyWorst.toFixed(2)} ms`);
  row('explorer, the same keys natively', nativeMs === null ? `not measured: ${nativeWhy}` : `${nativeMs.toFixed(2)} ms`);

  // An empty page, once the browser has settled.
  const blankSeconds = await measureBlank(browser);
  await browser.close();

  const share = (s) => `${s.toFixed(3)} s CPU in ${SECONDS} s (${((100 * s) / SECONDS).toFixed(2)} % of a core)`;
  row('CPU, scene 1 animating', share(animatingSeconds));
  row('CPU, scene 1, pointer resting', share(restingSeconds));
  row(`CPU, floor: ${floorW} x ${floorH} at ${rate.toFixed(1)}/s`, share(floorSeconds));
  row('CPU, lesson in its final wait', share(waitingSeconds));
  row('CPU, explorer waiting', share(explorerSeconds));
  row('CPU, empty page', share(blankSeconds));
  for (const [what, value] of results) console.log(`${what.padEnd(36)} ${value}`);

  // The goals, as ratios against limits of the same run: an animating page
  // at most twice what the browser needs to show as many changes; a waiting
  // page what an empty one costs and 0.2 % of a core more (the goal of an
  // idle program, and above the noise of an empty page from run to run).
  const waitLimit = blankSeconds + 0.002 * SECONDS;
  const checks = [
    ['median click to pixels / one frame', median / FRAME_MS, 1],
    ['explorer at 10 000 sources: median key to pixels / one frame', keyMedian / FRAME_MS, 1],
    ['worst click to pixels / two frames', worst / (2 * FRAME_MS), 1],
    ['animating CPU / the floor animating as much', animatingSeconds / floorSeconds, ANIMATING_LIMIT],
    ['animating CPU, pointer resting / the floor animating as much', restingSeconds / floorSeconds, ANIMATING_LIMIT],
    ['final wait CPU / (empty page + 0.2 % of a core)', waitingSeconds / waitLimit, 1],
    ['explorer waiting CPU / (empty page + 0.2 % of a core)', explorerSeconds / waitLimit, 1],
  ];
  let over = 0;
  for (const [what, ratio, limit] of checks) {
    const ok = ratio <= limit;
    if (!ok) ++over;
    console.log(`${ok ? 'ok  ' : 'OVER'} ${what}: ${ratio.toFixed(2)} (limit ${limit})`);
  }
  // Against the native cost, a target: shown, and never the status. The
  // redraw alone (to the program's present) beside it, with no target: the
  // rest of key to pixels is the wait for the browser's next frame and the
  // put, which the native figure has no part of.
  if (nativeMs !== null) {
    const ratio = keyMedian / nativeMs;
    console.log(`     explorer at 10 000 sources: median key to its present / the same keys natively: ` +
                `${(keyDrawing[KEYS >> 1] / nativeMs).toFixed(2)}`);
    console.log(`     explorer at 10 000 sources: median key to pixels / the same keys natively: ${ratio.toFixed(2)}` +
                ` (target ${NATIVE_TARGET})${ratio <= NATIVE_TARGET ? '' : '  MISSED'}`);
  }
  process.exit(over === 0 ? 0 : 1);
}

const ANIMATING_LIMIT = 2;
const NATIVE_TARGET = 2;

main().catch((e) => {
  console.error(e);
  process.exit(2);
});
