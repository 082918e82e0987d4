// The on-screen Escape during a match throws the match away, so there it asks for a second
// tap within a while, with a prompt beside the pad; on every other screen, and Escape on a
// keyboard everywhere, it acts at once.
(function () {
  'use strict';

  const CONFIRM_MS = 2000;
  const prompt = document.getElementById('escape-prompt');
  let armed = null;  // the pending first tap's timer, or null
  let key = null;  // the Escape button

  function disarm() {
    if (armed === null) return;
    clearTimeout(armed);
    armed = null;
    prompt.hidden = true;
    if (key) key.classList.remove('armed');
  }

  // The on-screen Escape `button` was pressed on the screen `screenName`; `send` hands the
  // game its Escape.
  function press(button, screenName, send) {
    if (screenName !== 'match' || armed !== null) {
      disarm();
      send();
      return;
    }
    key = button;
    key.classList.add('armed');
    prompt.hidden = false;
    armed = setTimeout(disarm, CONFIRM_MS);
  }

  globalThis.stippelveldEscape = {
    press,
    // A new screen drops a pending first tap.
    screenChanged: disarm,
    waiting: () => armed !== null,
  };
})();
