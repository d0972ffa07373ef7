// Runs inside the module before main(): the saved progress comes back from the browser's
// persistent storage (IndexedDB) into /data before the game reads its store, and the device's
// language reaches the game as LANG, as a desktop's locale would.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  ENV['LANG'] = language.replace('-', '_') + '.UTF-8';
  FS.mkdir('/data');
  // Without IndexedDB (some private modes) the game still plays, from memory only: the page says so.
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    Module['haStorageOk'] = false;
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  Module['haSavesMounted'] = true;
  addRunDependency('ha-saves');
  FS.syncfs(true, function (error) {
    Module['haStorageOk'] = !error;
    if (error) console.warn('saved progress could not be read from the browser: ' + error);
    removeRunDependency('ha-saves');
  });
});

// One write to IndexedDB at a time; a request while one runs is folded into one more after it.
Module['haSaves'] = (function () {
  var running = false, again = false;
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.warn('progress could not be saved in the browser: ' + error);
      running = false;
      if (again) run();
    });
  }
  return {
    sync: function () {
      if (!Module['haSavesMounted']) return;
      if (running) again = true;
      else run();
    },
    // Nothing asked for is still on its way to IndexedDB.
    idle: function () {
      return !running && !again;
    },
  };
})();
