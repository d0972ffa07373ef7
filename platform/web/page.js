// The page around the game: loading screen, touch and back-gesture handling, the page going to
// the background, offline caching, the notice of a new version, progress taken to a file and
// back, and the messages shown when the browser cannot run the game.
'use strict';

(function () {
  var texts = {
    ru: { name: 'Свет и пепел', loading: 'Загрузка…', starting: 'Запуск…',
          noWasm: 'Этот браузер не умеет запускать игру: в нём нет WebAssembly. Откройте её в свежем Chrome, Firefox или Safari.',
          noStorage: 'Браузер не даёт сохранять: прогресс не сохранится после закрытия страницы.',
          failed: 'Игра не смогла запуститься: ', leave: 'Коснитесь, чтобы вернуться в игру',
          elsewhere: 'Игра уже открыта в другой вкладке. Закройте её там, и она откроется здесь.',
          waiting: 'Загружается остальная игра… ', waitingOffline: 'Остальная игра загрузится, когда появится сеть.',
          update: 'Готова новая версия игры. Коснитесь, чтобы перезапустить.' },
    be: { name: 'Святло і попел', loading: 'Загрузка…', starting: 'Запуск…',
          noWasm: 'Гэты браўзер не ўмее запускаць гульню: у ім няма WebAssembly. Адкрыйце яе ў свежым Chrome, Firefox або Safari.',
          noStorage: 'Браўзер не дае захоўваць: прагрэс не захаваецца пасля закрыцця старонкі.',
          failed: 'Гульня не змагла запусціцца: ', leave: 'Дакраніцеся, каб вярнуцца ў гульню',
          elsewhere: 'Гульня ўжо адкрытая ў іншай укладцы. Закрыйце яе там, і яна адкрыецца тут.',
          waiting: 'Загружаецца астатняя гульня… ', waitingOffline: 'Астатняя гульня загрузіцца, калі з\'явіцца сетка.',
          update: 'Гатовая новая версія гульні. Дакраніцеся, каб перазапусціць.' },
    en: { name: 'Light and Ash', loading: 'Loading…', starting: 'Starting…',
          noWasm: 'This browser cannot run the game: it has no WebAssembly. Open it in a recent Chrome, Firefox or Safari.',
          noStorage: 'This browser does not let the game save: progress will be lost when the page closes.',
          failed: 'The game could not start: ', leave: 'Tap to return to the game',
          elsewhere: 'The game is open in another tab. Close it there and it opens here.',
          waiting: 'The rest of the game is loading… ', waitingOffline: 'The rest of the game will load when the network is back.',
          update: 'A new version of the game is ready. Tap to restart into it.' },
  };
  var language = ((navigator.languages && navigator.languages[0]) || navigator.language || 'en').slice(0, 2).toLowerCase();
  var text = texts[language] || texts.en;

  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var status = document.getElementById('status');
  var notice = document.getElementById('notice');
  var update = document.getElementById('update');
  var canvas = document.getElementById('canvas');
  document.getElementById('name').textContent = text.name;
  status.textContent = text.loading;
  update.textContent = text.update;

  // Timings the browser tests read: navigation start is 0.
  var timings = window.haTimings = {};

  function fail(message) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    status.textContent = message;
    timings.failed = performance.now();
  }

  var noticeTimer = 0;
  function showNotice(message, seconds) {
    notice.textContent = message;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.hidden = true; }, seconds * 1000);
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
  // An invitation (#join=CODE) opens the game straight into joining that room; the code leaves
  // the address at once, so the history keeps no way into someone's room. One followed while the
  // game is open (the browser then only changes the fragment, a step in the history that is no
  // back gesture) waits for the game to ask.
  function takeInvitation(state) {
    var invited = /^#join=([A-Za-z2-9]{6})$/.exec(location.hash);
    if (invited && window.Module) Module.haInvitedCode = invited[1].toUpperCase();
    history.replaceState(state, '', location.hash ? location.pathname + location.search : undefined);
    return invited ? invited[1].toUpperCase() : '';
  }
  var invitedCode = takeInvitation({ haBase: true });
  history.pushState({ haGame: true }, '');
  window.addEventListener('popstate', function () {
    if (location.hash) return takeInvitation(history.state);
    if (leaving || !running) return;
    history.pushState({ haGame: true }, '');
    Module._ha_web_back();
  });

  var waitingTimer = 0;
  var Module = window.Module = {
    canvas: canvas,
    haInvitedCode: invitedCode,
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
      // Only now: the worker's own downloads must not slow the first one.
      Module.haOfflineReady = registerWorker();
    },
    // A tap asked for a screen whose pictures are still on their way: how far they are, until in.
    haWaiting: function () {
      var packs = Module.haPacks;
      clearInterval(waitingTimer);
      function tell() {
        if (packs.arrived('screens')) {
          clearInterval(waitingTimer);
          notice.hidden = true;
          return;
        }
        showNotice(navigator.onLine === false ? text.waitingOffline
                   : text.waiting + Math.floor(packs.progress('screens') * 100) + ' %', 2);
      }
      tell();
      waitingTimer = setInterval(tell, 250);
    },
    haPackArrived: function (name) {
      timings['pack:' + name] = performance.now();
    },
    haProgressSaved: function (wonMissions) {
      if (wonMissions > 0) keepSavesForGood('mission won');
    },
    // The exported progress as a download the player keeps.
    haOfferProgress: function (path) {
      var bytes = Module.FS.readFile(path);
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
      link.download = 'light-and-ash-progress.txt';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    },
    // The file to import, from the device: the game checks it and says how that went.
    haPickProgress: function () {
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = '.txt,text/plain';
      input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        if (!file) return;
        file.arrayBuffer().then(function (buffer) {
          var path = '/tmp/imported-progress.txt';
          Module.FS.writeFile(path, new Uint8Array(buffer));
          Module.ccall('ha_web_import_progress', null, ['string'], [path]);
          Module.FS.unlink(path);
        });
      });
      input.click();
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

  // The browser may drop the saves of a page it thinks little of: asked to keep them once the
  // player has shown the game matters (installed it, or won a mission), not on a first glance.
  var keepAsked = false;
  function keepSavesForGood(why) {
    if (keepAsked || !navigator.storage || !navigator.storage.persist) return;
    keepAsked = true;
    timings.persistAsked = why;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) { timings.persistent = granted; }, function () {});
  }
  var installed = window.matchMedia && ['fullscreen', 'standalone'].some(function (mode) {
    return window.matchMedia('(display-mode: ' + mode + ')').matches;
  });
  if (installed) keepSavesForGood('installed');
  window.addEventListener('appinstalled', function () { keepSavesForGood('installed'); });

  // Offline after the first visit: the service worker keeps every file of this build. Resolves
  // once it serves the page, so the later packs land in its cache (at once when there is none).
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve();
    var workers = navigator.serviceWorker;
    workers.register('sw.js').then(watchForUpdates, function (error) { console.warn('no offline copy: ' + error); });
    if (workers.controller) return Promise.resolve();
    return new Promise(function (resolve) { workers.addEventListener('controllerchange', resolve, { once: true }); });
  }

  // A new build is cached whole and waits: the player is told, and a tap restarts into it. A
  // battle is never cut short for it: the notice waits until the battle is over.
  function watchForUpdates(registration) {
    var offered = false;
    function ready(worker) {
      if (!navigator.serviceWorker.controller || offered) return;
      offered = true;
      timings.updateReady = performance.now();
      var shown = false;
      (function offer() {
        var fighting = running && Module._ha_web_in_battle && Module._ha_web_in_battle();
        if (fighting) {
          update.hidden = true;
          shown = false;
        } else if (!shown) {
          shown = true;
          update.hidden = false;
          timings.updateShown = performance.now();
        }
        if (!restarting) setTimeout(offer, 1000);
      })();
      // The page swallows touches, so a tap on the notice never becomes a click: both are heard.
      function restart(event) {
        if (event.cancelable) event.preventDefault();
        if (restarting) return;
        restarting = true;
        update.hidden = true;
        // Everything saved first: going to the background writes the profile and the battle.
        if (running) Module._ha_web_visibility(1);
        var waited = 0;
        (function whenSaved() {
          if (Module.haSaves && !Module.haSaves.idle() && waited++ < 50) {
            setTimeout(whenSaved, 100);
            return;
          }
          navigator.serviceWorker.addEventListener('controllerchange', function () { location.reload(); }, { once: true });
          worker.postMessage('restart-into-new-version');
        })();
      }
      update.addEventListener('touchend', restart);
      update.addEventListener('click', restart);
    }
    function follow(worker) {
      if (!worker) return;
      if (worker.state === 'installed') ready(worker);
      else worker.addEventListener('statechange', function () { if (worker.state === 'installed') ready(worker); });
    }
    if (registration.waiting) ready(registration.waiting);
    follow(registration.installing);
    registration.addEventListener('updatefound', function () { follow(registration.installing); });
  }
  var restarting = false;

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
