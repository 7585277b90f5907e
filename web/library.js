// A file flushed by the game is persisted to the page's database.
mergeInto(LibraryManager.library, {
  // SDL's sound starts with the first gesture through autoResumeAudioContext, and calls back
  // through dynCall; both are the page's own functions, which only a library can bring in.
  fd_sync__deps: ['$autoResumeAudioContext', '$dynCall'],
  fd_sync: function (fd) {
    Module.persistSaves();
    return 0;
  },
});
