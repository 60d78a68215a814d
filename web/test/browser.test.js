// The browser build in headless Chromium on a phone-sized page with touch:
// the page loads and draws the menu, a tap on play starts a run, taps flap
// the ball through a hoop, the picture shows the game, the best score stays
// after a reload, a hidden page pauses the run, the page never zooms or
// scrolls, and (with SKYLOOP_DESKTOP) the same seed and script give the same
// event log as the desktop program.
//
// Run by web/test/run, which sets SKYLOOP_SITE (the build), SKYLOOP_CHROMIUM
// and SKYLOOP_WEB_OUT (where pictures and figures go).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { decodePng } = require('./png.js');

const SITE = process.env.SKYLOOP_SITE;
const OUT = process.env.SKYLOOP_WEB_OUT || os.tmpdir();
const DESKTOP = process.env.SKYLOOP_DESKTOP || '';
const PLAY = 'MenuPage/MainMenuPage/Play';
// A mid-sized phone held upright, touch only.
const PHONE = { viewport: { width: 393, height: 851 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let browser, server, address, scripts;
const figures = {};

function note(name, value) {
  figures[name] = value;
  console.log(`# ${name}: ${typeof value === 'string' ? value : JSON.stringify(value)}`);
}

before(async () => {
  assert.ok(SITE && fs.existsSync(path.join(SITE, 'skyloop.wasm')), `no web build at SKYLOOP_SITE=${SITE}`);
  scripts = fs.mkdtempSync(path.join(os.tmpdir(), 'skyloop-web-scripts-'));
  const { startServer } = await import(path.join(__dirname, '..', 'serve.mjs'));
  ({ server, address } = await startServer({ port: 0, roots: [SITE, scripts] }));
  const args = ['--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: process.env.SKYLOOP_CHROMIUM || '/usr/bin/chromium', args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (scripts) fs.rmSync(scripts, { recursive: true, force: true });
  fs.writeFileSync(path.join(OUT, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
});

// A page that fails the test on any script error or error message.
async function openPage(context, query = '', base = address) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') page.problems.push(`console error: ${m.text()}`);
  });
  await page.goto(base + query);
  return page;
}

async function waitForMenu(page) {
  await page.waitForFunction(
    (play) => window.skyloop && (skyloop.exitStatus !== null || (skyloop.firstFrameMs !== null && skyloop.widget(play))),
    PLAY, { timeout: 30000 });
  const exit = await page.evaluate(() => skyloop.exitStatus);
  assert.equal(exit, null, `the game stopped on loading: ${await page.evaluate(() => skyloop.messages.join('\n'))}`);
}

function eventsNamed(page, name) {
  return page.evaluate((n) => skyloop.events.filter((e) => e.event === n), name);
}

async function waitForEvent(page, name, timeout = 15000) {
  await page.waitForFunction((n) => skyloop.events.some((e) => e.event === n), name, { timeout });
}

async function tapWidget(page, widgetPath) {
  // The menu slides in: wait until the button stands still.
  let rect = null;
  for (let i = 0; i < 100; ++i) {
    const now = await page.evaluate((p) => skyloop.widget(p), widgetPath);
    if (now && rect && Math.abs(now.x - rect.x) < 0.5 && Math.abs(now.y - rect.y) < 0.5) break;
    rect = now;
    await page.waitForTimeout(50);
  }
  assert.ok(rect, `no widget at ${widgetPath}`);
  await page.touchscreen.tap(rect.x + rect.w / 2, rect.y + rect.h / 2);
}

async function canvasCentre(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height * 0.6 };
  });
}

// Where the ball's centre comes down through height `y`, flying from
// (x, y0) at (vx, vy) under gravity g < 0; null if it never gets that high.
function landing(x, y0, vx, vy, g, y) {
  const disc = vy * vy - 2 * g * (y0 - y);
  if (disc < 0) return null;
  const t = (-vy - Math.sqrt(disc)) / g;
  return t >= 0 ? x + vx * t : null;
}

