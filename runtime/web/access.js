// The browser backend's screen-reader side: WebPlatform.cpp hands each screen description and each
// text to speak to the page's accessible layer (web/a11y.js, window.teselasAccess), and asks whether
// the player wants less motion. What comes before the layer is ready waits for it, and all of it
// waits for the frame of the step that sent it to be shown: a button is offered, and news said, only
// once the player can see it (a tap on a screen not yet shown would be dropped).
mergeInto(LibraryManager.library, {
  $TWA__deps: ['$TW'],
  $TWA: {
    motion: null,
    pending: [],
    send: function (kind, value) {
      TWA.pending.push([kind, value]);
      TW.onShown = TWA.flush;
    },
    flush: function () {
      var sent = TWA.pending;
      TWA.pending = [];
      sent.forEach(function (m) {
        TWA.deliver(m[0], m[1]);
      });
    },
    deliver: function (kind, value) {
      var access = window.teselasAccess || (window.teselasAccess = { queue: [] });
      if (access.queue) access.queue.push([kind, value]);
      else access[kind](value);
    },
  },

  tw_access_screen__deps: ['$TWA'],
  tw_access_screen: function (json) {
    TWA.send('screen', JSON.parse(UTF8ToString(json)));
  },

  tw_access_say__deps: ['$TWA'],
  tw_access_say: function (text, length) {
    TWA.send('say', UTF8ToString(text, length));
  },

  tw_reduced_motion__deps: ['$TWA'],
  tw_reduced_motion: function () {
    if (!TWA.motion) TWA.motion = window.matchMedia('(prefers-reduced-motion: reduce)');
    return TWA.motion.matches ? 1 : 0;
  },
});
