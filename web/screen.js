// The 80x25 screen on a canvas: the cells as the console hands them over (a code page 437
// byte and an attribute byte each), drawn in the PC's colours with the box lines and shades
// drawn cell by cell, blinking cells and the text cursor. The canvas's size and place are
// layout.js's; this file draws at the cell size it is given.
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
  const FONT = 'StippelveldMono, "DejaVu Sans Mono", monospace';
  const cp437 = globalThis.stippelveldCp437;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

  const cells = new Uint8Array(ROWS * COLS * 2);  // code page 437 byte, attribute byte
  const cursor = { row: 1, col: 1, visible: false };
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  const view = { cw: 0, ch: 0, fontPx: 13, font: '', baseline: 12, line: 1, gap: 2, dot: 1 };
  let patterns = new Map();  // shade fills by glyph and colours, for the current cell size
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

  // Sets the cell to `w` device pixels wide (twice as high) and the canvas's backing store
  // to the whole screen at that size; redraws. Returns whether anything changed.
  function setCellWidth(w) {
    if (view.cw === w && canvas.width === w * COLS) return false;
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
    patterns = new Map();
    drawAll();
    return true;
  }

  // Takes the screen `next` (4000 bytes) and the text cursor; draws what changed.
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
  }

  // The text of a row (from 1) as Unicode, 80 characters.
  function rowText(row) {
    const bytes = [];
    for (let col = 1; col <= COLS; ++col) bytes.push(cells[((row - 1) * COLS + col - 1) * 2]);
    return cp437.text(bytes);
  }

  // The attribute byte of a cell (row and column from 1).
  const attrAt = (row, col) => cells[((row - 1) * COLS + col - 1) * 2 + 1];

  reducedMotion.addEventListener('change', () => {
    blinkOn = true;
    updateBlinkTimer();
    drawAll();
  });

  globalThis.stippelveldScreen = {
    ROWS, COLS, canvas, cursor, setCellWidth, present, rowText, attrAt, drawAll,
    steady: () => reducedMotion.matches,
    fontPx: () => view.fontPx,
  };
})();