// Steers the ball with real taps until it has passed `hoops` hoops. It
// hovers above the next pass area and lets the ball drop once the drop
// lands inside it, allowing for the time a tap takes to arrive.
async function playThroughHoops(page, hoops, timeoutMs) {
  const centre = await canvasCentre(page);
  const FLAP = 12.5;           // upward speed a tap gives
  const LATENCY = 0.06;        // seconds from deciding to the game seeing the tap
  const deadline = Date.now() + timeoutMs;
  let taps = 0;
  while (Date.now() < deadline) {
    const passed = (await eventsNamed(page, 'PassHoop')).length;
    if (passed >= hoops) return taps;
    const s = await page.evaluate(() => skyloop.probe());
    if (s.state === 'Menu') {
      await tapWidget(page, PLAY);
      await page.waitForTimeout(300);
      continue;
    }
    if (s.state === 'WaitForStart') {
      await page.touchscreen.tap(centre.x, centre.y);
      ++taps;
      await page.waitForTimeout(100);
      continue;
    }
    if (s.state !== 'Playing' || !s.ball) {
      await page.waitForTimeout(50);
      continue;
    }
    const b = s.ball, g = s.gravity;
    const ahead = s.pass.filter((p) => p.x > b.x - 0.2).sort((p, q) => p.x - q.x)[0];
    const lead = LATENCY * s.scale;
    const x = b.x + b.vx * lead, y = b.y + b.vy * lead + 0.5 * g * lead * lead, vy = b.vy + g * lead;
    let tap;
    if (!ahead) {
      tap = y < 1 && vy < 0;
    } else {
      const tolerance = Math.max(0.2, ahead.w / 2 - 0.75);
      const lo = ahead.x - tolerance, hi = ahead.x + tolerance;
      const free = landing(x, y, b.vx, vy, g, ahead.y);
      const flapped = landing(x, y, b.vx, FLAP, g, ahead.y);
      if (free !== null && free >= lo && free <= hi) tap = false;        // on its way through
      else if (free !== null && free > hi) tap = false;                  // too late for this one
      else if (flapped !== null && flapped >= lo && flapped <= hi) tap = true;  // a tap now drops it in
      else tap = flapped !== null && flapped < lo && vy < 0 && y < ahead.y + 1.2;  // hover
    }
    if (tap) {
      await page.touchscreen.tap(centre.x, centre.y);
      ++taps;
    } else {
      await page.waitForTimeout(5);
    }
  }
  assert.fail(`no ${hoops} hoops passed in ${timeoutMs} ms; events: ${JSON.stringify(await page.evaluate(() => skyloop.events))}`);
}

function countPixels(png, test) {
  let n = 0;
  for (let i = 0; i < png.width * png.height; ++i)
    if (test(png.rgba[i * 4], png.rgba[i * 4 + 1], png.rgba[i * 4 + 2])) ++n;
  return n;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
}
function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v.length ? v[Math.min(v.length - 1, Math.floor(v.length * p))] : NaN;
}

let context;   // one phone, kept across the tests below: its storage is the saves
let bestScore = 0;

// The canvas's box on the page and its size in pixels.
function canvasShape(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height,
             pixelWidth: canvas.width, pixelHeight: canvas.height,
             innerWidth: window.innerWidth, innerHeight: window.innerHeight, ratio: window.devicePixelRatio };
  });
}

function assertCoversPage(shape) {
  const covers = Math.abs(shape.left) < 0.5 && Math.abs(shape.top) < 0.5 &&
    Math.abs(shape.width - shape.innerWidth) < 1.5 && Math.abs(shape.height - shape.innerHeight) < 1.5;
  assert.ok(covers, `the canvas does not cover the page: ${JSON.stringify(shape)}`);
  assert.ok(Math.abs(shape.pixelWidth - shape.width * shape.ratio) <= 2,
    `the canvas is not drawn at the device pixel ratio: ${JSON.stringify(shape)}`);
}

