#!/usr/bin/env node
// The browser build's figures for bench/run.sh: time from the page's start to the first drawn
// frame (median of a few loads), and frames per second of the hand and close-up views in
// headless Chromium, all at one frame size (CSS pixels at one device pixel each).
//
//   node bench/web_bench.js BUILD_WEB_DIR OUT_JSON [WIDTHxHEIGHT]     (default 720x1280)
'use strict';
const fs = require('fs');
const { openBrowser, openGame, showHand, showCloseUp, sleep } = require('../tests/web/game_page.js');

const LOADS = 3;
const MEASURE_MS = 5000;

// Every frame callback's time on the page's thread is added up, to tell the game's own work
// (wasm and WebGL calls) from the drawing that happens after it.
function timeFrameCallbacks() {
  const original = window.requestAnimationFrame.bind(window);
  window.glimmerlyCallbackMs = 0;
  window.requestAnimationFrame = (callback) => original((now) => {
    const start = performance.now();
    try { callback(now); } finally { window.glimmerlyCallbackMs += performance.now() - start; }
  });
}

// Frames the browser drew in MEASURE_MS, and the page thread's milliseconds per frame; the game
// draws in its frame callback, so a slow game frame lowers the count.
async function framesPerSecond(t) {
  await t.page.evaluate(() => Module.ccall('glimmerly_draw_every_frame', null, [], []));
  await sleep(500);
  return t.page.evaluate((ms) => new Promise((resolve) => {
    let frames = 0;
    const start = performance.now();
    const busyAtStart = window.glimmerlyCallbackMs;
    const tick = (now) => {
      if (now - start >= ms) {
        resolve({ fps: frames * 1000 / (now - start), page_ms: (window.glimmerlyCallbackMs - busyAtStart) / Math.max(1, frames) });
        return;
      }
      ++frames;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), MEASURE_MS);
}

async function main() {
  const [site, outFile, sizeText = '720x1280'] = process.argv.slice(2);
  const [width, height] = sizeText.split('x').map(Number);
  const t = await openBrowser(site, { width, height });
  await t.page.evaluateOnNewDocument(timeFrameCallbacks);
  const result = { size: sizeText, first_frame_ms: [] };
  try {
    for (let i = 0; i < LOADS; ++i) {
      await openGame(t);
      result.first_frame_ms.push(await t.page.evaluate(() => window.glimmerlyFirstFrameMs));
    }
    const c = await t.canvas();
    result.frame = c.pixelWidth + 'x' + c.pixelHeight;
    await showHand(t);
    const hand = await framesPerSecond(t);
    await showCloseUp(t);
    const closeup = await framesPerSecond(t);
    result.hand_fps = hand.fps;
    result.hand_page_ms_per_frame = hand.page_ms;
    result.closeup_fps = closeup.fps;
    result.closeup_page_ms_per_frame = closeup.page_ms;
    if (t.errors.length) throw new Error(t.errors.join('; '));
  } finally {
    await t.close();
  }
  fs.writeFileSync(outFile, JSON.stringify(result, null, 2) + '\n');
  console.error('web_bench: ' + JSON.stringify(result));
}

main().catch((e) => { console.error('web_bench: ' + e.message); process.exit(1); });
