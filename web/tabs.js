// One tab plays at a time. Two tabs that both stored the save folder would
// each overwrite the other's progress, so the first tab holds the right to
// play; a tab opened beside it says so and offers to play here instead. Taking
// over tells the playing tab to stop saving at once (it says so on its screen),
// and the new tab reads the save only then, fresh.
//
// The right to play is a Web Lock where the browser has the Web Locks API (a
// secure context: https, or http on 127.0.0.1); elsewhere (plain http on the
// local network) the tabs ask each other over a BroadcastChannel. Neither alone
// keeps two tabs from both writing: the saves' own store records which
// tab writes, and a store-back of any other tab aborts itself (web/storage.js).
(function () {
  'use strict';
  var NAME = 'moonbay-play';
  // Set by the "Play here" of a tab that was taken over: it reloads, and the
  // reloaded page takes the right back without asking again.
  var TAKE_OVER = 'moonbay-take-over';
  // How long a tab waits for a playing tab to answer (without Web Locks), or
  // for the lock (a reloaded page's lock may be let go a moment after the
  // new page asks).
  var ANSWER_MS = 300;
  var LOCK_WAIT_MS = 500;

  // The Japanese texts break only at their zero-width spaces (the screen's
  // word-break: keep-all), between phrases, never inside a word.
  var japanese = window.moonbayPage.japanese;
  var texts = japanese
    ? {
        openElsewhere: 'Moonbay は別のタブで開かれています',
        openDetail: '遊べるのは\u200b一度に\u200b1つのタブだけです。\u200bここで遊ぶと、\u200bもう一方のタブは\u200b保存をやめます。',
        takenOver: 'Moonbay は別のタブで遊ばれています',
        takenDetail: 'このタブの進行状況は、\u200bここからは\u200b保存されません。',
        playHere: 'ここで遊ぶ',
      }
    : {
        openElsewhere: 'Moonbay is open in another tab',
        openDetail: 'Only one tab can play at a time. Play here, and the other tab stops saving.',
        takenOver: 'Moonbay is playing in another tab',
        takenDetail: 'Progress in this tab is no longer saved.',
        playHere: 'Play here',
      };

  var screen = document.getElementById('tabs');
  var screenMessage = document.getElementById('tabs-message');
  var screenDetail = document.getElementById('tabs-detail');
  var playHere = document.getElementById('tabs-play');
  playHere.textContent = texts.playHere;

  function show(message, detail, onPlayHere) {
    screen.className = playing ? 'over-game' : '';
    screenMessage.textContent = message;
    screenDetail.textContent = detail;
    playHere.onclick = onPlayHere;
    screen.hidden = false;
  }

  var id = (window.crypto && crypto.randomUUID) ? crypto.randomUUID() : String(Date.now()) + '-' + Math.random().toString(16).slice(2);
  var locks = navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(NAME) : null;
  var playing = false;
  var lost = false;
  var answered = false;  // a playing tab answered this one's question
  var lostListeners = [];
  var resolveClaim;
  var claimed = new Promise(function (resolve) { resolveClaim = resolve; });

  function play() {
    if (playing || lost) return;
    playing = true;
    screen.hidden = true;
    resolveClaim();
  }

  // Another tab plays now: this one stops saving (its listeners) and says so.
  function loseTurn(how) {
    if (!playing || lost) return;
    lost = true;
    console.warn('moonbay: ' + how + '; this tab stops saving');
    lostListeners.splice(0).forEach(function (listener) { listener(); });
    show(texts.takenOver, texts.takenDetail, function () {
      try { sessionStorage.setItem(TAKE_OVER, '1'); } catch (e) { /* the reload then asks first */ }
      location.reload();
    });
  }

  // Holds the lock until the page goes, or until another tab steals it.
  function hold(lock) {
    if (!lock) return null;
    play();
    return new Promise(function () {});
  }
  // A request for the lock ended in an error: the lock was stolen from this
  // tab, or, before this tab held it, it was not let go in time. A lock that
  // does not work at all leaves the tabs to the saves' record of the writer.
  function lockEnded(error) {
    if (error && error.name === 'AbortError') {
      if (playing) loseTurn('Moonbay was taken over by another tab');
      else offerPlayHere();
      return;
    }
    console.warn('moonbay: the tab lock failed (' + (error && error.message || error) + ')');
    play();
  }

  function takeOver() {
    if (channel) channel.postMessage({ kind: 'take', from: id });
    if (locks) locks.request(NAME, { steal: true }, hold).catch(lockEnded);
    else play();
  }

  if (channel) {
    channel.onmessage = function (event) {
      var data = event.data || {};
      if (data.from === id || lost) return;
      if (data.kind === 'who' && playing) channel.postMessage({ kind: 'here', from: id });
      else if (data.kind === 'take' && playing) loseTurn('Moonbay was taken over by another tab');
      else if (data.kind === 'here' && !playing) answered = true;
    };
  }

  function offerPlayHere() { show(texts.openElsewhere, texts.openDetail, takeOver); }

  var asked = false;
  try {
    asked = sessionStorage.getItem(TAKE_OVER) === '1';
    sessionStorage.removeItem(TAKE_OVER);
  } catch (e) { /* no session storage: ask as usual */ }

  if (asked) {
    takeOver();
  } else if (locks) {
    var waiting = new AbortController();
    var timer = setTimeout(function () { waiting.abort(); }, LOCK_WAIT_MS);
    locks.request(NAME, { signal: waiting.signal }, function (lock) {
      clearTimeout(timer);
      return hold(lock);
    }).catch(lockEnded);
  } else if (channel) {
    channel.postMessage({ kind: 'who', from: id });
    setTimeout(function () { if (answered) offerPlayHere(); else play(); }, ANSWER_MS);
  } else {
    // Nothing to ask with: the saves' record of the writing tab alone keeps
    // two tabs from both writing (the later one writes).
    play();
  }

  window.moonbayTabs = {
    // This page's own name in the saves' record of the tab that writes.
    id: id,
    // Resolves once this tab may play (and read and store the save).
    claim: function () { return claimed; },
    // `listener` runs once, when another tab takes over.
    onLost: function (listener) { if (lost) listener(); else lostListeners.push(listener); },
    // The saves found that another tab writes now.
    lost: function () { loseTurn('another tab stores the save now'); },
  };
})();
