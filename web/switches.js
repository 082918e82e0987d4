// The page's two switches, each a button that shows its state in its own words ("Geluid
// aan", "Meester uit") and is remembered: the sound, and whether the level choice offers the
// master level (asked each time the level choice shows).
(function () {
  'use strict';

  const sound = globalThis.stippelveldSound;

  // A switch on the button `id`, kept under `storageKey` as '1' or '0' (as '1' while off if
  // `keptOff`), on by default if `byDefault`; `changed(on)` hears its state at the start and
  // at every change. Returns a function that tells its state.
  function makeSwitch(id, storageKey, { byDefault, keptOff = false, changed = () => {} }) {
    const button = document.getElementById(id);
    let on = byDefault;
    try {
      const kept = localStorage.getItem(storageKey);
      if (kept !== null) on = (kept === '1') !== keptOff;
    } catch (err) {
      on = byDefault;
    }
    const show = () => {
      button.setAttribute('aria-checked', on ? 'true' : 'false');
      button.querySelector('.switch-state').textContent = on ? 'aan' : 'uit';
      changed(on);
    };
    // A click leaves the focus where it was, so that Enter and Space stay the game's.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      sound.start();
      on = !on;
      try {
        localStorage.setItem(storageKey, on !== keptOff ? '1' : '0');
      } catch (err) {
        // Not remembered where the browser keeps no storage.
      }
      show();
    });
    show();
    return () => on;
  }

  const soundOn = makeSwitch('mute', 'stippelveld.muted', {
    byDefault: true, keptOff: true, changed: (on) => sound.setMuted(!on),
  });
  const masterOffered = makeSwitch('master', 'stippelveld.master', { byDefault: false });

  globalThis.stippelveldSwitches = { soundOn, masterOffered };
})();
