// Installs the service worker that keeps the site for playing offline, once the page has loaded,
// so caching the rest of the site never competes with the first screen.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('Teselas: sin modo sin conexión:', error.message);
    });
  });
}