test('the page loads and draws the menu on a canvas that covers the phone', async () => {
  context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await waitForMenu(page);
  assertCoversPage(await canvasShape(page));
  const load = await page.evaluate(() => ({ firstFrame: skyloop.firstFrameMs,
    resources: performance.getEntriesByType('resource').map((r) => [r.name.split('/').pop(), r.transferSize]) }));
  note('first drawn menu frame (ms after navigation)', Math.round(load.firstFrame));
  note('transferred (gzip) bytes', Object.fromEntries(load.resources));
  await page.screenshot({ path: path.join(OUT, 'menu.png') });
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a tap on play starts a run, taps flap, the ball passes hoops, the picture shows the run', async () => {
  const page = await openPage(context);
  await waitForMenu(page);
  // (Under automation the page may count as touched from the start, so the
  // sound may already run; after the first tap it must.)
  note('sound before the first tap', await page.evaluate(() => skyloop.audioState()));
  await tapWidget(page, PLAY);
  await waitForEvent(page, 'NewGame');
  await page.waitForFunction(() => skyloop.audioState() === 'running', null, { timeout: 5000 });

  const centre = await canvasCentre(page);
  await page.touchscreen.tap(centre.x, centre.y);
  await waitForEvent(page, 'StartGame');
  const before = await page.evaluate(() => skyloop.probe());
  const framesBefore = await page.evaluate(() => skyloop.frameMs.length);
  const wallBefore = Date.now();
  await page.touchscreen.tap(centre.x, centre.y);
  await page.waitForFunction((n) => skyloop.probe().flaps > n, before.flaps, { timeout: 5000 });
  const rising = await page.evaluate(() => skyloop.probe().ball.vy);
  assert.ok(rising > 0, `a tap sends the ball up (vertical speed ${rising})`);

  await playThroughHoops(page, 2, 90000);
  const run = await page.evaluate(() => skyloop.probe());
  assert.ok(run.flaps >= 3, `the taps flapped (${run.flaps} flaps)`);
  const shot = path.join(OUT, 'run.png');
  await page.screenshot({ path: shot });
  const png = decodePng(fs.readFileSync(shot));
  const menu = decodePng(fs.readFileSync(path.join(OUT, 'menu.png')));
  const orange = countPixels(png, (r, g, b) => r > 190 && g > 70 && g < 170 && b < 90);
  const sky = countPixels(png, (r, g, b) => b > 180 && b > r + 40);
  assert.ok(orange > 500, `the ball and the rims show in the picture (${orange} orange pixels)`);
  assert.ok(sky > png.width * png.height / 4, `the sky fills the picture (${sky} sky pixels)`);
  assert.equal(png.width * png.height, menu.width * menu.height);
  let changed = 0;
  for (let i = 0; i < png.rgba.length; i += 4)
    if (Math.abs(png.rgba[i] - menu.rgba[i]) + Math.abs(png.rgba[i + 1] - menu.rgba[i + 1]) > 60) ++changed;
  assert.ok(changed > png.width * png.height / 20, `the run is not the menu (${changed} pixels differ)`);

  const frames = await page.evaluate((n) => skyloop.frameMs.slice(n), framesBefore);
  const seconds = (Date.now() - wallBefore) / 1000;
  note('frames per second while playing', Math.round(frames.length / seconds));
  note('game work per frame while playing (ms, median / 95th percentile)',
    [+median(frames).toFixed(2), +percentile(frames, 0.95).toFixed(2)]);

  const names = (await page.evaluate(() => skyloop.events)).map((e) => e.event);
  for (const name of ['NewGame', 'StartGame', 'PassHoop']) assert.ok(names.includes(name), `${name} in ${names}`);

  // Left alone the ball falls; the second chance runs out and the run ends.
  await waitForEvent(page, 'BackToMenu', 40000);
  const final = (await page.evaluate(() => skyloop.events)).filter((e) => e.event === 'GameOver').pop();
  bestScore = final.score;
  assert.ok(bestScore > 0, 'the run scored');
  await page.waitForFunction((n) => skyloop.storedInt('Best Score', -1) === n, bestScore, { timeout: 5000 });
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a reload keeps the best score', async () => {
  const page = await openPage(context);
  await waitForMenu(page);
  assert.equal(await page.evaluate(() => skyloop.storedInt('Best Score', -1)), bestScore);
  // And it is the browser's storage that holds it.
  const stored = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('skyloop');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('entries').objectStore('entries').get('Best Score');
      get.onsuccess = () => resolve(get.result);
      get.onerror = () => reject(get.error);
    };
  }));
  assert.deepEqual(stored, { t: 1, v: bestScore });
  await page.reload();
  await waitForMenu(page);
  assert.equal(await page.evaluate(() => skyloop.storedInt('Best Score', -1)), bestScore);
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a record the game did not write is skipped, and the rest loads', async () => {
  const page = await openPage(context);
  await waitForMenu(page);
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('skyloop');
    open.onsuccess = () => {
      const tx = open.result.transaction('entries', 'readwrite');
      tx.objectStore('entries').put({ t: 9, v: 'odd' }, 'Strange Key');
      tx.objectStore('entries').put({ t: 1, v: 2.5 }, 'Half Int');
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
    };
  }));
  await page.reload();
  await waitForMenu(page);
  const seen = await page.evaluate(() => ({
    best: skyloop.storedInt('Best Score', -1), half: skyloop.storedInt('Half Int', -1),
    warned: skyloop.messages.filter((m) => /skipped key/.test(m)).length }));
  assert.deepEqual(seen, { best: bestScore, half: -1, warned: 2 });
  await page.close();
});

