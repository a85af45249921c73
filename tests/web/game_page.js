// Driving the browser build the way a player does, for the browser test and the benchmark:
// a local server on 127.0.0.1, the system's headless Chromium through puppeteer-core, touches
// on the canvas at the places of named buttons or design-frame points, screenshots and a
// decoder for pictures.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/web-serve.js');

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

class GamePage {
  constructor(page, lab, origin) {
    this.page = page;
    this.lab = lab;           // a blank page of the same browser that decodes pictures
    this.origin = origin;
    this.log = [];
    this.errors = [];
    page.on('console', (m) => this.log.push(m.text()));
    page.on('pageerror', (e) => this.errors.push('page error: ' + e.message));
    page.on('requestfailed', (r) => this.errors.push('request failed: ' + r.url()));
    page.on('request', (r) => {
      const url = r.url();
      if (!url.startsWith(origin + '/') && !url.startsWith('blob:' + origin + '/'))
        this.errors.push('request outside the page origin: ' + url);
    });
  }

  // Waits until a log line matches; returns its index. `from` skips older lines.
  async waitForLog(pattern, timeoutMs, from = 0) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      for (let i = from; i < this.log.length; ++i) if (pattern.test(this.log[i])) return i;
      if (this.errors.length) throw new Error(this.errors.join('; '));
      if (Date.now() > end) throw new Error('no log line like ' + pattern + ' within ' + timeoutMs + ' ms');
      await sleep(50);
    }
  }

  // The canvas: its place on the page (CSS pixels) and its frame in pixels.
  async canvas() {
    return this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height };
    });
  }

  // Canvas pixels -> page (CSS) pixels.
  async toPage(px, py) {
    const c = await this.canvas();
    return { x: c.x + px * c.width / c.pixelWidth, y: c.y + py * c.height / c.pixelHeight };
  }

  // A point of the game's 640 x 960 design frame (y up), centred on the screen as the screens
  // place their buttons, in page pixels.
  async design(x, y) {
    const c = await this.canvas();
    const scale = Math.min(c.pixelWidth / 640, c.pixelHeight / 960);
    const offsetX = (c.pixelWidth / scale - 640) / 2, offsetY = (c.pixelHeight / scale - 960) / 2;
    return this.toPage((x + offsetX) * scale, c.pixelHeight - (y + offsetY) * scale);
  }

  // The centre of the front-most shown node of that name, in page pixels; null when not shown.
  async locate(name) {
    const answer = await this.page.evaluate(
      (n) => Module.ccall('glimmerly_locate', 'string', ['string'], [n]), name);
    if (!answer) return null;
    const [x, y] = answer.split(' ').map(Number);
    return this.toPage(x, y);
  }

  async waitForNode(name, timeoutMs) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const p = await this.locate(name);
      if (p) return p;
      if (this.errors.length) throw new Error(this.errors.join('; '));
      if (Date.now() > end) throw new Error('nothing named ' + name + ' on screen within ' + timeoutMs + ' ms');
      await sleep(100);
    }
  }

  // A finger's touch that lasts a few frames, as a child's tap does.
  async tap(p) {
    await this.page.touchscreen.touchStart(p.x, p.y);
    await sleep(80);
    await this.page.touchscreen.touchEnd();
  }

  async tapNode(name, timeoutMs = 5000) { await this.tap(await this.waitForNode(name, timeoutMs)); }

  async drag(a, b, ms) {
    const steps = Math.max(2, Math.round(ms / 16));
    await this.page.touchscreen.touchStart(a.x, a.y);
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await this.page.touchscreen.touchMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
    }
    await sleep(30);
    await this.page.touchscreen.touchEnd();
  }

  // A screenshot of the canvas (PNG bytes), also kept in OUT_DIR.
  async shot(name) {
    const c = await this.canvas();
    const png = await this.page.screenshot({ clip: { x: c.x, y: c.y, width: c.width, height: c.height } });
    if (this.out) fs.writeFileSync(path.join(this.out, name + '.png'), png);
    return png;
  }

  // Decodes a picture in the lab page: its size and the RGBA pixels of a rectangle given as
  // fractions of the picture (defaults to all of it).
  async decode(bytes, type, rect = { x: 0, y: 0, width: 1, height: 1 }) {
    return this.lab.evaluate(async (b64, type, rect) => {
      const data = Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([data], { type }));
      const canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      const x = Math.round(rect.x * bitmap.width), y = Math.round(rect.y * bitmap.height);
      const w = Math.max(1, Math.round(rect.width * bitmap.width)), h = Math.max(1, Math.round(rect.height * bitmap.height));
      return { width: bitmap.width, height: bitmap.height, pixels: Array.from(g.getImageData(x, y, w, h).data) };
    }, Buffer.from(bytes).toString('base64'), type, rect);
  }
}

// Pixel helpers over RGBA arrays.
function distinctColours(pixels) {
  const seen = new Set();
  for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
  return seen.size;
}
function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.length; i += 4) {
    const d = Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
    if (d > 24) ++changed;
  }
  return changed / (a.length / 4);
}

// A rectangle around a page point, as fractions of the canvas, for decode().
async function around(t, p, halfWidth, halfHeight) {
  const c = await t.canvas();
  return { x: (p.x - halfWidth - c.x) / c.width, y: (p.y - halfHeight - c.y) / c.height,
           width: 2 * halfWidth / c.width, height: 2 * halfHeight / c.height };
}

async function openGame(t) {
  t.log.length = 0;
  await t.page.goto(t.origin + '/', { waitUntil: 'load' });
  await t.waitForLog(/^main: first frame drawn$/, 90000);
  // The bear of the loading screen waves, then the home screen comes.
  await t.waitForNode('home_btn_play', 20000);
  await sleep(1500);
}


// From the home screen to the hand with the shape panel.
async function showHand(t) {
  await t.tapNode('home_btn_play');
  await t.waitForNode('finger_3', 10000);
  await sleep(1200);
}

// From the hand to the index finger in close-up, with a nail shape chosen first.
async function showCloseUp(t) {
  await t.tapNode('finger_3');
  await sleep(800);
  await t.tap(await t.design(201, 682));
  await t.waitForNode('nail_polish1', 10000);
  await sleep(1500);
}

// Serves `site`, starts Chromium with a fresh profile and opens a game page of the given size
// (CSS pixels, one device pixel each, touch screen). close() ends all of it.
async function openBrowser(site, viewport, out) {
  const server = await new Promise((resolve) => {
    const s = serve(site, 0, (srv, port) => resolve({ s: srv, port }));
  });
  const origin = 'http://127.0.0.1:' + server.port;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerly-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, defaultViewport: null, protocolTimeout: 120000 });
  const lab = await browser.newPage();
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const game = new GamePage(page, lab, origin);
  game.out = out;
  game.close = async () => {
    await browser.close();
    server.s.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return game;
}

module.exports = { GamePage, openBrowser, openGame, showHand, showCloseUp, sleep, distinctColours, changedShare, around };
