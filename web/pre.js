// The page's side of the game: the save folder in the browser's database, sound and the screen
// from the first gesture, the back gesture, and the page being hidden.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.postRun = Module.postRun || [];

// The game's private folder is kept in IndexedDB, a record a path, as emscripten's IDBFS keeps
// it (database "/libsdl", store "FILE_DATA", {timestamp, mode, contents}), so that what an
// earlier build saved is found. Refused (private browsing, no quota) or never answering, the
// database is done without: the game plays on without saving, and says so once.
var saves = { folder: '/libsdl', store: 'FILE_DATA', version: 21, waitMs: 4000, db: null, known: {} };

function describe(error) {
  return error && error.name ? error.name + ': ' + error.message : String(error);
}

function openSaves(done) {
  var request;
  try {
    request = indexedDB.open(saves.folder, saves.version);
  } catch (error) {
    return done(error);
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    var store = db.objectStoreNames.contains(saves.store) ? request.transaction.objectStore(saves.store)
      : db.createObjectStore(saves.store);
    if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
  };
  request.onsuccess = function () { done(null, request.result); };
  request.onerror = function (event) {
    event.preventDefault();
    done(request.error || 'refused');
  };
}

// Every record of the database, by path.
function readSaves(db, done) {
  var records = {};
  var transaction;
  try {
    transaction = db.transaction([saves.store], 'readonly');
  } catch (error) {
    return done(error);
  }
  var cursor = transaction.objectStore(saves.store).openCursor();
  cursor.onsuccess = function () {
    if (!cursor.result) return;
    records[cursor.result.key] = cursor.result.value;
    cursor.result.continue();
  };
  transaction.oncomplete = function () { done(null, records); };
  transaction.onabort = function () { done(transaction.error || 'aborted'); };
}

// A record that cannot be made a file again stays in the database as it is, until the game
// writes that file anew.
function restoreSaves(records) {
  Object.keys(records).sort().forEach(function (path) {
    var record = records[path];
    try {
      if (FS.isDir(record.mode)) {
        if (!FS.analyzePath(path).exists) FS.mkdir(path, record.mode);
      } else {
        FS.writeFile(path, record.contents, { canOwn: true });
        FS.chmod(path, record.mode);
      }
      FS.utime(path, record.timestamp.getTime(), record.timestamp.getTime());
      saves.known[path] = true;
    } catch (error) {
      console.warn('storage: ' + path + ' is kept in the database as it was: it cannot be read (' + describe(error) + ')');
    }
  });
}

function folderNow() {
  var entries = {};
  (function walk(folder) {
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name;
      entries[path] = FS.stat(path);
      if (FS.isDir(entries[path].mode)) walk(path);
    });
  })(saves.folder);
  return entries;
}

// The whole folder goes in one transaction (it holds a few small files): the database keeps the
// old folder or the new one, and a file the game wrote twice within a millisecond is not missed.
function writeSaves(done) {
  var transaction;
  try {
    transaction = saves.db.transaction([saves.store], 'readwrite');
  } catch (error) {
    return done(error);
  }
  var folder = {};
  transaction.oncomplete = function () {
    saves.known = folder;
    done(null);
  };
  transaction.onabort = function () { done(transaction.error || 'aborted'); };
  try {
    var store = transaction.objectStore(saves.store);
    var now = folderNow();
    Object.keys(now).sort().forEach(function (path) {
      var record = { timestamp: now[path].mtime, mode: now[path].mode };
      if (!FS.isDir(record.mode)) record.contents = FS.readFile(path);
      store.put(record, path);
      folder[path] = true;
    });
    Object.keys(saves.known).forEach(function (path) {
      if (!folder[path]) store.delete(path);
    });
  } catch (error) {
    transaction.abort();
  }
}

// The canvas keeps what was drawn after each present, so that a frame draws only what changed
// straight onto it instead of copying a whole kept frame over every time.
Module.preRun.push(function () {
  EGL.contextAttributes.preserveDrawingBuffer = true;
});

Module.preRun.push(function () {
  FS.mkdir(saves.folder);
  addRunDependency('saves');
  var settled = false;
  function start(error, db, records) {
    if (settled) return;
    settled = true;
    if (error) {
      console.warn('storage: the browser refused its database (' + describe(error) + '); playing on without saving');
    } else {
      saves.db = db;
      restoreSaves(records);
    }
    removeRunDependency('saves');
  }
  setTimeout(function () { start('no answer within ' + saves.waitMs + ' ms'); }, saves.waitMs);
  openSaves(function (error, db) {
    if (error) return start(error);
    readSaves(db, function (error, records) { start(error, db, records); });
  });
});

// Called whenever the game flushes a file. Its writes replace a file whole through a temporary
// one, so the folder goes to the database once the write is over (after this turn of the event
// loop).
Module.persistSaves = function () {
  if (!saves.db || saves.scheduled) return;
  saves.scheduled = true;
  setTimeout(function () {
    saves.scheduled = false;
    if (saves.writing) {
      saves.again = true;
      return;
    }
    saves.writing = true;
    writeSaves(function (error) {
      saves.writing = false;
      if (error && !saves.failing) console.warn('storage: a save did not reach the database (' + describe(error) + ')');
      saves.failing = !!error;
      if (saves.again) {
        saves.again = false;
        Module.persistSaves();
      }
    });
  }, 0);
};

// Whether a flushed file is still on its way to the database.
Module.savesPending = function () {
  return !!(saves.scheduled || saves.writing || saves.again);
};

// Sound may start, and the page take the whole screen, only from a gesture, and the start of a
// touch is none: both are asked for at the end of one (a tap's, a click's, a key's).
var screenAsked = false;

function startSound() {
  var context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === 'suspended') context.resume();
}

function takeTheScreen() {
  if (screenAsked) return;
  screenAsked = true;
  var page = document.documentElement;
  var ask = page.requestFullscreen || page.webkitRequestFullscreen;
  var asked = ask ? ask.call(page) : null;
  if (asked && asked.then) {
    asked.then(keepLandscape, function (error) { console.warn('full screen refused (' + error + ')'); });
  }
}

// The screens are laid out for a landscape display: a phone held upright would show a narrow cut
// of the world map. Browsers let a full-screen page keep the screen turned; where one does not,
// the game still follows the window.
function keepLandscape() {
  var orientation = screen.orientation;
  if (!orientation || !orientation.lock) return;
  orientation.lock('landscape').catch(function (error) { console.warn('landscape not kept (' + error + ')'); });
}

['touchend', 'mousedown', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    startSound();
    takeTheScreen();
  }, true);
});

Module.postRun.push(function () {
  // SDL made its window at the screen's size; from here it follows the page's.
  window.dispatchEvent(new Event('resize'));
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
