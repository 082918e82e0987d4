// The console's input queue: keys from the keyboard, text from the device keyboard's field,
// clicks and taps on the screen, and the on-screen keys (page.js), as the codes the game's
// console reads (src/console/browser/).
(function () {
  'use strict';

  const MAX_INPUT = 32;  // keys the input queue holds, like a keyboard buffer
  const { ROWS, COLS, canvas } = globalThis.stippelveldScreen;
  const layout = globalThis.stippelveldLayout;
  const sound = globalThis.stippelveldSound;
  const cp437 = globalThis.stippelveldCp437;

  // Input codes: kind << 28 | code; a click carries its point in 256ths of a cell, x in bits
  // 0-14 and y in bits 15-27.
  const CHAR = 0;
  const EXTENDED = 1;
  const CLICK = 2;
  const UNKNOWN = 3;  // a key with no PC form, e.g. a character outside code page 437
  const SCATTER = 4;  // before a finger's tap: how far its taps scatter, in 64ths of a cell
  // How far a finger's taps scatter around what they aim at (one standard deviation), in
  // CSS pixels.
  const FINGER_PX = 8;
  const charCode = (b) => (CHAR << 28) | b;
  const extCode = (scan) => (EXTENDED << 28) | scan;
  const UNKNOWN_CODE = UNKNOWN << 28;
  const queue = [];
  let wake = null;

  function push(code) {
    if (queue.length >= MAX_INPUT) return;
    queue.push(code);
    if (wake) wake();
  }

  // The next input code, or -1 when none waits.
  const read = () => (queue.length ? queue.shift() : -1);

  // Resolves when input is queued or after `ms` (never, for ms < 0): the game sleeps here.
  function waitFor(ms) {
    if (queue.length) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        wake = null;
        resolve();
      };
      wake = done;
      if (ms >= 0) timer = setTimeout(done, ms);
    });
  }

  // A click or tap on the screen at `point` (in cells), for the game to take as it does keys;
  // a finger's tap says first how far such taps scatter, `scatter` cell widths.
  function pushClick(point, scatter) {
    const x = Math.min(COLS * 256 - 1, Math.floor(point.x * 256));
    const y = Math.min(ROWS * 256 - 1, Math.floor(point.y * 256));
    if (scatter > 0) {
      if (queue.length + 2 > MAX_INPUT) return;
      push((SCATTER << 28) | Math.max(1, Math.min(255, Math.round(scatter * 64))));
    }
    push((CLICK << 28) | (y << 15) | x);
  }

  const NAMED_KEYS = {
    ArrowUp: extCode(72), ArrowDown: extCode(80), ArrowLeft: extCode(75),
    ArrowRight: extCode(77), Home: extCode(71), End: extCode(79), Insert: extCode(82),
    Delete: extCode(83), PageUp: extCode(73), PageDown: extCode(81), Enter: charCode(13),
    Escape: charCode(27), Backspace: charCode(8),
  };
  for (let n = 1; n <= 12; ++n) NAMED_KEYS['F' + n] = extCode(n <= 10 ? 58 + n : 122 + n);
  // Keys handed to the game that keep their meaning in the browser too.
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);

  // The input codes of the on-screen keys, by their ids in keys.js.
  const KEY_CODES = {
    1: charCode(49), 2: charCode(50), 3: charCode(51), 9: charCode(57), J: charCode(74),
    N: charCode(78), Esc: charCode(27), Enter: charCode(13), Back: charCode(8), Left: extCode(75),
    Right: extCode(77), Up: extCode(72), Down: extCode(80), Home: extCode(71), End: extCode(79),
    Ins: extCode(82), Del: extCode(83), PgUp: extCode(73), PgDn: extCode(81),
  };

  // The input code of a character typed, or the code of a key the game has none for.
  function byteCode(ch) {
    const b = cp437.byteOf(ch);
    return b === undefined ? UNKNOWN_CODE : charCode(b);
  }

  // The console's input code of a keyboard event, or undefined for keys the game has none for.
  function keyOf(e) {
    if (e.isComposing) return undefined;
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if ((e.ctrlKey || e.metaKey || e.altKey) && !altGraph) return undefined;
    if (Object.prototype.hasOwnProperty.call(NAMED_KEYS, e.key)) return NAMED_KEYS[e.key];
    if ([...e.key].length !== 1) return undefined;
    return byteCode(e.key);
  }

  document.addEventListener('keydown', (e) => {
    sound.start();
    // A button with the focus (a switch, after Tab) keeps Enter and Space for itself; any
    // other key of the game goes to the game and takes the focus back to the screen, so that
    // a name typed after Tab reaches the name, spaces and Enter included.
    const onButton = e.target instanceof HTMLButtonElement;
    if (onButton && (e.key === 'Enter' || e.key === ' ')) return;
    const code = keyOf(e);
    if (code === undefined) return;
    if (onButton) canvas.focus({ preventScroll: true });
    if (!BROWSER_KEYS.has(e.key)) e.preventDefault();
    push(code);
  });

  // The device's own keyboard for names: a hidden text field holding one blank, so that
  // Backspace has something to delete; whatever it receives becomes keys. A keyboard that
  // composes (suggestions, an IME) changes the field many times for one word ("J", "Jo",
  // "Jos"): only the text it commits is typed, once, when the composition ends. Meanwhile the
  // field keeps what is being composed (the keyboard edits it there, Backspace included), and
  // `composed()` tells it for the name panel to show.
  const typing = document.getElementById('typing');
  const SENTINEL = ' ';
  let composing = false;
  typing.value = SENTINEL;

  // Types what the field holds beyond the blank (or a Backspace where the blank went), and
  // sets the field back to the blank.
  function takeTyped() {
    const value = typing.value;
    if (value.length < SENTINEL.length) {
      push(charCode(8));
    } else {
      for (const ch of value.slice(SENTINEL.length)) push(byteCode(ch));
    }
    typing.value = SENTINEL;
  }

  // `listener()` hears every change of the text being composed.
  let composedChanged = () => {};
  // Whether the end of the current composition types nothing: its text was typed already, or
  // the field is left for another screen.
  let dropCommit = false;

  typing.addEventListener('compositionstart', () => {
    composing = true;
    dropCommit = false;
  });
  typing.addEventListener('compositionend', () => {
    composing = false;
    if (dropCommit) typing.value = SENTINEL;
    else takeTyped();
    dropCommit = false;
    composedChanged();
  });
  typing.addEventListener('input', (e) => {
    if (composing || e.isComposing) {
      composedChanged();
      return;
    }
    takeTyped();
  });

  // Before an on-screen key: what is being composed is typed first, as a device keyboard's
  // own keys commit it, and the keyboard is told to start afresh.
  function commitComposed() {
    if (!composing) return;
    for (const ch of typing.value.slice(SENTINEL.length)) push(byteCode(ch));
    dropComposed();
  }

  // Leaving the field: what is being composed is dropped, not typed into another screen.
  function dropComposed() {
    if (!composing) return;
    dropCommit = true;
    typing.value = SENTINEL;
    composedChanged();
  }

  // Gives the device keyboard's field the focus, which brings the device's keyboard up; if
  // it has the focus already (the keyboard may have been closed), afresh.
  function openTyping() {
    if (!composing) typing.value = SENTINEL;
    if (document.activeElement === typing) typing.blur();
    typing.focus({ preventScroll: true });
  }

  // Clicks and taps on the screen go to the game while it asks for them (on the board).
  let pointerWanted = false;
  function setPointerWanted(wanted) {
    pointerWanted = wanted;
    canvas.classList.toggle('pointer', wanted);
  }

  canvas.addEventListener('click', (e) => {
    const point = layout.pointAt(e.clientX, e.clientY);
    if (!point || !pointerWanted) return;
    const finger = e.pointerType === 'touch' || e.pointerType === 'pen';
    pushClick(point, finger ? FINGER_PX / layout.cellWidth() : 0);
  });

  globalThis.stippelveldInput = {
    push, read, waitFor, setPointerWanted, openTyping, typing,
    // The text being composed on the device's keyboard, not typed yet ('' when none).
    composed: () => (composing ? typing.value.slice(SENTINEL.length) : ''),
    // `listener()` hears every change of the text being composed.
    onComposedChange: (listener) => { composedChanged = listener; },
    commitComposed, dropComposed,
    pushKey: (id) => {
      commitComposed();
      push(KEY_CODES[id]);
    },
    enter: () => push(charCode(13)),
  };
})();
