// The page's side of the browser console, put together: the screen (screen.js) laid out
// (layout.js), the input queue (input.js), tones (sound.js), the live region (speech.js),
// the on-screen keys (keys.js) with the guarded Escape (escape.js), the name panel
// (name-panel.js) and the focus (focus.js); the calls the game's console makes
// (globalThis.stippelveldPage, src/console/browser/) and the test hook window.stippelveld.
(function () {
  'use strict';

  const screen = globalThis.stippelveldScreen;
  const layout = globalThis.stippelveldLayout;
  const input = globalThis.stippelveldInput;
  const sound = globalThis.stippelveldSound;
  const speech = globalThis.stippelveldSpeech;
  const keys = globalThis.stippelveldKeys;
  const escape = globalThis.stippelveldEscape;
  const namePanel = globalThis.stippelveldNamePanel;
  const focus = globalThis.stippelveldFocus;
  const switches = globalThis.stippelveldSwitches;
  const { ROWS, COLS } = screen;

  // ---- The screen shown, and the keys it takes ----------------------------------------------

  let currentScreen = '';
  let keysPending = false;

  keys.build((id) => {
    sound.start();
    if (id === 'Typing') {
      input.openTyping();
    } else if (id === 'Esc') {
      escape.press(keys.button('Esc'), currentScreen, () => input.pushKey('Esc'));
    } else {
      input.pushKey(id);
    }
  });

  // The sentences said with the screens handed over since the keys were last updated.
  let saidWithScreen = [];
  // The name as last said while it is typed.
  let nameSaid = null;

  function updateKeys() {
    let text = '';
    for (let row = 1; row <= ROWS; ++row) text += screen.rowText(row) + '\n';
    const name = keys.screenOf(text, screen.cursor.visible);
    if (name !== currentScreen) {
      currentScreen = name;
      keys.show(name);
      escape.screenChanged();
      focus.shown(name === 'name');
      speech.newScreen(saidWithScreen);
      nameSaid = name === 'name' ? namePanel.field() : null;
    }
    saidWithScreen = [];
    // The name panel mirrors every change of the name; screen readers hear the name so far at
    // every change, as the game says nothing while a name is typed.
    namePanel.shown(name === 'name');
    if (name === 'name') {
      const typed = namePanel.field();
      if (typed !== nameSaid) {
        nameSaid = typed;
        speech.sayText(typed.trim() ? `Naam: ${typed.trim()}` : 'Naam: leeg');
      }
    }
  }

  function scheduleKeysUpdate() {
    if (keysPending) return;
    keysPending = true;
    queueMicrotask(() => {
      keysPending = false;
      updateKeys();
    });
  }

  // Resolves once the game has shown its first screen.
  let firstShown;
  const shown = new Promise((resolve) => { firstShown = resolve; });

  function present(next, row, col, visible) {
    saidWithScreen.push(...speech.presented());
    screen.present(next, row, col, visible);
    scheduleKeysUpdate();
    if (!('started' in document.documentElement.dataset)) document.documentElement.dataset.started = '';
    firstShown();
  }

  // On the closing screen a click or tap anywhere but on a control starts afresh, as any key
  // does there.
  document.addEventListener('click', (e) => {
    if (currentScreen === 'closing' && !e.target.closest('button, input')) input.enter();
  });

  // Leaving in mid-match (a reload, Back, closing the tab) asks first. Browsers show their
  // prompt only once the page has had a key or a tap.
  window.addEventListener('beforeunload', (e) => {
    if (currentScreen !== 'match') return;
    e.preventDefault();
    e.returnValue = '';
  });

  // A match in progress, kept in the browser's storage (never sent anywhere) so that a reload,
  // a tab closed and opened again or one the phone discarded takes it up where it stood; the
  // game drops it when the match ends or is left.
  const MATCH_KEY = 'stippelveld.match';
  function keepMatch(text) {
    try {
      if (text) localStorage.setItem(MATCH_KEY, text);
      else localStorage.removeItem(MATCH_KEY);
    } catch (err) {
      // Not kept where the browser keeps no storage.
    }
  }
  function keptMatch() {
    try {
      return localStorage.getItem(MATCH_KEY) || '';
    } catch (err) {
      return '';
    }
  }

  // ---- The console's calls and the test hook ------------------------------------------------

  globalThis.stippelveldPage = {
    open() {},
    present,
    setPointerWanted: input.setPointerWanted,
    readInput: input.read,
    waitForInput: input.waitFor,
    tone: sound.tone,
    say: speech.say,
    steady: screen.steady,
    shown,
    touched: sound.touched,
    masterOffered: switches.masterOffered,
    keepMatch,
    keptMatch,
  };

  window.stippelveld = {
    // The screen as the game wrote it: 25 rows of 80 characters and of 80 attribute bytes.
    screen() {
      const text = [];
      const attr = [];
      for (let row = 1; row <= ROWS; ++row) {
        text.push(screen.rowText(row));
        const a = [];
        for (let col = 1; col <= COLS; ++col) a.push(screen.attrAt(row, col));
        attr.push(a);
      }
      return { text, attr };
    },
    // The tones handed to Web Audio since the page loaded, in order.
    tones: sound.tones,
    // The CSS-pixel rectangle of a screen cell in the window, rows and columns from 1.
    cellRect: layout.cellRect,
    // The sentences said to screen readers since the page loaded, in order.
    spoken: speech.log,
    // The layout in use: 'bar', 'pads', 'below' or 'turned', and its fold ('', 'compact',
    // 'rows').
    layout: layout.layout,
    fold: () => document.documentElement.dataset.fold || '',
    // The screen the page takes the screen for ('menu', 'match', ...).
    screenName: () => currentScreen,
    // Whether the on-screen Escape waits for its second tap.
    escapeWaiting: escape.waiting,
  };

  // Browsers refuse WebAssembly from file:// pages; say how to open the page instead.
  if (location.protocol === 'file:') document.getElementById('served').hidden = false;

  layout.start();
  focus.giveScreen();
  if (document.fonts && document.fonts.load) {
    document.fonts.load(screen.fontPx().toFixed(0) + 'px StippelveldMono')
      .then(screen.drawAll, () => {});
  }
})();
