// Words for screen readers: the sentences the game says (code page 437 bytes), and those the
// page adds, go into the live region, which keeps the last few of the screen shown; all of
// them are kept for the test hook.
(function () {
  'use strict';

  const SHOWN = 4;  // sentences the live region keeps
  const KEPT = 10000;  // sentences the log keeps (a whole match of taps says some 1000)
  const cp437 = globalThis.stippelveldCp437;
  const region = document.getElementById('spoken');
  const log = [];

  // The sentences said since the screen was last handed over: they belong to the screen that
  // comes with it (the game says a screen's words before it shows the screen).
  let sincePresent = [];

  // Adds a sentence (Unicode) to the live region.
  function sayText(text) {
    log.push(text);
    if (log.length > KEPT) log.shift();
    const line = document.createElement('p');
    line.textContent = text;
    region.append(line);
    sincePresent.push(line);
    while (region.childElementCount > SHOWN) region.firstElementChild.remove();
  }

  // Adds a sentence the game says (code page 437 bytes).
  const say = (bytes) => sayText(cp437.text(bytes));

  // The screen was handed over: returns the sentences said with it.
  function presented() {
    const said = sincePresent;
    sincePresent = [];
    return said;
  }

  // A new screen shows: the live region (the screen's description) keeps only the sentences
  // `said` with it.
  function newScreen(said) {
    for (const line of [...region.children]) if (!said.includes(line)) line.remove();
  }

  globalThis.stippelveldSpeech = { say, sayText, presented, newScreen, log: () => [...log] };
})();
