// Where the screen and the on-screen keys go, for the window alone (never for the screen
// shown, so nothing moves between screens), and the canvas sized and placed in whole device
// pixels, one backing pixel to one pixel of the display. The layouts (data-layout on <html>):
//   'bar'    a fine pointer (a desktop): the screen over the keys, in one row where the window
//            is wide enough, else the switches in a second row under them;
//   'pads'   a touch screen: the keys in two pads either side of the screen, the arrows in a
//            cross with Home, End, PgUp and PgDn in its corners, or folded (data-fold
//            'compact') where the window is too narrow for that: narrower pads, the arrows in a
//            cross of two columns;
//   'below'  a touch screen on which the pads would leave the screen small (tablets): the
//            screen over a band of keys;
//   'turned' a touch screen held upright whose screen would be too small upright: the 'pads'
//            layout turned a quarter clockwise, to be played with the phone turned.
(function () {
  'use strict';

  const screen = globalThis.stippelveldScreen;
  const { ROWS, COLS, canvas } = screen;
  const coarsePointer = window.matchMedia('(pointer: coarse)');
  const root = document.documentElement;
  const app = document.getElementById('app');
  const stage = document.getElementById('stage');
  // Held upright, a screen whose cells are at least this wide (CSS px) stands upright;
  // a smaller one is turned where turning makes it larger.
  const UPRIGHT_CELL = 8;
  // The desktop's folds of its bar of keys, fewest rows first (style.css).
  const BAR_FOLDS = ['', 'rows', 'two', 'narrow'];
  // The touch arrangements, best first where two give cells of one size.
  const TOUCH = [
    { layout: 'pads', fold: '' },
    { layout: 'pads', fold: 'compact' },
    { layout: 'below', fold: '' },
  ];

  function arrange(arrangement, turned) {
    const layout = turned ? 'turned' : arrangement.layout;
    if (root.dataset.layout !== layout) root.dataset.layout = layout;
    if (root.dataset.fold !== arrangement.fold) root.dataset.fold = arrangement.fold;
    // The turned app is as wide as the window is high; its top lies along the window's right.
    app.style.width = turned ? window.innerHeight + 'px' : '';
    app.style.height = turned ? window.innerWidth + 'px' : '';
    app.style.transform = turned ? `translateX(${window.innerWidth}px) rotate(90deg)` : '';
  }

  // The stage's content box in CSS pixels (its size, and its padding from the padding box).
  function stageBox() {
    const style = getComputedStyle(stage);
    const left = parseFloat(style.paddingLeft);
    const top = parseFloat(style.paddingTop);
    return {
      w: stage.clientWidth - left - parseFloat(style.paddingRight),
      h: stage.clientHeight - top - parseFloat(style.paddingBottom),
      left, top,
    };
  }

  // The widest cell (device pixels, whole) that fits the box twice as high as wide.
  const cellFor = (box, dpr) =>
    Math.max(2, Math.floor(Math.min((box.w * dpr) / COLS, (box.h * dpr) / (ROWS * 2))));

  // Whether every pad holds its keys inside its own box (on a desktop: the bar's keys and
  // switches inside the window's width, none over another).
  const keysFit = () => {
    if (root.dataset.layout === 'bar') {
      const keys = [...document.querySelectorAll('#pads .key')].map((k) => k.getBoundingClientRect());
      const union = {
        left: Math.min(...keys.map((r) => r.left)), right: Math.max(...keys.map((r) => r.right)),
        top: Math.min(...keys.map((r) => r.top)), bottom: Math.max(...keys.map((r) => r.bottom)),
      };
      const s = document.getElementById('switches').getBoundingClientRect();
      const apart = union.right <= s.left + 0.5 || s.right <= union.left + 0.5 ||
        union.bottom <= s.top + 0.5 || s.bottom <= union.top + 0.5;
      return apart && union.left >= -0.5 && union.right <= window.innerWidth + 0.5 &&
        s.left >= -0.5 && s.right <= window.innerWidth + 0.5;
    }
    return [...document.querySelectorAll('.pad, #switches')].every((pad) =>
      pad.scrollHeight <= pad.clientHeight + 0.5 && pad.scrollWidth <= pad.clientWidth + 0.5);
  };

  // The best touch arrangement upright (or turned): the largest cell among those whose keys
  // fit, else the largest.
  function bestTouch(dpr, turned) {
    let best = null;
    for (const arrangement of TOUCH) {
      if (turned && arrangement.layout !== 'pads') continue;
      arrange(arrangement, turned);
      const tried = { arrangement, turned, cell: cellFor(stageBox(), dpr), fits: keysFit() };
      if (!best || (tried.fits && !best.fits) ||
          (tried.fits === best.fits && tried.cell > best.cell)) {
        best = tried;
      }
    }
    return best;
  }

  function choose(dpr) {
    if (!coarsePointer.matches) {
      // The first fold, fewest rows first, whose keys fit the window.
      for (const fold of BAR_FOLDS) {
        arrange({ layout: 'bar', fold }, false);
        if (keysFit()) return { arrangement: { layout: 'bar', fold }, turned: false };
      }
      return { arrangement: { layout: 'bar', fold: BAR_FOLDS[BAR_FOLDS.length - 1] }, turned: false };
    }
    const upright = bestTouch(dpr, false);
    if (window.innerHeight <= window.innerWidth || upright.cell / dpr >= UPRIGHT_CELL) {
      return upright;
    }
    const turned = bestTouch(dpr, true);
    return turned.cell > upright.cell ? turned : upright;
  }

  let placing = false;
  // Lays the page out for the window and sizes and places the canvas: whole device pixels
  // per cell, and its corner on a device pixel of the window, so that one pixel of the
  // canvas is one pixel of the display.
  function place() {
    if (placing) return;
    placing = true;
    try {
      const dpr = window.devicePixelRatio || 1;
      const chosen = choose(dpr);
      arrange(chosen.arrangement, chosen.turned);
      const box = stageBox();
      screen.setCellWidth(cellFor(box, dpr));
      // Laid out at its backing size and scaled down: a transform keeps the exact size and
      // place, where layout would round them to 64ths of a CSS pixel and so resample.
      const width = canvas.width / dpr;
      const height = canvas.height / dpr;
      canvas.style.width = canvas.width + 'px';
      canvas.style.height = canvas.height + 'px';
      canvas.style.setProperty('--dpr', String(dpr));
      // The stage's padding box in the app's own frame: turned, the app's x runs down the
      // window and its y leftwards from the window's right edge.
      const r = stage.getBoundingClientRect();
      const across = window.innerWidth;
      const ox = chosen.turned ? r.top : r.left;
      const oy = chosen.turned ? across - r.right : r.top;
      const x0 = ox + box.left + (box.w - width) / 2;
      const y0 = oy + box.top + (box.h - height) / 2;
      const snap = (v) => Math.round(v * dpr) / dpr;
      const x = snap(x0);
      const y = chosen.turned ? across - height - snap(across - height - y0) : snap(y0);
      canvas.style.transform = `translate(${x - ox}px, ${y - oy}px) scale(${1 / dpr})`;
      if (!('ready' in root.dataset)) root.dataset.ready = '';
    } finally {
      placing = false;
    }
  }

  const turned = () => root.dataset.layout === 'turned';

  // A point of the page (CSS pixels) on the screen, in cells from its top-left corner
  // ({x: 0-80, y: 0-25}), or null beside it. The turned screen's top is on the right.
  function pointAt(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const fx = turned() ? (clientY - r.top) / r.height : (clientX - r.left) / r.width;
    const fy = turned() ? (r.right - clientX) / r.width : (clientY - r.top) / r.height;
    if (!(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) return null;
    return { x: fx * COLS, y: fy * ROWS };
  }

  // The CSS-pixel rectangle of a cell on the page, turned with the screen.
  function cellRect(row, col) {
    const r = canvas.getBoundingClientRect();
    if (turned()) {
      const w = r.width / ROWS;
      const h = r.height / COLS;
      return { x: r.right - row * w, y: r.top + (col - 1) * h, w, h };
    }
    const w = r.width / COLS;
    const h = r.height / ROWS;
    return { x: r.left + (col - 1) * w, y: r.top + (row - 1) * h, w, h };
  }

  // The width of a cell of the screen on the page, in CSS pixels.
  function cellWidth() {
    const r = canvas.getBoundingClientRect();
    return (turned() ? r.height : r.width) / COLS;
  }

  // Lays out now and whenever the window, its pixel density or the pointer changes.
  function start() {
    new ResizeObserver(place).observe(stage);
    window.addEventListener('resize', place);
    coarsePointer.addEventListener('change', place);
    place();
  }

  globalThis.stippelveldLayout = {
    start, place, pointAt, cellRect, turned, cellWidth,
    layout: () => root.dataset.layout,
    touch: () => root.dataset.layout !== 'bar',
  };
})();
