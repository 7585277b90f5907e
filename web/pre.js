// The page's side of the game: the save folder in the browser's database, the back gesture, and
// the page being hidden.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];

// The game's private folder lives in IndexedDB. Refused (private browsing, no quota), the game
// plays on without saving, and says so once.
Module.preRun.push(function () {
  var folder = '/libsdl';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) Module.refuseSaving(error);
    removeRunDependency('saves');
  });
});

Module.refuseSaving = function (error) {
  Module.savingRefused = true;
  console.warn('storage: the browser refused its database (' + error + '); playing on without saving');
};

// Called whenever the game flushes a file. Its writes replace a file whole through a temporary
// one, so the change goes to the database once the write is over (after this turn of the event
// loop), in one transaction: a reload finds the old file or the new one.
Module.persistSaves = function () {
  if (Module.savingRefused || Module.persistScheduled) return;
  Module.persistScheduled = true;
  setTimeout(function () {
    Module.persistScheduled = false;
    if (Module.persisting) {
      Module.persistAgain = true;
      return;
    }
    Module.persisting = true;
    FS.syncfs(false, function (error) {
      Module.persisting = false;
      if (error && !Module.persistFailed) console.warn('storage: a save did not reach the database (' + error + ')');
      Module.persistFailed = !!error;
      if (Module.persistAgain) {
        Module.persistAgain = false;
        Module.persistSaves();
      }
    });
  }, 0);
};

// Whether a flushed file is still on its way to the database.
Module.savesPending = function () {
  return !!(Module.persistScheduled || Module.persisting || Module.persistAgain);
};

Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  // Sound and full screen wait for the first gesture: SDL asks for both then.
  // One entry of history is the game's, so that the back gesture comes to the game.
  history.pushState({ game: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ game: true }, '');
    Module._webBackPressed();
  });
  document.addEventListener('visibilitychange', function () {
    Module._webPageShown(document.visibilityState === 'visible' ? 1 : 0);
  });
});

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('offline: no service worker (' + error + ')');
    });
  });
}
