// Runs inside the module: what online play needs from the start. Whether a seat is kept for a
// rejoin is read before main(), so the menu can offer to continue an online battle; everything
// else (room-link.mjs and the NATS client) is loaded the first time a player goes online, so a
// visit that stays offline downloads none of it.
Module['haRoom'] = (function () {
  var DATABASE = 'ha-online', STORE = 'seat', KEY = 'seat';

  // One transaction on the seat's store; resolves to what `act`'s request read.
  function transaction(mode, act) {
    return new Promise(function (resolve, reject) {
      var opening = indexedDB.open(DATABASE, 1);
      opening.onupgradeneeded = function () { opening.result.createObjectStore(STORE); };
      opening.onerror = function () { reject(opening.error); };
      opening.onsuccess = function () {
        var db = opening.result;
        var done = db.transaction(STORE, mode);
        var request = act(done.objectStore(STORE));
        done.oncomplete = function () { db.close(); resolve(request.result); };
        done.onerror = done.onabort = function () { db.close(); reject(done.error); };
      };
    });
  }
  var kept = false;
  var seats = {
    get: function () { return transaction('readonly', function (store) { return store.get(KEY); }); },
    put: function (record) {
      return transaction('readwrite', function (store) { return store.put(record, KEY); }).then(function () { kept = true; });
    },
    remove: function () {
      kept = false;
      return transaction('readwrite', function (store) { return store.delete(KEY); });
    },
  };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    if (typeof indexedDB === 'undefined' || !indexedDB) return;
    addRunDependency('ha-seat');
    seats.get().then(function (record) { kept = !!record; }, function (error) {
      console.warn('online: no kept seat could be read: ' + error);
    }).then(function () { removeRunDependency('ha-seat'); });
  });

  var serviceUrl = '';
  var link = null, loading = null, loadProblem = '';
  function withLink(call) {
    if (link) return call(link);
    if (!loading) {
      loadProblem = '';
      loading = import('./room-link.mjs').then(function (module) {
        link = module.createLink({ seats: seats, serviceUrl: serviceUrl });
      }, function (error) {
        // A later try loads it again (the network may be back).
        loading = null;
        loadProblem = 'the online part of the game could not be loaded';
        console.error('online: ' + loadProblem + ': ' + error);
      });
    }
    loading.then(function () { if (link) call(link); });
  }
  function field(name) { return link ? link[name] : ''; }

  return {
    // '' asks the page's own server, which passes /rooms on to the room service.
    setService: function (url) {
      if (!url || /^https?:\/\/[^\s?#]+$/.test(url)) serviceUrl = (url || '').replace(/\/+$/, '');
      else console.error('online: the room service address ' + url + ' is left out: it is not http(s)');
    },
    create: function (side) { withLink(function (l) { l.create(side); }); },
    join: function (code) { withLink(function (l) { l.join(code); }); },
    rejoin: function (fromSequence) { withLink(function (l) { l.rejoin(fromSequence); }); },
    close: function () { if (link) link.close(); },
    // Resolves once the kept seat is gone.
    leave: function () {
      if (link) return link.leave();
      return seats.remove().catch(function (error) { console.warn('online: the kept seat stays: ' + error); });
    },
    publish: function (id, data) { if (link) link.publish(id, data); },
    state: function () {
      if (link) return link.state;
      if (loading) return 'opening';
      return loadProblem ? 'failed' : 'idle';
    },
    problem: function () { return link ? link.problem : loadProblem; },
    room: function () { return field('room'); },
    side: function () { return field('side'); },
    kept: function () { return kept; },
    // Each message as a line "side sequence caughtUp bytes", then its data and a newline.
    poll: function () {
      var messages = link ? link.poll() : [];
      return messages.map(function (m) {
        return m.side + ' ' + m.sequence + ' ' + (m.caughtUp ? 1 : 0) + ' ' + lengthBytesUTF8(m.data) + '\n' + m.data + '\n';
      }).join('');
    },
    secondsSinceHeard: function (side) { return link ? link.secondsSinceHeard(side) : -1; },
    // The code travels in the fragment, which no server sees in its log.
    inviteLink: function () {
      var code = field('room');
      return code ? location.origin + location.pathname + '#join=' + code : '';
    },
    share: function (text) {
      var clipboard = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard : null;
      var copy = function () {
        clipboard.writeText(text).catch(function (error) { console.warn('online: the invitation was not copied: ' + error); });
      };
      if (navigator.share) {
        navigator.share({ text: text }).catch(function (error) {
          // The player closed the sheet: that was its choice. Otherwise the clipboard still helps.
          if (error && error.name !== 'AbortError' && clipboard) copy();
        });
        return true;
      }
      if (!clipboard) return false;
      copy();
      return true;
    },
    takeInvitedCode: function () {
      var code = Module['haInvitedCode'] || '';
      Module['haInvitedCode'] = '';
      return code;
    },
  };
})();
