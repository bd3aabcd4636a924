// Before the page is first drawn: a browser with progress saved skips the ready-made first screen
// (the menu a new player sees), since its own menu differs (runtime/web/storage.js marks it).
try {
  if (localStorage.getItem('teselas-played')) document.documentElement.classList.add('teselas-played');
} catch (e) {}
