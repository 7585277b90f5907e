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
  if (Module.savingRefused) return;
  Module.savingRefused = true;
  console.warn('storage: the browser refused its database (' + error + '); playing on without saving');
};

// Called whenever the game flushes a file (its writes are whole-file replacements): the change
// goes to the database in one transaction, so a reload finds the old file or the new one.
Module.persistSaves = function () {
  if (Module.savingRefused) return;
  if (Module.persisting) {
    Module.persistAgain = true;
    return;
  }
  Module.persisting = true;
  FS.syncfs(false, function (error) {
    Module.persisting = false;
    if (error) return Module.refuseSaving(error);
    if (Module.persistAgain) {
      Module.persistAgain = false;
      Module.persistSaves();
    }
  });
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
