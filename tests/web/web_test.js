#!/usr/bin/env node
// The browser build's test: serves build-web/ on 127.0.0.1, opens it in the system's headless
// Chromium through puppeteer-core and plays it with real touch events, over a table of steps.
// Each step is checked by the page's log or by the pixels of the canvas; the first step that
// fails ends the run (the later ones build on it).
//
//   node tests/web/web_test.js BUILD_WEB_DIR [OUT_DIR]
//
// OUT_DIR (default: a fresh temporary folder) receives a screenshot after each step, the
// downloaded photo and the page's log. Exit status 0 when every step passed.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { openBrowser, openGame, showHand, showCloseUp, sleep, distinctColours, changedShare, around } = require('./game_page.js');

const site = process.argv[2];
const out = process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), 'glimmerly-web-test-'));
// A phone in portrait, in CSS pixels at one device pixel per CSS pixel.
const VIEWPORT = { width: 450, height: 800 };

async function waitForFile(folder, pattern, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const names = fs.readdirSync(folder).filter((n) => pattern.test(n));
    if (names.length) return path.join(folder, names[0]);
    if (Date.now() > end) throw new Error('no file like ' + pattern + ' in ' + folder + ' within ' + timeoutMs + ' ms');
    await sleep(100);
  }
}

const downloads = path.join(out, 'downloads');
const state = {};

