// The page around the game: sizes the canvas to the game's portrait frame, shows the loading
// state while the files download, one clear line when they cannot, and then starts the game
// (glimmerly.js). The game reads Module.glimmerlyFrame for its size in pixels.
'use strict';

(function() {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');
  var progress = document.getElementById('progress');
  var failed = document.getElementById('failed');
  var started = false;
  var hasFailed = false;

  // The game lays out once, in a portrait frame between 3:4 and 9:21. A wider screen shows
  // the widest such frame at full height, a narrower one the tallest at full width, centred,
  // with bars in the page's colour.
  var WIDEST = 3 / 4, NARROWEST = 9 / 21;
  function portraitBox(width, height, aspect) {
    var w = width, h = height;
    if (aspect === undefined) aspect = Math.min(WIDEST, Math.max(NARROWEST, width / height));
    if (width / height > aspect) { w = height * aspect; } else { h = width / aspect; }
    return {x: (width - w) / 2, y: (height - h) / 2, width: w, height: h};
  }

  function viewport() {
    return {width: window.innerWidth || 720, height: window.innerHeight || 1280};
  }

  // The frame's pixels: the CSS box times the screen's pixel ratio, capped so a large screen
  // does not make the software painter draw more than it must.
  var MAX_PIXEL_HEIGHT = 2560;
  var first = viewport();
  var box = portraitBox(first.width, first.height);
  var ratio = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_HEIGHT / box.height);
  var frame = {width: Math.max(1, Math.round(box.width * ratio)), height: Math.max(1, Math.round(box.height * ratio))};

  // The pixel frame stays as it was at launch; a later resize or turn of the device only
  // scales the canvas, keeping the frame's shape.
  function placeCanvas() {
    var v = viewport();
    var b = portraitBox(v.width, v.height, frame.width / frame.height);
    canvas.style.left = b.x + 'px';
    canvas.style.top = b.y + 'px';
    canvas.style.width = b.width + 'px';
    canvas.style.height = b.height + 'px';
  }
  placeCanvas();
  window.addEventListener('resize', placeCanvas);
  canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });

  // One line in place of the game.
  function showLine(line) {
    if (hasFailed) return false;
    hasFailed = true;
    loading.hidden = true;
    canvas.hidden = true;
    failed.textContent = line;
    failed.hidden = false;
    return true;
  }
  function fail(line) {
    if (showLine(line)) console.error('page: ' + line);
  }
  var DOWNLOAD_FAILED = 'Glimmerly could not be downloaded. Please check the connection and reload the page.';

  var START_FAILED = 'Glimmerly could not start in this browser. Please reload the page.';
  // What a failed download of the wasm or the data package says when it is thrown.
  function isDownloadError(text) { return /NetworkError|: http|fetch|Failed to load|Not Found/i.test(String(text || '')); }

  window.addEventListener('error', function(e) {
    // Until the first frame is drawn, any error means the game will not come up.
    if (!started) fail(isDownloadError(e.message) ? DOWNLOAD_FAILED : START_FAILED);
  });

  window.Module = {
    canvas: canvas,
    glimmerlyFrame: frame,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    setStatus: function(text) {
      // "Downloading data... (12345/67890)" while the data package comes in.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        var percent = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2])));
        progress.style.width = percent + '%';
        loadingText.textContent = 'Loading… ' + percent + '%';
      }
    },
    onAbort: function(what) {
      if (!started) fail(isDownloadError(what) ? DOWNLOAD_FAILED : START_FAILED);
      else fail('Glimmerly stopped working. Please reload the page.');
    },
    glimmerlyFirstFrame: function() {
      started = true;
      loading.hidden = true;
      window.glimmerlyFirstFrameMs = performance.now();
      console.log('page: first frame after ' + Math.round(window.glimmerlyFirstFrameMs) + ' ms');
    },
    glimmerlyFailed: function(line) { fail(line); },
    // The child chose to leave the game; a page cannot close itself, so it says goodbye.
    onExit: function(status) {
      var line = 'Bye for now! Reload the page to play again.';
      if (status === 0 && showLine(line)) console.log('page: ' + line);
    }
  };

  var script = document.createElement('script');
  script.src = 'glimmerly.js';
  script.onerror = function() { fail(DOWNLOAD_FAILED); };
  document.body.appendChild(script);
})();
