// Where the keys go: the screen has them, with its frame showing, from the start and after
// any click or tap that is not on a control of the page; on a touch screen, while a name is
// asked, a tap anywhere brings up the device's keyboard instead. Tab visits the screen and
// the switches, and the device keyboard's field only while a name is asked.
(function () {
  'use strict';

  const { canvas } = globalThis.stippelveldScreen;
  const layout = globalThis.stippelveldLayout;
  const input = globalThis.stippelveldInput;
  const { typing } = input;
  let onNameScreen = false;

  const giveScreen = () => {
    if (document.activeElement !== canvas) canvas.focus({ preventScroll: true });
  };

  // Not on a control: the focus stays with the game (the browser would move it to the page).
  document.addEventListener('mousedown', (e) => {
    if (e.target.closest('button, input')) return;
    e.preventDefault();
    if (onNameScreen && layout.touch()) {
      input.openTyping();
    } else {
      giveScreen();
    }
  });

  globalThis.stippelveldFocus = {
    giveScreen,
    // Called with every screen the game shows: whether it is the name field.
    shown(isName) {
      onNameScreen = isName;
      typing.tabIndex = isName ? 0 : -1;
      if (!isName && document.activeElement === typing) {
        input.dropComposed();
        giveScreen();
      }
    },
  };
})();
