// What keeps the game on the phone, beside the page's own script (page.js): the service worker
// that plays it offline (sw.js), registered once the game has drawn its first frame so that it
// fetches nothing the page is still loading, and the request that the browser keep the saves
// under storage pressure, made once the player's first progress reached storage.
(function () {
  'use strict';
  function register() {
    if (!('serviceWorker' in navigator)) {
      console.log('moonbay: no offline copy: this browser has no service workers here (not a secure context)');
      return;
    }
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.log('moonbay: no offline copy: the service worker did not register (' + (error && error.message || error) + ')');
    });
  }
  window.moonbay.ready.then(register, function () {});

  // A new profile's first save is the game's fresh progress, written before the player does
  // anything: the request waits for a save that follows the player's own input.
  var played = false, asked = false;
  ['pointerup', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function (event) { if (event.isTrusted) played = true; }, true);
  });
  Module['moonbayProgressStored'] = function () {
    if (asked || !played) return;
    asked = true;
    if (!navigator.storage || !navigator.storage.persist) {
      console.log('moonbay: this browser cannot be asked to keep the saves under storage pressure');
      return;
    }
    navigator.storage.persist().then(function (granted) {
      console.log(granted ? 'moonbay: persistent storage granted: the browser keeps the saves under storage pressure'
        : 'moonbay: persistent storage refused: the browser may clear the saves when it runs short of space');
    }, function (error) {
      console.log('moonbay: persistent storage not asked: ' + (error && error.message || error));
    });
  };
})();