const steps = [
  ['the page loads with no page error and draws its first frame', async (t) => {
    await t.page.goto(t.origin + '/', { waitUntil: 'load' });
    await t.waitForLog(/^main: first frame drawn$/, 90000);
    const loadingShown = await t.page.evaluate(() => !document.getElementById('loading').hidden);
    if (loadingShown) throw new Error('the loading state is still shown after the first frame');
  }],
  ['the home screen is drawn', async (t) => {
    await t.waitForNode('home_btn_play', 20000);
    await sleep(1500);
    const home = await t.decode(await t.shot('01-home'), 'image/png');
    if (distinctColours(home.pixels) < 200) throw new Error('the canvas shows only ' + distinctColours(home.pixels) + ' colours');
    state.home = home;
  }],
  ['a tap on play reaches the hand view', async (t) => {
    await showHand(t);
    const hand = await t.decode(await t.shot('02-hand'), 'image/png');
    if (changedShare(state.home.pixels, hand.pixels) < 0.2) throw new Error('the screen hardly changed after play');
  }],
  ['a painted stroke changes the nail', async (t) => {
    await showCloseUp(t);
    await t.tapNode('nail_polish1');                    // gel polish
    await sleep(1200);
    const nail = await t.design(325, 595);
    const rect = await around(t, nail, (await t.design(400, 0)).x - nail.x, (await t.design(0, 470)).y - nail.y);
    const before = await t.decode(await t.shot('03-closeup'), 'image/png', rect);
    for (const y of [470, 520, 570, 620, 670, 720]) {
      await t.drag(await t.design(250, y), await t.design(400, y), 400);
    }
    await sleep(500);
    const after = await t.decode(await t.shot('04-painted'), 'image/png', rect);
    const share = changedShare(before.pixels, after.pixels);
    if (share < 0.25) throw new Error('only ' + Math.round(share * 100) + '% of the nail changed');
  }],
  ['a saved photo is downloaded and decodes at the frame size', async (t) => {
    await t.tapNode('public_btn_hand');
    await sleep(1500);
    await t.tapNode('public_btn_ring');
    await sleep(1200);
    await t.tapNode('public_btn_next');
    await t.waitForNode('share_btn_photo', 10000);
    await sleep(1500);
    const from = t.log.length;
    await t.tapNode('share_btn_photo');
    await t.waitForLog(/^web: refreshDCIM new photo \/store\/Pictures\/Glimmerly\/\d+\.jpg/, 10000, from);
    await sleep(1500);
    await t.shot('05-saved');
    // The download comes with the dialog's tick, not before.
    if (fs.readdirSync(downloads).length) throw new Error('a download started before the tick');
    await t.tapNode('popup_btn_yes');
    const file = await waitForFile(downloads, /^\d{13}(_\d+)?\.jpg$/, 10000);
    await sleep(300);
    const photo = await t.decode(fs.readFileSync(file), 'image/jpeg');
    const c = await t.canvas();
    if (photo.width !== c.pixelWidth || photo.height !== c.pixelHeight)
      throw new Error('the photo is ' + photo.width + 'x' + photo.height + ', the frame ' + c.pixelWidth + 'x' + c.pixelHeight);
    if (distinctColours(photo.pixels) < 200) throw new Error('the photo is nearly blank');
  }],
  ['a hidden tab is the background, a visible one the foreground', async (t) => {
    const setHidden = (hidden) => t.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    // The loading screen's bear waves all the time; in the background it stands still.
    t.log.length = 0;
    await t.page.goto(t.origin + '/', { waitUntil: 'load' });
    await t.waitForLog(/^main: first frame drawn$/, 90000);
    const still = async (name) => {
      const a = await t.shot(name + '-a');
      await sleep(700);
      const b = await t.shot(name + '-b');
      return Buffer.compare(a, b) === 0;
    };
    const from = t.log.length;
    await setHidden(true);
    await t.waitForLog(/^web: the page is hidden/, 3000, from);
    await sleep(200);
    if (!(await still('10-hidden'))) throw new Error('the game kept moving while the page was hidden');
    await setHidden(false);
    await t.waitForLog(/^web: the page is visible again/, 3000, from);
    await sleep(200);
    if (await still('11-visible')) throw new Error('the game stayed still after the page came back');
  }],
  ['the sound setting survives a reload', async (t) => {
    await openGame(t);
    const music = await t.waitForNode('home_btn_music', 5000);
    const rect = await around(t, music, 30, 30);
    const on = await t.decode(await t.shot('06-sound-on'), 'image/png', rect);
    const from = t.log.length;
    await t.tap(music);
    await t.waitForLog(/^web: storage saved$/, 10000, from);
    await sleep(500);
    const off = await t.decode(await t.shot('07-sound-off'), 'image/png', rect);
    if (changedShare(on.pixels, off.pixels) < 0.05) throw new Error('the sound button did not change when tapped');
    await openGame(t);
    const again = await t.decode(await t.shot('08-after-reload'), 'image/png', await around(t, await t.locate('home_btn_music'), 30, 30));
    if (changedShare(off.pixels, again.pixels) > 0.02) throw new Error('after the reload the sound button is not as it was left');
  }],
  ['Escape is the back key: on the home screen it asks before leaving', async (t) => {
    if (await t.locate('popup_btn_yes')) throw new Error('a question is already open');
    await t.page.keyboard.press('Escape');
    await t.waitForNode('popup_btn_yes', 5000);
    await sleep(600);
    await t.shot('09-back-key');
    await t.tapNode('popup_btn_no');
    await sleep(800);
  }],
  ['leaving through the exit question ends the game with one line on the page', async (t) => {
    await t.page.keyboard.press('Escape');
    await t.waitForNode('popup_btn_yes', 5000);
    await sleep(600);                                   // the question has finished growing
    await t.tapNode('popup_btn_yes');
    await t.waitForLog(/^page: Bye for now! Reload the page to play again\.$/, 5000);
    const shown = await t.page.evaluate(() => document.getElementById('canvas').hidden && !document.getElementById('failed').hidden);
    if (!shown) throw new Error('the page does not show the line in place of the game');
  }],
  ['a landscape tablet gets the portrait frame with bars, at its pixel ratio, and taps land', async (t) => {
    await t.page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await openGame(t);
    const c = await t.canvas();
    if (Math.abs(c.width / c.height - 3 / 4) > 0.01 || c.height !== 768)
      throw new Error('the frame is ' + c.width + 'x' + c.height + ' on a 1024x768 screen');
    if (c.pixelWidth !== 2 * c.width || c.pixelHeight !== 2 * c.height)
      throw new Error('the frame has ' + c.pixelWidth + 'x' + c.pixelHeight + ' pixels for ' + c.width + 'x' + c.height);
    const screen = await t.decode(await t.page.screenshot(), 'image/png', { x: 0.01, y: 0.5, width: 0.01, height: 0.01 });
    const [r, g, b] = screen.pixels;
    if (Math.abs(r - 0xf7) + Math.abs(g - 0xd9) + Math.abs(b - 0xe6) > 6)
      throw new Error('the bar beside the frame is rgb(' + r + ',' + g + ',' + b + ')');
    await showHand(t);
  }],
  ...['glimmerly.data', 'glimmerly.wasm'].map((file, i) => [
    file + ' that cannot be downloaded gives one clear line, not a black canvas', async (t) => {
      if (i === 0) {
        await t.page.setRequestInterception(true);
        t.page.on('request', (r) => {
          if (r.isInterceptResolutionHandled()) return;
          if (t.refused && r.url().endsWith('/' + t.refused)) r.respond({ status: 404, body: '' });
          else r.continue();
        });
      }
      t.refused = file;
      await t.page.goto(t.origin + '/', { waitUntil: 'load' });
      await t.page.waitForFunction(() => !document.getElementById('failed').hidden, { timeout: 30000 });
      const page = await t.page.evaluate(() => ({
        line: document.getElementById('failed').textContent,
        canvasHidden: document.getElementById('canvas').hidden,
        loadingHidden: document.getElementById('loading').hidden,
      }));
      if (page.line !== 'Glimmerly could not be downloaded. Please check the connection and reload the page.')
        throw new Error('the page says "' + page.line + '"');
      if (!page.canvasHidden || !page.loadingHidden) throw new Error('the canvas or the loading state is still shown');
      // The refused download is what this step is about, not a fault.
      t.errors.length = 0;
    }]),
];

async function main() {
  if (!site || !fs.existsSync(path.join(site, 'glimmerly.wasm'))) {
    console.error('web_test: no browser build in ' + site + ' (scripts/web-build.sh makes it)');
    process.exit(2);
  }
  // A download left by an earlier run would pass for this run's photo.
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  let failed = 0;
  const t = await openBrowser(site, VIEWPORT, out);
  try {
    const cdp = await t.page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    for (const [name, run] of steps) {
      if (failed) { console.log('skip - ' + name); continue; }
      const started = Date.now();
      try {
        await run(t);
        if (t.errors.length) throw new Error(t.errors.join('; '));
        console.log('ok - ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
      } catch (e) {
        failed++;
        console.log('FAIL - ' + name + ': ' + e.message);
      }
    }
  } finally {
    fs.writeFileSync(path.join(out, 'page.log'), t.log.join('\n') + '\n');
    await t.close();
  }
  console.log((failed ? 'web_test: FAILED' : 'web_test: all steps passed') + '; screenshots and log in ' + out);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error('web_test: ' + e.stack); process.exit(1); });
