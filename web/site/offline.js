// The static site's start: the service worker that keeps the whole site for offline play.
// (A page served by `fieldops serve` has no service worker: it needs its server anyway.)
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('./service_worker.js').catch(() => {
    // No offline copy (a private window, a file:// page): the game plays on while online.
  });
}
