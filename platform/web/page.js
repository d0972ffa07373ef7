// The page around the game: loading screen, touch and back-gesture handling, the page going to
// the background, offline caching and the messages shown when the browser cannot run the game.
'use strict';

(function () {
  var texts = {
    ru: { name: 'Свет и пепел', loading: 'Загрузка…', starting: 'Запуск…',
          noWasm: 'Этот браузер не умеет запускать игру: в нём нет WebAssembly. Откройте её в свежем Chrome, Firefox или Safari.',
          noStorage: 'Браузер не даёт сохранять: прогресс не сохранится после закрытия страницы.',
          failed: 'Игра не смогла запуститься: ', leave: 'Коснитесь, чтобы вернуться в игру',
          elsewhere: 'Игра уже открыта в другой вкладке. Закройте её там, и она откроется здесь.' },
    be: { name: 'Святло і попел', loading: 'Загрузка…', starting: 'Запуск…',
          noWasm: 'Гэты браўзер не ўмее запускаць гульню: у ім няма WebAssembly. Адкрыйце яе ў свежым Chrome, Firefox або Safari.',
          noStorage: 'Браўзер не дае захоўваць: прагрэс не захаваецца пасля закрыцця старонкі.',
          failed: 'Гульня не змагла запусціцца: ', leave: 'Дакраніцеся, каб вярнуцца ў гульню',
          elsewhere: 'Гульня ўжо адкрытая ў іншай укладцы. Закрыйце яе там, і яна адкрыецца тут.' },
    en: { name: 'Light and Ash', loading: 'Loading…', starting: 'Starting…',
          noWasm: 'This browser cannot run the game: it has no WebAssembly. Open it in a recent Chrome, Firefox or Safari.',
          noStorage: 'This browser does not let the game save: progress will be lost when the page closes.',
          failed: 'The game could not start: ', leave: 'Tap to return to the game',
          elsewhere: 'The game is open in another tab. Close it there and it opens here.' },
  };
  var language = ((navigator.languages && navigator.languages[0]) || navigator.language || 'en').slice(0, 2).toLowerCase();
  var text = texts[language] || texts.en;

  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');
  var canvas = document.getElementById('canvas');
  document.getElementById('name').textContent = text.name;
  status.textContent = text.loading;

  // Timings the browser tests read: navigation start is 0.
  var timings = window.haTimings = {};

  function fail(message) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    status.textContent = message;
    timings.failed = performance.now();
  }

  function showNotice(message, seconds) {
    notice.textContent = message;
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, seconds * 1000);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(text.noWasm);
    return;
  }

  // The canvas is drawn at the device's pixel ratio, so text and pictures are sharp, but no
  // larger than 3200 pixels on its long side (a 4x tablet would want 60 MB a frame buffer).
  var deviceRatio = window.devicePixelRatio || 1;
  function cappedRatio() {
    var longSide = Math.max(window.innerWidth, window.innerHeight) || 1;
    return Math.max(1, Math.min(deviceRatio, 3200 / longSide));
  }
  try {
    Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: cappedRatio });
  } catch (error) { /* the browser keeps its own: the canvas is then drawn at the full ratio */ }

  // Touches belong to the game: no scrolling, zooming, selecting or long-press menu, and no
  // mouse events made up from touches. The canvas's own handlers (SDL's) still see every touch.
  function swallow(event) { if (event.cancelable) event.preventDefault(); }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    document.addEventListener(type, swallow, { passive: false });
  });
  ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, swallow, { passive: false });
  });

  // The back gesture or button is the game's back key. One extra history entry catches it; the
  // game takes the key, and the entry is put back. Leaving the main menu steps back out of the page.
  var leaving = false;
  var running = false;
  history.replaceState({ haBase: true }, '');
  history.pushState({ haGame: true }, '');
  window.addEventListener('popstate', function () {
    if (leaving || !running) return;
    history.pushState({ haGame: true }, '');
    Module._ha_web_back();
  });

  var Module = window.Module = {
    canvas: canvas,
    locateFile: function (path) { return path; },
    setStatus: function (message) {
      // The file packager reports "Downloading data... (loaded/total)".
      var parts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(message || '');
      if (parts && Number(parts[2]) > 0) {
        var share = Number(parts[1]) / Number(parts[2]);
        progress.style.width = (Math.min(1, share) * 100).toFixed(1) + '%';
        if (share >= 1) status.textContent = text.starting;
      }
    },
    printErr: function (line) { console.error(line); },
    haStarted: function () {
      timings.started = performance.now();
      running = true;
      if (!Module.haStorageOk) showNotice(text.noStorage, 6);
    },
    haFirstFrame: function () {
      timings.firstFrame = performance.now();
      loading.classList.add('done');
      canvas.focus();
    },
    haFailed: function (reason) { fail(text.failed + reason); },
    haLeave: function () {
      leaving = true;
      running = false;
      history.go(-2);
      // Still here (the game was the first page of the tab): offer the way back in.
      setTimeout(function () {
        fail(text.leave);
        loading.addEventListener('click', function () { location.reload(); }, { once: true });
      }, 400);
    },
    onAbort: function (what) { fail(text.failed + what); },
  };

  // Hidden pages get no frames: the game goes to the background at once, and its saves go to the
  // browser's storage before the page may be frozen or closed.
  // SDL plays through one AudioContext: it is suspended with the page, so effects stop too.
  function audio(on) {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (on) context.resume().catch(function () {});
    else context.suspend().catch(function () {});
  }
  function shown(visible) {
    if (!running) return;
    Module._ha_web_visibility(visible ? 0 : 1);
    audio(visible);
  }
  document.addEventListener('visibilitychange', function () { shown(!document.hidden); });
  window.addEventListener('pagehide', function () { shown(false); });

  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) { timings.persistent = granted; }, function () {});
  }

  // Offline after the first visit: the service worker keeps every file of this build.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (error) { console.warn('no offline copy: ' + error); });
  }

  function start() {
    var script = document.createElement('script');
    script.src = 'ha-game.js';
    script.onerror = function () { fail(text.failed + 'ha-game.js'); };
    document.body.appendChild(script);
  }

  // One tab plays at a time: two would share one storage and each write its own picture of the
  // progress over the other's. A second tab says so and starts by itself once the first is closed
  // (or, on a reload, once the page before it has let go). Without storage there is nothing to spoil.
  var locks = navigator.locks;
  if (!locks || typeof indexedDB === 'undefined' || !indexedDB) {
    start();
    return;
  }
  var heldUntilThePageGoes = new Promise(function () {});
  locks.request('ha-game', { ifAvailable: true }, function (lock) {
    if (lock) {
      start();
      return heldUntilThePageGoes;
    }
    fail(text.elsewhere);
    timings.elsewhere = performance.now();
    return locks.request('ha-game', function () {
      loading.classList.remove('failed');
      status.textContent = text.loading;
      start();
      return heldUntilThePageGoes;
    });
  });
})();
