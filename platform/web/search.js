// The page's side of the computer's search: the game posts each search to a worker
// (ha-search.js) and asks for its answer every frame, so a slow phone's page never stops for it.
// Without workers, or once the worker has failed, the game searches itself.
Module['haSearch'] = (function () {
  var worker = null;
  var failed = typeof Worker === 'undefined';
  var nextId = 0;
  var current = 0;
  var answer = null;

  function start() {
    if (worker || failed) return;
    try {
      worker = new Worker('ha-search.js');
    } catch (error) {
      failed = true;
      console.error('no search worker: ' + error);
      return;
    }
    worker.onmessage = function (event) {
      if (event.data.id !== current) return;
      answer = event.data.answer;
      if (answer) bridge.answered += 1;
    };
    worker.onerror = function (event) {
      console.error('the search worker failed: ' + (event.message || 'it could not load'));
      failed = true;
      worker = null;
      // The search under way gets an empty answer: the game searches it itself.
      if (current) answer = '';
    };
  }

  // Fetched and started once the game runs, so that the first search need not wait for it.
  Module['postRun'] = [].concat(Module['postRun'] || [], function () { setTimeout(start, 1000); });

  var bridge = {
    // Searches the worker has answered: the page's tests read it.
    answered: 0,
    post: function (request) {
      start();
      if (failed) return false;
      current = ++nextId;
      answer = null;
      worker.postMessage({ id: current, request: request });
      return true;
    },
    // The answer to the search under way, once it has come; null until then.
    poll: function () {
      var taken = answer;
      if (taken !== null) {
        answer = null;
        current = 0;
      }
      return taken;
    },
    // A late answer to a dropped search is never taken.
    drop: function () {
      current = 0;
      answer = null;
    },
  };
  return bridge;
})();
