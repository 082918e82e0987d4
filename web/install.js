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
  navigator.serviceWorker.register('sw.js').then((registration) => {
    const hook = window.stippelveld;
    const fresh = !hook || ['', 'menu'].includes(hook.screenName());
    if (registration.waiting && navigator.serviceWorker.controller && fresh &&
        !navigator.userActivation?.hasBeenActive) {
      taking = true;
      registration.waiting.postMessage('take');
    }
  }, () => {
    // No worker (e.g. storage refused): the page plays on line as before.
  });
})();
