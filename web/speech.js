// Words for screen readers: the sentences the game says (code page 437 bytes) go into the
// live region, which keeps the last few; all of them are kept for the test hook.
(function () {
  'use strict';

  const SHOWN = 4;  // sentences the live region keeps
  const KEPT = 10000;  // sentences the log keeps (a whole match of taps says some 1000)
  const cp437 = globalThis.stippelveldCp437;
  const region = document.getElementById('spoken');
  const log = [];

  // Adds a sentence to the live region.
  function say(bytes) {
    const text = cp437.text(bytes);
    log.push(text);
    if (log.length > KEPT) log.shift();
    const line = document.createElement('p');
    line.textContent = text;
    region.append(line);
    while (region.childElementCount > SHOWN) region.firstElementChild.remove();
  }

  globalThis.stippelveldSpeech = { say, log: () => [...log] };
})();
