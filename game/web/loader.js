// Starts the game in the page: checks that the browser can run it, downloads the game and its
// content with a progress bar, then hands both to the emscripten runtime.
//
// Query parameters become the game's options: ?seed=7&mute gives "--seed 7 --mute". The page
// parameter "hold-frames" is the browser tests' own: frames then run only as the test grants
// them (engine/platform/web/WebMainLoop.h).
'use strict';

(function () {
  var kGame = 'midnight-ward';
  var kData = 'game.data';
  var loading = document.getElementById('loading');
  var barFill = document.getElementById('bar-fill');
  var statusLine = document.getElementById('status');
  var message = document.getElementById('message');
  var canvas = document.getElementById('canvas');

  function fail(text) {
    message.textContent = text;
    loading.className = 'failed';
  }

  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'WebAssembly';
    // A canvas of its own: the game's canvas is left for the game's context.
    var probe = document.createElement('canvas');
    var gl = null;
    try {
      gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
    } catch (e) {
      gl = null;
    }
    if (!gl)
      return 'WebGL';
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose)
      lose.loseContext();
    return null;
  }

  function gameArguments() {
    var args = ['--data', '/data'];
    var hold = false;
    new URLSearchParams(window.location.search).forEach(function (value, name) {
      if (name === 'hold-frames') {
        hold = true;
        return;
      }
      args.push('--' + name);
      if (value !== '')
        args.push(value);
    });
    return { args: args, hold: hold };
  }

  // Downloads every file, reporting the bytes of all of them together.
  function downloadAll(names, onProgress) {
    var loaded = names.map(function () { return 0; });
    var totals = names.map(function () { return 0; });
    function report() {
      var total = totals.reduce(function (a, b) { return a + b; }, 0);
      var got = loaded.reduce(function (a, b) { return a + b; }, 0);
      onProgress(got, total);
    }
    return Promise.all(names.map(function (name, i) {
      return fetch(name).then(function (response) {
        if (!response.ok)
          throw new Error(name + ': ' + response.status + ' ' + response.statusText);
        totals[i] = Number(response.headers.get('Content-Length')) || 0;
        if (!response.body || !response.body.getReader)
          return response.arrayBuffer();
        var reader = response.body.getReader();
        var chunks = [];
        function pump() {
          return reader.read().then(function (step) {
            if (step.done)
              return new Blob(chunks).arrayBuffer();
            chunks.push(step.value);
            loaded[i] += step.value.length;
            report();
            return pump();
          });
        }
        return pump();
      });
    }));
  }

  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.body.appendChild(script);
    });
  }

  // The engine logs to stderr with its level first; the console keeps the level.
  function logLine(line) {
    if (/^\[error\]|^Aborted\(/.test(line))
      console.error(line);
    else if (/^\[warning\]/.test(line))
      console.warn(line);
    else
      console.log(line);
  }

  var missing = missingFeature();
  if (missing) {
    fail('Midnight Ward needs ' + missing + ', which this browser does not offer or has ' +
         'turned off. Try a current Chrome, Firefox or Safari, with hardware acceleration on.');
    return;
  }

  var options = gameArguments();
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  downloadAll([kGame + '.wasm', kData], function (got, total) {
    var share = total > 0 ? Math.min(1, got / total) : 0;
    barFill.style.width = (share * 100).toFixed(1) + '%';
    statusLine.textContent = total > 0
      ? 'Loading ' + (got / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB'
      : 'Loading';
  }).then(function (files) {
    statusLine.textContent = 'Starting';
    window.Module = {
      canvas: canvas,
      arguments: options.args,
      wasmBinary: files[0],
      // The packed content's own loader takes the download made here.
      getPreloadedPackage: function (name) { return name === kData ? files[1] : null; },
      mwHoldFrames: options.hold,
      mwFirstFrame: function () {
        loading.className = 'done';
        window.mwFirstFrameAt = performance.now();
      },
      print: logLine,
      printErr: logLine,
      onAbort: function (what) {
        fail('Midnight Ward stopped: ' + what + '. Reload the page to start again.');
      },
    };
    return loadScript(kData + '.js').then(function () { return loadScript(kGame + '.js'); });
  }).catch(function (error) {
    console.error('Midnight Ward could not load: ' + error.message);
    fail('Midnight Ward could not load (' + error.message + '). Check the connection and ' +
         'reload the page.');
  });
})();
