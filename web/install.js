// The page as an installed, offline game: registers the service worker (sw.js), which keeps
// every file of the site. A new version that the worker fetched on an earlier visit is taken
// when the page starts, before anything is played; a version found while the page runs waits
// for the next start, so a match is never cut short.
(function () {
  'use strict';
  // Service workers run only in secure contexts: https, or http on this machine.
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  let taking = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (taking) location.reload();
  });

  // At the start, with nothing played yet, a waiting version takes over and the page loads
  // again from it.
  function takeWaiting(registration) {
    const page = globalThis.stippelveldPage;
    const screen = window.stippelveld ? window.stippelveld.screenName() : '';
    if (registration.waiting && navigator.serviceWorker.controller && !page.touched() &&
        ['', 'menu'].includes(screen)) {
      taking = true;
      registration.waiting.postMessage('take');
    }
  }

  // Registered once the title screen shows, so that the worker's copy of the site does not
  // slow the first load down.
  globalThis.stippelveldPage.shown
    .then(() => navigator.serviceWorker.register('sw.js'))
    .then(takeWaiting, () => {
      // No worker (e.g. storage refused): the page plays on line as before.
    });
})();