test('a mouse click and the keyboard play too', async () => {
  const desk = await browser.newContext({ viewport: { width: 1000, height: 800 } });
  const page = await openPage(desk);
  await waitForMenu(page);
  const shape = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().height);
  assert.ok(Math.abs(shape - 800) < 1.5, 'on a wide screen the canvas is as tall as the page');
  let rect = null;
  for (let i = 0; i < 100 && !rect; ++i) {
    await page.waitForTimeout(50);
    const a = await page.evaluate((p) => skyloop.widget(p), PLAY);
    await page.waitForTimeout(50);
    const b = await page.evaluate((p) => skyloop.widget(p), PLAY);
    if (a && b && Math.abs(a.y - b.y) < 0.5) rect = b;
  }
  await page.mouse.click(rect.x + rect.w / 2, rect.y + rect.h / 2);
  await waitForEvent(page, 'NewGame');
  await page.keyboard.press('Space');
  await waitForEvent(page, 'StartGame');
  const flaps = (await page.evaluate(() => skyloop.probe())).flaps;
  await page.keyboard.press('Space');
  await page.waitForFunction((n) => skyloop.probe().flaps > n, flaps, { timeout: 5000 });
  await page.keyboard.press('Escape');
  await waitForEvent(page, 'Pause');
  assert.deepEqual(page.problems, []);
  await desk.close();
});

test('a hidden page pauses the run at once', async () => {
  const page = await openPage(context);
  await waitForMenu(page);
  await tapWidget(page, PLAY);
  await waitForEvent(page, 'NewGame');
  const centre = await canvasCentre(page);
  await page.touchscreen.tap(centre.x, centre.y);
  await waitForEvent(page, 'StartGame');
  // What a phone's browser does when the player switches away.
  const raised = await page.evaluate(() => {
    const count = skyloop.events.length;
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return skyloop.events.slice(count).map((e) => e.event + '/' + e.state);
  });
  assert.equal(raised[0], 'Pause/Playing', `the pause comes before the page stops drawing (raised: ${raised})`);
  await page.close();
});

test('the page does not zoom on a double tap and has nothing to scroll', async () => {
  const phone = await browser.newContext(PHONE);
  const page = await openPage(phone);
  await waitForMenu(page);
  const box = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left + b.width / 2, top: b.top, bottom: b.bottom, height: window.innerHeight };
  });
  // On the menu's open sky, away from its buttons.
  const y = box.height * 0.3, x = 24;
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(60);
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(400);  // as long as a zoom would take to start
  const tapped = await page.evaluate(() => ({ scale: visualViewport.scale, scrollY: window.scrollY }));
  assert.deepEqual(tapped, { scale: 1, scrollY: 0 }, 'a double tap leaves the page as it is');
  // Nothing to scroll: the page is exactly the screen.
  const extent = await page.evaluate(() => ({
    height: document.scrollingElement.scrollHeight, width: document.scrollingElement.scrollWidth,
    innerHeight: window.innerHeight, innerWidth: window.innerWidth }));
  assert.ok(extent.height <= extent.innerHeight && extent.width <= extent.innerWidth,
    `the page is larger than the screen: ${JSON.stringify(extent)}`);
  await phone.close();
});

// Phones held upright, from 9:16 to 9:21, and one on its side.
const SHAPES = [{ width: 393, height: 851 }, { width: 412, height: 915 }, { width: 360, height: 780 },
  { width: 851, height: 393 }];

