// The name typed on the device's keyboard (touch layouts): while the keyboard's field has
// the focus, the question and the name as the screen shows them stand upright and large over
// everything, in the part of the window the keyboard leaves, with Backspace and Enter beside
// them. The keys still go to the game as typed; the panel only mirrors the screen, and the word
// the keyboard is composing.
(function () {
  'use strict';

  const screen = globalThis.stippelveldScreen;
  const layout = globalThis.stippelveldLayout;
  const input = globalThis.stippelveldInput;
  const INPUT_FIELD = 0x70;  // the name field's colours: black on grey
  const panel = document.getElementById('name-panel');
  const question = document.getElementById('name-question');
  const field = document.getElementById('name-field');
  const { typing } = input;
  let onNameScreen = false;

  // The cursor's place, its row as cells, and the first and last column of the run of cells
  // in the name field's colours around the cursor.
  function fieldSpan() {
    const { row, col } = screen.cursor;
    const text = [...screen.rowText(row)];
    let first = col;
    let last = col;
    while (first > 1 && screen.attrAt(row, first - 1) === INPUT_FIELD) --first;
    while (last < screen.COLS && screen.attrAt(row, last + 1) === INPUT_FIELD) ++last;
    return { row, col, text, first, last };
  }

  // The question and the field on the cursor's row: the field is the run of cells in its
  // colours around the cursor, the question the text before it in the colours of the cell
  // next to the field, without the window's frame.
  function mirror() {
    const { row, col, text, first, last } = fieldSpan();
    let from = first - 1;
    const colours = screen.attrAt(row, Math.max(1, from));
    while (from > 1 && screen.attrAt(row, from - 1) === colours) --from;
    question.textContent = text.slice(from - 1, first - 1).join('')
      .replace(/^[\s░▒▓║│]+/, '').trim();
    const caret = document.createElement('span');
    caret.className = 'caret';
    caret.textContent = text[col - 1];
    // The word the keyboard is composing shows where it will be typed, marked as not typed yet.
    const composed = document.createElement('span');
    composed.className = 'composed';
    composed.textContent = input.composed();
    field.replaceChildren(text.slice(first - 1, col - 1).join(''), composed, caret,
      text.slice(col, last).join(''));
  }

  // Fits the panel to what the window shows beside the keyboard.
  function fit() {
    const vv = window.visualViewport;
    panel.style.top = vv ? vv.offsetTop + 'px' : '0';
    panel.style.left = vv ? vv.offsetLeft + 'px' : '0';
    panel.style.width = vv ? vv.width + 'px' : '';
    panel.style.height = vv ? vv.height + 'px' : '';
  }

  // Whether the keyboard was seen taking part of the window from the visual viewport (the
  // window itself stays): when it gives that back, it was closed, and the panel goes too.
  let keyboardSeen = false;
  function keyboardClosed() {
    const vv = window.visualViewport;
    if (!vv) return false;
    if (vv.height < 0.8 * window.innerHeight) keyboardSeen = true;
    return keyboardSeen && vv.height >= 0.95 * window.innerHeight;
  }

  function update() {
    if (document.activeElement === typing && keyboardClosed()) {
      keyboardSeen = false;
      screen.canvas.focus({ preventScroll: true });
    }
    if (document.activeElement !== typing) keyboardSeen = false;
    const open = onNameScreen && layout.touch() && document.activeElement === typing;
    if (open) {
      mirror();
      fit();
    }
    if (panel.hidden === open) panel.hidden = !open;
  }

  typing.addEventListener('focus', update);
  input.onComposedChange(update);
  typing.addEventListener('blur', update);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', update);
  window.addEventListener('resize', update);
  for (const button of panel.querySelectorAll('button')) {
    // The keyboard's field keeps the focus, and with it the keyboard stays up.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => input.pushKey(button.dataset.key));
  }

  // The name field's text as the screen shows it (its blanks included).
  function fieldText() {
    const { text, first, last } = fieldSpan();
    return text.slice(first - 1, last).join('');
  }

  globalThis.stippelveldNamePanel = {
    field: fieldText,
    // Called with every screen the game shows: whether it is the name field.
    shown(isName) {
      onNameScreen = isName;
      update();
    },
  };
})();
