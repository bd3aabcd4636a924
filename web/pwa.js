// Installs the service worker that keeps the site for playing offline once the game has shown its
// first frame (or the page has loaded and a while has passed, if it never does), so caching the
// rest of the site never competes with the first screen.
if ('serviceWorker' in navigator) {
  let registered = false;
  const register = () => {
    if (registered) return;
    registered = true;
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('Teselas: sin modo sin conexión:', error.message);
    });
  };
  window.addEventListener('teselas-first-frame', () => setTimeout(register, 0), { once: true });
  window.addEventListener('load', () => setTimeout(register, 3000));
}
