// The worker that runs the computer's search (search.cpp): requests that come before the module
// is ready wait for it, then each is answered in turn, by the number it came with.
var haWaiting = [];
var haReady = false;

function haAnswer(message) {
  var answer = '';
  try {
    answer = Module.ccall('ha_web_search', 'string', ['string'], [message.request]);
  } catch (error) {
    console.error('search: ' + error);
  }
  postMessage({ id: message.id, answer: answer });
}

self.onmessage = function (event) {
  if (haReady) haAnswer(event.data);
  else haWaiting.push(event.data);
};

Module['postRun'] = [function () {
  haReady = true;
  haWaiting.splice(0).forEach(haAnswer);
}];