// The edges of the picture that are a bar of the page's own background
// (#203246) instead of the game.
function barsAtEdges(png) {
  const bar = (x, y) => {
    const i = (y * png.width + x) * 4;
    return Math.abs(png.rgba[i] - 0x20) < 8 && Math.abs(png.rgba[i + 1] - 0x32) < 8 && Math.abs(png.rgba[i + 2] - 0x46) < 8;
  };
  const line = (n, at) => { for (let k = 0; k < n; ++k) if (!at(k)) return false; return true; };
  const bars = [];
  if (line(png.width, (x) => bar(x, 0))) bars.push('top');
  if (line(png.width, (x) => bar(x, png.height - 1))) bars.push('bottom');
  if (line(png.height, (y) => bar(0, y))) bars.push('left');
  if (line(png.height, (y) => bar(png.width - 1, y))) bars.push('right');
  return bars;
}

// Waits until the menu has slid in: the play button stands still.
async function menuAtRest(page) {
  let rect = null;
  for (let i = 0; i < 100; ++i) {
    const now = await page.evaluate((p) => skyloop.widget(p), PLAY);
    if (now && rect && Math.abs(now.x - rect.x) < 0.5 && Math.abs(now.y - rect.y) < 0.5) return now;
    rect = now;
    await page.waitForTimeout(50);
  }
  assert.fail('the menu did not come to rest');
}

test('at every phone shape the canvas covers the page, with no bars', async () => {
  for (const size of SHAPES) {
    const phone = await browser.newContext({ ...PHONE, viewport: size });
    const page = await openPage(phone);
    await waitForMenu(page);
    const play = await menuAtRest(page);
    const shape = await canvasShape(page);
    assertCoversPage(shape);
    assert.ok(play.x >= 0 && play.y >= 0 && play.x + play.w <= size.width && play.y + play.h <= size.height,
      `PLAY lies off the page at ${size.width}x${size.height}: ${JSON.stringify(play)}`);
    const shot = path.join(OUT, `menu-${size.width}x${size.height}.png`);
    await page.screenshot({ path: shot });
    const png = decodePng(fs.readFileSync(shot));
    assert.deepEqual(barsAtEdges(png), [], `bars beside the game at ${size.width}x${size.height}`);
    assert.deepEqual(page.problems, []);
    await phone.close();
  }
});

test("with a notch and rounded corners the menu's buttons stay inside the safe area", async () => {
  // A deep notch (and a status bar over the page), so that it reaches the top row of buttons.
  const INSETS = { top: 120, right: 0, bottom: 34, left: 0 };
  const place = async (insets) => {
    const phone = await browser.newContext(PHONE);
    const page = await phone.newPage();
    if (insets) {
      const cdp = await phone.newCDPSession(page);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {
        top: insets.top, topMax: insets.top, right: insets.right, rightMax: insets.right,
        bottom: insets.bottom, bottomMax: insets.bottom, left: insets.left, leftMax: insets.left } });
    }
    await page.goto(address);
    await waitForMenu(page);
    await menuAtRest(page);
    const buttons = await page.evaluate(() => skyloop.pressables('MenuPage'));
    if (insets) await page.screenshot({ path: path.join(OUT, 'menu-safe-area.png') });
    const seen = await page.evaluate(() => getComputedStyle(document.getElementById('safe-area')).paddingTop);
    await phone.close();
    return { buttons, seen };
  };
  const plain = await place(null);
  const notched = await place(INSETS);
  assert.equal(notched.seen, `${INSETS.top}px`, 'the page sees the emulated insets');
  assert.ok(notched.buttons.length >= 2, `buttons on the menu: ${JSON.stringify(notched.buttons)}`);
  const { width, height } = PHONE.viewport;
  for (const b of notched.buttons) {
    const inside = b.x >= INSETS.left - 0.5 && b.y >= INSETS.top - 0.5 &&
      b.x + b.w <= width - INSETS.right + 0.5 && b.y + b.h <= height - INSETS.bottom + 0.5;
    assert.ok(inside, `${b.path} lies under the notch or the corners: ${JSON.stringify(b)}`);
  }
  // Without insets the top row sits where the notch would be: the insets moved it.
  const top = (list) => Math.min(...list.map((b) => b.y));
  assert.ok(top(plain.buttons) < INSETS.top, `no button near the top edge to move: ${JSON.stringify(plain.buttons)}`);
});

