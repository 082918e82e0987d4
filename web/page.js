// The page's side of the browser console: the 80x25 screen on a canvas, the keyboard, mouse
// and touch as the console's input queue, tones through Web Audio, the layout of screen and
// on-screen keys (keys.js), the live region for screen readers and the test hook
// window.stippelveld. The game's side is src/console/browser/.
(function () {
  'use strict';

  const ROWS = 25;
  const COLS = 80;
  const PALETTE = [
    '#000000', '#0000AA', '#00AA00', '#00AAAA', '#AA0000', '#AA00AA', '#AA5500', '#AAAAAA',
    '#555555', '#5555FF', '#55FF55', '#55FFFF', '#FF5555', '#FF55FF', '#FFFF55', '#FFFFFF',
  ];
  // Half a blink period: cells with the blink bit and the text cursor blink twice a second.
  const BLINK_MS = 250;
  // Most sound waiting in the tone queue; a tone beyond it is dropped, as in the terminal.
  const MAX_QUEUED_SECONDS = 3;
  const MAX_INPUT = 32;  // keys the input queue holds, like a keyboard buffer
  const MUTE_KEY = 'stippelveld.muted';
  const FONT = 'StippelveldMono, "DejaVu Sans Mono", monospace';
  const SPOKEN_SHOWN = 4;  // sentences the live region keeps
  const cp437 = globalThis.stippelveldCp437;
  const keys = globalThis.stippelveldKeys;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  const coarsePointer = window.matchMedia('(pointer: coarse)');

  // ---- The screen -------------------------------------------------------------------------

  const cells = new Uint8Array(ROWS * COLS * 2);  // code page 437 byte, attribute byte
  const cursor = { row: 1, col: 1, visible: false };
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const view = { dpr: 1, cw: 8, ch: 16, fontPx: 13, font: '', baseline: 12, line: 1, gap: 2, dot: 1 };
  let patterns = new Map();  // shade fills by glyph and colours, for the current layout
  let blinkOn = true;
  let blinkTimer = null;
  let blinking = [];  // indexes of cells with the blink bit

  // Arms of the box-drawing glyphs 179-218: up, right, down, left; 1 single, 2 double.
  const BOX = {
    179: [1, 0, 1, 0], 180: [1, 0, 1, 1], 181: [1, 0, 1, 2], 182: [2, 0, 2, 1],
    183: [0, 0, 2, 1], 184: [0, 0, 1, 2], 185: [2, 0, 2, 2], 186: [2, 0, 2, 0],
    187: [0, 0, 2, 2], 188: [2, 0, 0, 2], 189: [2, 0, 0, 1], 190: [1, 0, 0, 2],
    191: [0, 0, 1, 1], 192: [1, 1, 0, 0], 193: [1, 1, 0, 1], 194: [0, 1, 1, 1],
    195: [1, 1, 1, 0], 196: [0, 1, 0, 1], 197: [1, 1, 1, 1], 198: [1, 2, 1, 0],
    199: [2, 1, 2, 0], 200: [2, 2, 0, 0], 201: [0, 2, 2, 0], 202: [2, 2, 0, 2],
    203: [0, 2, 2, 2], 204: [2, 2, 2, 0], 205: [0, 2, 0, 2], 206: [2, 2, 2, 2],
    207: [1, 2, 0, 2], 208: [2, 1, 0, 1], 209: [0, 2, 1, 2], 210: [0, 1, 2, 1],
    211: [2, 1, 0, 0], 212: [1, 2, 0, 0], 213: [0, 2, 1, 0], 214: [0, 1, 2, 0],
    215: [2, 1, 2, 1], 216: [1, 2, 1, 2], 217: [1, 0, 0, 1], 218: [0, 1, 1, 0],
  };
  // The dots of the shades 176-178 as the PC's font has them: two rows of four dots repeat.
  const SHADES = {
    176: [[0, 0, 1, 0], [1, 0, 0, 0]],
    177: [[1, 0, 1, 0], [0, 1, 0, 1]],
    178: [[1, 1, 0, 1], [0, 1, 1, 1]],
  };

  // The layout for the window, the same on every screen:
  //   'bar'    a fine pointer (a desktop): the screen over one row of keys of fixed height;
  //   'pads'   a touch screen held sideways: the keys in two pads of fixed width either side;
  //   'turned' a touch screen held upright: the 'pads' layout turned a quarter clockwise,
  //            so that the phone turned to landscape shows it upright, rotation lock or not.
  function layoutFor() {
    if (!coarsePointer.matches) return 'bar';
    return window.innerHeight > window.innerWidth ? 'turned' : 'pads';
  }

  // Places the app for the window and sizes the canvas to its stage: whole device pixels
  // per cell, twice as high as wide.
  function layout() {
    const kind = layoutFor();
    const root = document.documentElement;
    if (root.dataset.layout !== kind) root.dataset.layout = kind;
    const app = document.getElementById('app');
    // The turned app is as wide as the window is high; its transform is in style.css.
    const turned = kind === 'turned';
    app.style.width = turned ? window.innerHeight + 'px' : '';
    app.style.height = turned ? window.innerWidth + 'px' : '';
    app.style.transform = turned ? `translateX(${window.innerWidth}px) rotate(90deg)` : '';
    const stage = document.getElementById('stage');
    const style = getComputedStyle(stage);
    const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = stage.clientHeight - parseFloat(style.paddingTop) -
      parseFloat(style.paddingBottom);
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(2, Math.floor(Math.min((width * dpr) / COLS, (height * dpr) / (ROWS * 2))));
    if (view.cw === w && view.dpr === dpr && canvas.width === w * COLS) return;
    view.dpr = dpr;
    view.cw = w;
    view.ch = 2 * w;
    view.fontPx = Math.min(view.ch / 1.17, w / 0.6021);
    view.font = view.fontPx.toFixed(2) + 'px ' + FONT;
    // DejaVu Sans Mono: ascent 0.928 em, descent 0.236 em, centred in the cell.
    view.baseline = Math.round((view.ch - 1.164 * view.fontPx) / 2 + 0.928 * view.fontPx);
    view.line = Math.max(1, Math.round(w / 8));
    view.gap = Math.max(view.line + 1, Math.round(w / 5));
    view.dot = Math.max(1, Math.round(w / 8));
    canvas.width = w * COLS;
    canvas.height = view.ch * ROWS;
    canvas.style.width = canvas.width / dpr + 'px';
    canvas.style.height = canvas.height / dpr + 'px';
    patterns = new Map();
    drawAll();
  }

  function drawAll() {
    for (let row = 1; row <= ROWS; ++row) for (let col = 1; col <= COLS; ++col) drawCell(row, col);
  }

  function drawCell(row, col) {
    const i = ((row - 1) * COLS + (col - 1)) * 2;
    const code = cells[i];
    const attr = cells[i + 1];
    const fg = PALETTE[attr & 15];
    const bg = PALETTE[(attr >> 4) & 7];
    const x = (col - 1) * view.cw;
    const y = (row - 1) * view.ch;
    ctx.fillStyle = bg;
    ctx.fillRect(x, y, view.cw, view.ch);
    const shown = blinkOn || reducedMotion.matches;
    if (!(attr & 0x80) || shown) drawGlyph(code, x, y, fg, bg);
    if (cursor.visible && shown && cursor.row === row && cursor.col === col) {
      // The text cursor: an underline in the cell's foreground colour, as on the PC.
      const h = Math.max(2, Math.round(view.ch / 8));
      ctx.fillStyle = fg;
      ctx.fillRect(x, y + view.ch - h - Math.round(view.ch / 16), view.cw, h);
    }
  }

  function drawGlyph(code, x, y, fg, bg) {
    if (code === 0 || code === 32 || code === 255) return;
    if (BOX[code]) return drawBox(BOX[code], x, y, fg);
    if (SHADES[code]) return drawShade(code, x, y, fg, bg);
    const { cw, ch } = view;
    ctx.fillStyle = fg;
    switch (code) {
      case 219: return ctx.fillRect(x, y, cw, ch);
      case 220: return ctx.fillRect(x, y + ch / 2, cw, ch / 2);
      case 221: return ctx.fillRect(x, y, Math.floor(cw / 2), ch);
      case 222: return ctx.fillRect(x + Math.floor(cw / 2), y, cw - Math.floor(cw / 2), ch);
      case 223: return ctx.fillRect(x, y, cw, ch / 2);
    }
    if (ctx.font !== view.font) {
      ctx.font = view.font;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'alphabetic';
    }
    ctx.fillText(String.fromCodePoint(cp437.UNICODE[code]), x + cw / 2, y + view.baseline);
  }

  // A box-drawing glyph from its four arms. Lines sit on the cell's centre lines (double
  // lines a gap either side), and each arm runs from the cell's edge to where it meets the
  // lines across it, so that neighbouring cells and mixed single and double lines join.
  function drawBox(arms, x, y, colour) {
    const [up, right, down, left] = arms;
    const { cw, ch, line: t, gap: g } = view;
    const cx = Math.floor(cw / 2);
    const cy = Math.floor(ch / 2);
    const lo = Math.floor(t / 2);
    ctx.fillStyle = colour;
    // From the left edge to x = e, or from x = e to the right edge, on the line at height p.
    const toLeft = (e, p) => ctx.fillRect(x, y + p - lo, e - lo + t, t);
    const toRight = (e, p) => ctx.fillRect(x + e - lo, y + p - lo, cw - e + lo, t);
    const toTop = (e, p) => ctx.fillRect(x + p - lo, y, t, e - lo + t);
    const toBottom = (e, p) => ctx.fillRect(x + p - lo, y + e - lo, t, ch - e + lo);
    // Where a single arm ends: short of a double line across it on both sides, at its far
    // line when the double line turns to one side only, else at the centre.
    const singleEnd = (c, a, b, sign) =>
      a === 2 && b === 2 ? c - sign * g : a === 2 || b === 2 ? c + sign * g : c;
    // Where one line of a double arm ends, that nearest the side `near`, `far` across.
    const doubleEnd = (c, near, far, sign) =>
      near === 2 ? c - sign * g : near === 1 ? c : far === 2 ? c + sign * g : c;
    if (left === 1) toLeft(singleEnd(cx, up, down, 1), cy);
    if (left === 2) {
      toLeft(doubleEnd(cx, up, down, 1), cy - g);
      toLeft(doubleEnd(cx, down, up, 1), cy + g);
    }
    if (right === 1) toRight(singleEnd(cx, up, down, -1), cy);
    if (right === 2) {
      toRight(doubleEnd(cx, up, down, -1), cy - g);
      toRight(doubleEnd(cx, down, up, -1), cy + g);
    }
    if (up === 1) toTop(singleEnd(cy, left, right, 1), cx);
    if (up === 2) {
      toTop(doubleEnd(cy, left, right, 1), cx - g);
      toTop(doubleEnd(cy, right, left, 1), cx + g);
    }
    if (down === 1) toBottom(singleEnd(cy, left, right, -1), cx);
    if (down === 2) {
      toBottom(doubleEnd(cy, left, right, -1), cx - g);
      toBottom(doubleEnd(cy, right, left, -1), cx + g);
    }
  }

  // A shade: its dot pattern laid over the whole canvas, so that shaded cells run on
  // without seams.
  function drawShade(code, x, y, fg, bg) {
    const key = code + fg + bg;
    let pattern = patterns.get(key);
    if (!pattern) {
      const s = view.dot;
      const tile = document.createElement('canvas');
      tile.width = 4 * s;
      tile.height = 2 * s;
      const t = tile.getContext('2d');
      t.fillStyle = bg;
      t.fillRect(0, 0, tile.width, tile.height);
      t.fillStyle = fg;
      SHADES[code].forEach((dots, r) =>
        dots.forEach((on, c) => { if (on) t.fillRect(c * s, r * s, s, s); }));
      pattern = ctx.createPattern(tile, 'repeat');
      patterns.set(key, pattern);
    }
    ctx.fillStyle = pattern;
    ctx.fillRect(x, y, view.cw, view.ch);
  }

  // Blinks only while something on the screen blinks; an idle page runs no timer. Under
  // reduced motion nothing blinks: blinking text and the text cursor show steadily.
  function updateBlinkTimer() {
    const needed = (blinking.length > 0 || cursor.visible) && !reducedMotion.matches;
    if (needed && blinkTimer === null) {
      blinkTimer = setInterval(() => {
        blinkOn = !blinkOn;
        for (const i of blinking) drawCell(Math.floor(i / COLS) + 1, (i % COLS) + 1);
        if (cursor.visible) drawCell(cursor.row, cursor.col);
      }, BLINK_MS);
    } else if (!needed && blinkTimer !== null) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      blinkOn = true;
    }
  }

  // Resolves once the game has shown its first screen.
  let firstShown;
  const shown = new Promise((resolve) => { firstShown = resolve; });

  function present(next, row, col, visible) {
    const old = { row: cursor.row, col: cursor.col, visible: cursor.visible };
    blinking = [];
    for (let i = 0; i < ROWS * COLS; ++i) {
      const changed = next[2 * i] !== cells[2 * i] || next[2 * i + 1] !== cells[2 * i + 1];
      if (changed) {
        cells[2 * i] = next[2 * i];
        cells[2 * i + 1] = next[2 * i + 1];
        drawCell(Math.floor(i / COLS) + 1, (i % COLS) + 1);
      }
      if (next[2 * i + 1] & 0x80) blinking.push(i);
    }
    cursor.row = row;
    cursor.col = col;
    cursor.visible = visible;
    if (old.visible && (old.row !== row || old.col !== col || !visible)) drawCell(old.row, old.col);
    if (visible) drawCell(row, col);
    updateBlinkTimer();
    scheduleKeysUpdate();
    firstShown();
  }

  // A point of the page (CSS pixels) on the screen, in cells from its top-left corner
  // ({x: 0-80, y: 0-25}), or null beside it. The turned screen's top is on the right.
  function pointAt(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const turned = document.documentElement.dataset.layout === 'turned';
    const fx = turned ? (clientY - r.top) / r.height : (clientX - r.left) / r.width;
    const fy = turned ? (r.right - clientX) / r.width : (clientY - r.top) / r.height;
    if (!(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) return null;
    return { x: fx * COLS, y: fy * ROWS };
  }

  // The CSS-pixel rectangle of a cell on the page, turned with the screen.
  function cellRect(row, col) {
    const r = canvas.getBoundingClientRect();
    if (document.documentElement.dataset.layout === 'turned') {
      const w = r.width / ROWS;
      const h = r.height / COLS;
      return { x: r.right - row * w, y: r.top + (col - 1) * h, w, h };
    }
    const w = r.width / COLS;
    const h = r.height / ROWS;
    return { x: r.left + (col - 1) * w, y: r.top + (row - 1) * h, w, h };
  }

  function rowText(row) {
    const bytes = [];
    for (let col = 1; col <= COLS; ++col) bytes.push(cells[((row - 1) * COLS + col - 1) * 2]);
    return cp437.text(bytes);
  }

  // ---- Input ------------------------------------------------------------------------------

  // Input codes as the console reads them: kind << 28 | code; a click carries its point in
  // 256ths of a cell, x in bits 0-14 and y in bits 15-27.
  const CHAR = 0;
  const EXTENDED = 1;
  const CLICK = 2;
  const UNKNOWN = 3;  // a key with no PC form, e.g. a character outside code page 437
  const charCode = (b) => (CHAR << 28) | b;
  const extCode = (scan) => (EXTENDED << 28) | scan;
  const UNKNOWN_CODE = UNKNOWN << 28;
  const input = [];
  let wake = null;

  function pushInput(code) {
    if (input.length >= MAX_INPUT) return;
    input.push(code);
    if (wake) wake();
  }

  function readInput() {
    return input.length ? input.shift() : -1;
  }

  // Resolves when input is queued or after `ms` (never, for ms < 0): the game sleeps here.
  function waitForInput(ms) {
    if (input.length) return Promise.resolve();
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

  // A click or tap on the screen at `point` (in cells), for the game to take as it does keys.
  function pushClick(point) {
    const x = Math.min(COLS * 256 - 1, Math.floor(point.x * 256));
    const y = Math.min(ROWS * 256 - 1, Math.floor(point.y * 256));
    pushInput((CLICK << 28) | (y << 15) | x);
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

  // The console's input code of a keyboard event, or undefined for keys the game has none for.
  function keyOf(e) {
    if (e.isComposing) return undefined;
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    if ((e.ctrlKey || e.metaKey || e.altKey) && !altGraph) return undefined;
    if (Object.prototype.hasOwnProperty.call(NAMED_KEYS, e.key)) return NAMED_KEYS[e.key];
    if ([...e.key].length !== 1) return undefined;
    const b = cp437.byteOf(e.key);
    return b === undefined ? UNKNOWN_CODE : charCode(b);
  }

  document.addEventListener('keydown', (e) => {
    startSound();
    const target = e.target;
    // Buttons of the page keep Enter and Space for themselves.
    if (target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
    const code = keyOf(e);
    if (code === undefined) return;
    if (!BROWSER_KEYS.has(e.key)) e.preventDefault();
    pushInput(code);
  });

  // The device's own keyboard for names: a hidden text field holding one blank, so that
  // Backspace has something to delete; whatever it receives becomes keys.
  const typing = document.getElementById('typing');
  const SENTINEL = ' ';
  typing.value = SENTINEL;
  typing.addEventListener('input', () => {
    const value = typing.value;
    if (value.length < SENTINEL.length) {
      pushInput(charCode(8));
    } else {
      for (const ch of value.slice(SENTINEL.length)) {
        const b = cp437.byteOf(ch);
        pushInput(b === undefined ? UNKNOWN_CODE : charCode(b));
      }
    }
    typing.value = SENTINEL;
  });

  // Clicks and taps on the screen go to the game while it asks for them (on the board).
  let pointerWanted = false;
  function setPointerWanted(wanted) {
    pointerWanted = wanted;
    canvas.classList.toggle('pointer', wanted);
  }

  canvas.addEventListener('click', (e) => {
    const point = pointAt(e.clientX, e.clientY);
    if (point && pointerWanted) pushClick(point);
  });

  // The keys stay with the game: a click or tap anywhere but on a button or the device
  // keyboard's field gives the focus back to the screen. On the closing screen such a tap
  // starts afresh, as any key does there.
  document.addEventListener('pointerdown', (e) => {
    if (e.target.closest('button, input')) return;
    if (document.activeElement !== canvas) canvas.focus({ preventScroll: true });
  });
  document.addEventListener('click', (e) => {
    if (currentScreen === 'closing' && !e.target.closest('button, input')) {
      pushInput(charCode(13));
    }
  });

  // Leaving in mid-match (a reload, Back, closing the tab) asks first. Browsers show their
  // prompt only once the page has had a key or a tap.
  window.addEventListener('beforeunload', (e) => {
    if (currentScreen !== 'match') return;
    e.preventDefault();
    e.returnValue = '';
  });

  // ---- Sound ------------------------------------------------------------------------------

  const tonesPlayed = [];
  const sounding = new Set();
  let audio = null;
  let output = null;
  let nextStart = 0;
  let muted = false;
  try {
    muted = localStorage.getItem(MUTE_KEY) === '1';
  } catch (err) {
    muted = false;
  }

  // Browsers let a page make sound only after a gesture: the first key, click or tap.
  let touched = false;  // whether the player has done anything on the page yet
  function startSound() {
    touched = true;
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    output = audio.createGain();
    output.gain.value = 0.08;
    output.connect(audio.destination);
  }

  // Queues a square wave of `hz` for `seconds` behind the tones already waiting.
  function tone(hz, seconds) {
    if (muted || !audio) return;
    const now = audio.currentTime;
    if (nextStart < now) nextStart = now;
    if (nextStart - now > MAX_QUEUED_SECONDS) return;
    // A tone beyond what the output can sample is silence of its length.
    if (hz < audio.sampleRate / 2) {
      const osc = audio.createOscillator();
      osc.type = 'square';
      osc.frequency.value = hz;
      osc.connect(output);
      osc.start(nextStart);
      osc.stop(nextStart + seconds);
      sounding.add(osc);
      osc.onended = () => sounding.delete(osc);
    }
    nextStart += seconds;
    tonesPlayed.push({ hz, seconds });
  }

  // The switch "Geluid uit": pressed while the sound is off; it shows the sound's state.
  const muteButton = document.getElementById('mute');
  function showMute() {
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    muteButton.querySelector('.switch-state').textContent = muted ? 'uit' : 'aan';
  }
  // A click leaves the focus where it was, so that Enter and Space stay the game's.
  muteButton.addEventListener('mousedown', (e) => e.preventDefault());
  muteButton.addEventListener('click', () => {
    startSound();
    muted = !muted;
    try {
      localStorage.setItem(MUTE_KEY, muted ? '1' : '0');
    } catch (err) {
      // Not remembered where the browser keeps no storage.
    }
    if (muted) {
      for (const osc of sounding) {
        try {
          osc.stop();
        } catch (err) {
          // Already stopped.
        }
      }
      sounding.clear();
      nextStart = 0;
    }
    showMute();
  });
  showMute();
  document.addEventListener('pointerdown', startSound, true);

  // The switch "Niveau Meester aanbieden": pressed while the level choice offers the master
  // level (asked each time the level choice shows); remembered.
  const MASTER_KEY = 'stippelveld.master';
  const masterButton = document.getElementById('master');
  let masterOffered = false;
  try {
    masterOffered = localStorage.getItem(MASTER_KEY) === '1';
  } catch (err) {
    masterOffered = false;
  }
  function showMaster() {
    masterButton.setAttribute('aria-pressed', masterOffered ? 'true' : 'false');
    masterButton.querySelector('.switch-state').textContent = masterOffered ? 'aan' : 'uit';
  }
  masterButton.addEventListener('mousedown', (e) => e.preventDefault());
  masterButton.addEventListener('click', () => {
    masterOffered = !masterOffered;
    try {
      localStorage.setItem(MASTER_KEY, masterOffered ? '1' : '0');
    } catch (err) {
      // Not remembered where the browser keeps no storage.
    }
    showMaster();
  });
  showMaster();

  // ---- On-screen keys ---------------------------------------------------------------------

  const KEY_CODES = {
    1: charCode(49), 2: charCode(50), 3: charCode(51), 9: charCode(57), J: charCode(74),
    N: charCode(78), Esc: charCode(27), Enter: charCode(13), Back: charCode(8), Left: extCode(75),
    Right: extCode(77), Up: extCode(72), Down: extCode(80), Home: extCode(71), End: extCode(79),
    Ins: extCode(82), Del: extCode(83), PgUp: extCode(73), PgDn: extCode(81),
  };
  let currentScreen = '';
  let keysPending = false;

  keys.build((id) => {
    startSound();
    if (id === 'Typing') {
      typing.focus();
      typing.value = SENTINEL;
    } else {
      pushInput(KEY_CODES[id]);
    }
  });

  function scheduleKeysUpdate() {
    if (keysPending) return;
    keysPending = true;
    queueMicrotask(() => {
      keysPending = false;
      updateKeys();
    });
  }

  function updateKeys() {
    let text = '';
    for (let row = 1; row <= ROWS; ++row) text += rowText(row) + '\n';
    const name = keys.screenOf(text, cursor.visible);
    if (name === currentScreen) return;
    currentScreen = name;
    if (name !== 'name' && document.activeElement === typing) canvas.focus({ preventScroll: true });
    keys.show(name);
  }

  // ---- Words for screen readers -----------------------------------------------------------

  const spokenRegion = document.getElementById('spoken');
  const spokenLog = [];

  // Adds a sentence (code page 437 bytes) to the live region, which keeps the last few.
  function say(bytes) {
    const text = cp437.text(bytes);
    spokenLog.push(text);
    if (spokenLog.length > 1000) spokenLog.shift();
    const line = document.createElement('p');
    line.textContent = text;
    spokenRegion.append(line);
    while (spokenRegion.childElementCount > SPOKEN_SHOWN) spokenRegion.firstElementChild.remove();
  }

  reducedMotion.addEventListener('change', () => {
    blinkOn = true;
    updateBlinkTimer();
    drawAll();
  });

  // ---- The console's calls and the test hook ----------------------------------------------

  globalThis.stippelveldPage = {
    open() {},
    present,
    setPointerWanted,
    readInput,
    waitForInput,
    tone,
    say,
    steady: () => reducedMotion.matches,
    shown,
    touched: () => touched,
    masterOffered: () => masterOffered,
  };

  window.stippelveld = {
    // The screen as the game wrote it: 25 rows of 80 characters and of 80 attribute bytes.
    screen() {
      const text = [];
      const attr = [];
      for (let row = 1; row <= ROWS; ++row) {
        text.push(rowText(row));
        const a = [];
        for (let col = 1; col <= COLS; ++col) a.push(cells[((row - 1) * COLS + col - 1) * 2 + 1]);
        attr.push(a);
      }
      return { text, attr };
    },
    // The tones handed to Web Audio since the page loaded, in order.
    tones() {
      return tonesPlayed.map((t) => ({ hz: t.hz, seconds: t.seconds }));
    },
    // The CSS-pixel rectangle of a screen cell in the window, rows and columns from 1.
    cellRect,
    // The sentences said to screen readers since the page loaded, in order.
    spoken: () => [...spokenLog],
    // The layout in use: 'bar', 'pads' or 'turned'.
    layout: () => document.documentElement.dataset.layout,
    // The screen the page takes the screen for ('menu', 'match', ...).
    screenName: () => currentScreen,
  };

  // Browsers refuse WebAssembly from file:// pages; say how to open the page instead.
  if (location.protocol === 'file:') document.getElementById('served').hidden = false;

  new ResizeObserver(layout).observe(document.getElementById('stage'));
  window.addEventListener('resize', layout);
  coarsePointer.addEventListener('change', layout);
  layout();
  canvas.focus({ preventScroll: true });
  if (document.fonts && document.fonts.load) {
    document.fonts.load(view.fontPx.toFixed(0) + 'px StippelveldMono').then(drawAll, () => {});
  }
})();
