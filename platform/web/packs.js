// Runs inside the module: the assets past the first screens come in packs that are fetched
// after the first frame, so a first visit downloads little before the menu can be played.
// build-web writes packs.json: each pack's name, file and bytes, and where its files lie in it.
// The page's service worker keeps the packs for offline play once they were fetched.
Module['haPacks'] = (function () {
  var listed = [];
  var progress = {};
  var arrived = {};
  var started = false;

  // The list is read before the game starts, so it knows from its first call what is coming.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    addRunDependency('ha-packs');
    fetch('packs.json').then(function (response) {
      if (!response.ok) throw new Error('packs.json: ' + response.status);
      return response.json();
    }).then(function (packs) {
      listed = packs;
    }, function (error) {
      console.warn('the later packs are not listed: ' + error);
    }).then(function () { removeRunDependency('ha-packs'); });
  });

  // Reads the body with its progress: the page shows it while a tap waits for the pack.
  function download(pack) {
    return fetch(pack.file).then(function (response) {
      if (!response.ok) throw new Error(pack.file + ': ' + response.status);
      if (!response.body || !response.body.getReader) return response.arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
      var reader = response.body.getReader();
      var bytes = new Uint8Array(pack.bytes);
      var at = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) return bytes.subarray(0, at);
          if (at + part.value.length > bytes.length) {
            var larger = new Uint8Array(Math.max(bytes.length * 2, at + part.value.length));
            larger.set(bytes.subarray(0, at));
            bytes = larger;
          }
          bytes.set(part.value, at);
          at += part.value.length;
          progress[pack.name] = Math.min(1, at / pack.bytes);
          return next();
        });
      }
      return next();
    });
  }

  function unpack(pack, bytes) {
    if (bytes.length !== pack.bytes) throw new Error(pack.file + ' holds ' + bytes.length + ' bytes, not ' + pack.bytes);
    pack.files.forEach(function (file) {
      var path = '/assets/' + file.path;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(file.start, file.end));
    });
  }

  // One pack after the other, in the listed order (the pictures before the music). A pack
  // that cannot be fetched is tried again a little later, and at once when the network is back.
  function fetchFrom(index, tries) {
    if (index >= listed.length) return;
    var pack = listed[index];
    download(pack).then(function (bytes) {
      unpack(pack, bytes);
      arrived[pack.name] = true;
      progress[pack.name] = 1;
      Module.ccall('ha_web_pack_arrived', null, ['string'], [pack.name]);
      if (Module['haPackArrived']) Module['haPackArrived'](pack.name);
      fetchFrom(index + 1, 0);
    }).catch(function (error) {
      console.warn('pack ' + pack.name + ' not fetched yet: ' + error);
      if (Module['haPackFailed']) Module['haPackFailed'](pack.name);
      if (tries >= 30) return;
      var again = function () {
        window.removeEventListener('online', again);
        clearTimeout(timer);
        fetchFrom(index, tries + 1);
      };
      var timer = setTimeout(again, 10000);
      window.addEventListener('online', again);
    });
  }

  return {
    // From main(), before the first screen is built.
    expect: function () {
      listed.forEach(function (pack) { Module.ccall('ha_web_expect_pack', null, ['string'], [pack.name]); });
    },
    // From the first frame. On a first visit the packs wait for the service worker to take
    // the page, so the one download of each lands in its cache (a few seconds at most).
    fetchAll: function () {
      if (started) return;
      started = true;
      var ready = Module['haOfflineReady'] || Promise.resolve();
      var bounded = new Promise(function (resolve) { setTimeout(resolve, 8000); });
      Promise.race([ready, bounded]).then(function () { fetchFrom(0, 0); });
    },
    // Share of a pack fetched so far, 0..1.
    progress: function (name) { return progress[name] || 0; },
    arrived: function (name) { return !!arrived[name]; },
    names: function () { return listed.map(function (pack) { return pack.name; }); },
  };
})();