test("the game speaks the first of the browser's languages that it has texts for; ?language= overrides", async () => {
  const LABEL = 'MenuPage/MainMenuPage/Play/Label';
  const label = async (languages, query = '') => {
    const phone = await browser.newContext(PHONE);
    if (languages) {
      await phone.addInitScript((list) => {
        Object.defineProperty(navigator, 'languages', { get: () => list });
        Object.defineProperty(navigator, 'language', { get: () => list[0] });
      }, languages);
    }
    const page = await openPage(phone, query);
    await waitForMenu(page);
    const text = (await page.evaluate((p) => skyloop.widget(p), LABEL)).text;
    await phone.close();
    return text;
  };
  // Esperanto has no texts in the game: the next language of the list wins.
  assert.equal(await label(['eo', 'fr-FR', 'en']), 'JOUER');
  assert.equal(await label(['de-AT', 'en']), 'SPIELEN');
  assert.equal(await label(['eo', 'tlh']), 'PLAY', 'none of them held: English');
  assert.equal(await label(['fr-FR'], '?language=italian'), 'GIOCA');
});

// A server of our own for one test, which the test may stop (the network
// gone) or point at another build.
async function ownServer(root) {
  const { startServer } = await import(path.join(__dirname, '..', 'serve.mjs'));
  const roots = [root];
  const { server, address: own } = await startServer({ port: 0, roots });
  const stop = () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); });
  return { roots, address: own, stop };
}

// A copy of the build, to change without touching the one under test.
function copySite(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `skyloop-site-${name}-`));
  fs.cpSync(SITE, dir, { recursive: true });
  return dir;
}

async function keptForOffline(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  return page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('skyloop-')));
}

// Messages a browser writes when the host is gone: not the game's.
const offlineNoise = (problems) => problems.filter((p) => !/ServiceWorker|Failed to load resource|net::ERR/.test(p));

test('after one visit the game starts and plays with the network off', async () => {
  const site = copySite('offline');
  const host = await ownServer(site);
  const phone = await browser.newContext(PHONE);
  try {
    const page = await openPage(phone, '', host.address);
    await waitForMenu(page);
    assert.equal((await keptForOffline(page)).length, 1, 'one copy of the game is kept');
    await host.stop();
    await phone.setOffline(true);
    await page.reload();
    await waitForMenu(page);
    const failed = await page.evaluate(() => fetch('nothing-here.txt').then(() => 'answered', () => 'failed'));
    assert.equal(failed, 'failed', 'the network is really gone');
    await tapWidget(page, PLAY);
    await waitForEvent(page, 'NewGame');
    await playThroughHoops(page, 1, 60000);
    await page.screenshot({ path: path.join(OUT, 'offline-run.png') });
    assert.deepEqual(offlineNoise(page.problems), []);
  } finally {
    await phone.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

test('the page is installable: a valid manifest, its icons and a service worker', async () => {
  // A browser of its own with a profile on disk: Chromium offers no install in a private window.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyloop-profile-'));
  const args = ['--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const phone = await chromium.launchPersistentContext(profile,
    { ...PHONE, executablePath: process.env.SKYLOOP_CHROMIUM || '/usr/bin/chromium', args });
  const page = await openPage(phone);
  await waitForMenu(page);
  await keptForOffline(page);
  const cdp = await phone.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, [], 'the manifest reads without errors');
  const app = JSON.parse(manifest.data);
  assert.equal(app.display, 'standalone');
  assert.equal(app.orientation, 'portrait');
  for (const icon of app.icons) {
    const png = decodePng(fs.readFileSync(path.join(SITE, icon.src)));
    assert.equal(`${png.width}x${png.height}`, icon.sizes, `${icon.src} is the size the manifest says`);
  }
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'Chromium would offer to install the game');
  await phone.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

test('a new build replaces the old one, online and offline, and keeps the saves', async () => {
  const a = copySite('a'), b = copySite('b');
  // Build B: the same game with one file changed, and its own service worker.
  const page_b = path.join(b, 'index.html');
  fs.writeFileSync(page_b, fs.readFileSync(page_b, 'utf8').replace('<title>', '<meta name="skyloop-build" content="B">\n<title>'));
  const { writeServiceWorker } = await import(path.join(__dirname, '..', 'site.mjs'));
  const versionB = writeServiceWorker(b);
  const host = await ownServer(a);
  const phone = await browser.newContext(PHONE);
  const build = (page) => page.evaluate(() => document.querySelector('meta[name="skyloop-build"]')?.content || 'A');
  try {
    const page = await openPage(phone, '', host.address);
    await waitForMenu(page);
    const kept = await keptForOffline(page);
    assert.equal(kept.length, 1);
    assert.notEqual(kept[0], `skyloop-${versionB}`);
    // A best score from playing build A (written as the game writes it).
    await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('skyloop');
      open.onsuccess = () => {
        const tx = open.result.transaction('entries', 'readwrite');
        tx.objectStore('entries').put({ t: 1, v: 37 }, 'Best Score');
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      };
      open.onerror = () => reject(open.error);
    }));

    host.roots[0] = b;  // the host now has build B
    await page.reload();
    await waitForMenu(page);
    assert.equal(await build(page), 'B', 'online, the new build runs at once');
    assert.equal(await page.evaluate(() => skyloop.storedInt('Best Score', -1)), 37);
    // The browser looks for a new service worker on its own schedule; ask
    // now, as it would on a later visit.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    let copies = [];
    for (let i = 0; i < 200; ++i) {
      copies = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('skyloop-')));
      if (copies.length === 1 && copies[0] === `skyloop-${versionB}`) break;
      await page.waitForTimeout(100);
    }
    assert.deepEqual(copies, [`skyloop-${versionB}`], 'the kept copy is build B, and only B');

    await host.stop();
    await phone.setOffline(true);
    await page.reload();
    await waitForMenu(page);
    assert.equal(await build(page), 'B', 'offline, the kept build B runs');
    assert.equal(await page.evaluate(() => skyloop.storedInt('Best Score', -1)), 37, 'the saves are untouched');
    assert.deepEqual(offlineNoise(page.problems), []);
  } finally {
    await phone.close();
    fs.rmSync(a, { recursive: true, force: true });
    fs.rmSync(b, { recursive: true, force: true });
  }
});

