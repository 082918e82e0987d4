// The page's on-screen keys: one fixed set of buttons, each in its own place, of which every
// screen shows those it takes. Nothing moves when the screen changes: a key a screen does not
// take is hidden and keeps its place. The page (page.js) hands each press to the game.
(function () {
  'use strict';

  // Each key: its label (a symbol is drawn larger), its name for screen readers (which starts
  // with the label where the label is a word), and where it sits: the pad and the place in
  // the pad's grid (style.css moves some of them where the pads are folded), and the place in
  // the desktop's bar. Keys that share a place are never on one screen together.
  const KEYS = {
    Esc: { label: 'Esc', name: 'Esc', pad: 'left', area: 'esc', bar: 'esc' },
    Home: { label: 'Home', name: 'Home', pad: 'left', area: 'home', bar: 'home' },
    Up: { label: '↑', name: 'pijl omhoog', pad: 'left', area: 'up', bar: 'up' },
    PgUp: { label: 'PgUp', name: 'PgUp, vorige pagina', pad: 'left', area: 'pgup', bar: 'home' },
    Left: { label: '←', name: 'pijl links', pad: 'left', area: 'left', bar: 'left' },
    Right: { label: '→', name: 'pijl rechts', pad: 'left', area: 'right', bar: 'right' },
    End: { label: 'End', name: 'End', pad: 'left', area: 'end', bar: 'end' },
    Down: { label: '↓', name: 'pijl omlaag', pad: 'left', area: 'down', bar: 'down' },
    PgDn: { label: 'PgDn', name: 'PgDn, volgende pagina', pad: 'left', area: 'pgdn', bar: 'end' },
    // The right pad's places a to d each hold the one key of a screen that goes there.
    1: { label: '1', name: '1', pad: 'right', area: 'a', bar: 'a' },
    J: { label: 'J', name: 'J, ja', pad: 'right', area: 'a', bar: 'a' },
    Typing: { label: '⌨', name: 'toetsenbord', pad: 'right', area: 'a', bar: 'a', symbol: true },
    2: { label: '2', name: '2', pad: 'right', area: 'b', bar: 'b' },
    N: { label: 'N', name: 'N, nee', pad: 'right', area: 'b', bar: 'b' },
    Back: { label: '⌫', name: 'Backspace', pad: 'right', area: 'b', bar: 'b', symbol: true },
    3: { label: '3', name: '3', pad: 'right', area: 'c', bar: 'c' },
    9: { label: '9', name: '9', pad: 'right', area: 'c', bar: 'c' },
    Ins: { label: 'Ins', name: 'Ins, invoegen', pad: 'right', area: 'c', bar: 'c' },
    Del: { label: 'Del', name: 'Del, wissen', pad: 'right', area: 'd', bar: 'd' },
    Enter: { label: 'Enter', name: 'Enter', pad: 'right', area: 'enter', bar: 'enter' },
  };
  // The screens the page knows by their text, and the keys each takes.
  const SCREENS = [
    { name: 'closing', test: (t) => t.includes('Tot ziens!'), keys: ['Enter'] },
    { name: 'winner', test: (t) => t.includes('(Druk op ESCAPE)'), keys: ['Esc'] },
    { name: 'instructions', test: (t) => t.includes('INSTRUKTIES STIPPELVELD'),
      keys: ['PgUp', 'PgDn', 'Esc'] },
    { name: 'name', test: (t, cursorVisible) => cursorVisible,
      keys: ['Typing', 'Left', 'Right', 'Home', 'End', 'Ins', 'Del', 'Back', 'Enter', 'Esc'] },
    { name: 'question', test: (t) => t.includes('COMPUTER? (J/N)'), keys: ['J', 'N', 'Esc'] },
    { name: 'master', test: (t) => t.includes('3. Meester'), keys: ['1', '2', '3', 'Esc'] },
    { name: 'level', test: (t) => t.includes('Kies het spelniveau'), keys: ['1', '2', 'Esc'] },
    { name: 'menu', test: (t) => t.includes('Kies een mogelijkheid'), keys: ['1', '2', '9'] },
    { name: 'match', test: (t) => t.includes('STIPPELVELD   │'),
      keys: ['Left', 'Up', 'Down', 'Right', 'Enter', 'Esc'] },
  ];

  const buttons = new Map();

  // The arrows repeat while held, as a held key does: pressed at once, again after a delay,
  // then at the keyboard's rate, until let go.
  const REPEATING = new Set(['Left', 'Right', 'Up', 'Down']);
  const REPEAT_DELAY_MS = 500;
  const REPEAT_EVERY_MS = 67;

  function holdToRepeat(button, act) {
    let timer = null;
    const stop = () => {
      clearTimeout(timer);
      clearInterval(timer);
      timer = null;
    };
    button.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      stop();
      act();
      timer = setTimeout(() => { timer = setInterval(act, REPEAT_EVERY_MS); }, REPEAT_DELAY_MS);
    });
    for (const end of ['pointerup', 'pointercancel', 'pointerleave', 'lostpointercapture']) {
      button.addEventListener(end, stop);
    }
    // Hidden while held (the screen changed): no more repeats.
    new MutationObserver(() => { if (button.hidden) stop(); })
      .observe(button, { attributes: true, attributeFilter: ['hidden'] });
    // A click with no pointer before it (assistive technology): one press.
    button.addEventListener('click', (e) => { if (e.detail === 0) act(); });
  }

  // Makes every key once; `press(id)` is called with the key's id when it is pressed.
  function build(press) {
    for (const [id, key] of Object.entries(KEYS)) {
      const button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.className = key.symbol ? 'key symbol' : 'key';
      button.textContent = key.label;
      button.dataset.key = id;
      button.setAttribute('aria-label', key.name);
      button.style.setProperty('--area', key.area);
      button.style.setProperty('--bar', key.bar);
      button.style.setProperty('--chars', String([...key.label].length));
      button.hidden = true;
      // Never take the focus from the game (or from the device keyboard's field).
      button.addEventListener('mousedown', (e) => e.preventDefault());
      if (REPEATING.has(id)) {
        holdToRepeat(button, () => press(id));
      } else {
        button.addEventListener('click', () => press(id));
      }
      document.getElementById(key.pad === 'left' ? 'pad-left' : 'pad-right').append(button);
      buttons.set(id, button);
    }
  }

  // The screen shown by the text of its rows (and whether the text cursor shows), or ''.
  function screenOf(text, cursorVisible) {
    const screen = SCREENS.find((s) => s.test(text, cursorVisible));
    return screen ? screen.name : '';
  }

  // Shows the keys the screen `name` takes and hides the others.
  function show(name) {
    const screen = SCREENS.find((s) => s.name === name);
    const wanted = new Set(screen ? screen.keys : []);
    for (const [id, button] of buttons) button.hidden = !wanted.has(id);
  }

  globalThis.stippelveldKeys = { build, screenOf, show, button: (id) => buttons.get(id) };
})();