// The same inputs in the browser (headless=1: fixed 1/60 s frames, no
// picture, as `skyloop --headless`) and on desktop.
const RUNS = [
  { name: 'seed 3, autopilot, 1 minute', query: 'seed=3&autopilot=1&frames=3600',
    args: ['--seed', '3', '--autopilot', '--frames', '3600'] },
  { name: 'seed 11, autopilot, 5 minutes', query: 'seed=11&autopilot=1&frames=18000',
    args: ['--seed', '11', '--autopilot', '--frames', '18000'] },
  { name: 'seed 5, a script of taps', query: 'seed=5&script=taps.txt', args: ['--seed', '5', '--script', 'taps.txt'],
    script: `# play, then flap now and then
10 click ${PLAY}
40 tap
70 tap
95 tap
120 tap
150 tap
175 tap
200 tap
225 tap
400 tap
` },
];

for (const run of RUNS) {
  test(`the browser's event log matches the desktop's: ${run.name}`, { skip: DESKTOP ? false : 'SKYLOOP_DESKTOP not set' },
    async () => {
      if (run.script) fs.writeFileSync(path.join(scripts, 'taps.txt'), run.script);
      const args = run.args.map((a) => (a === 'taps.txt' ? path.join(scripts, 'taps.txt') : a));
      const desktop = spawnSync(DESKTOP, ['--headless', '--events', ...args],
        { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy', SDL_VIDEODRIVER: 'offscreen' } });
      assert.equal(desktop.status, 0, desktop.stderr);
      const desktopLines = desktop.stdout.trim().split('\n');

      const page = await openPage(await browser.newContext(PHONE), `?headless=1&${run.query}`);
      await page.waitForFunction(() => window.skyloop && skyloop.exitStatus !== null, null, { timeout: 120000 });
      const web = await page.evaluate(() => ({ status: skyloop.exitStatus, events: skyloop.events, summary: skyloop.summary }));
      assert.equal(web.status, 0);
      const webLines = [...web.events, web.summary].map((e) => JSON.stringify(e));
      const desktopParsed = desktopLines.map((l) => JSON.stringify(JSON.parse(l)));
      const firstDifference = desktopParsed.findIndex((l, i) => l !== webLines[i]);
      assert.deepEqual(webLines, desktopParsed,
        `first difference at line ${firstDifference}: desktop ${desktopParsed[firstDifference]} browser ${webLines[firstDifference]}`);
      note(`matching event lines, ${run.name}`, webLines.length);
      await page.context().close();
    });
}
