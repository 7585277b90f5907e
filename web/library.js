mergeInto(LibraryManager.library, {
  // SDL's sound starts with the first gesture through autoResumeAudioContext, and calls back
  // through dynCall; both are the page's own functions, which only a library can bring in.
  fd_sync__deps: ['$autoResumeAudioContext', '$dynCall'],
  // A file flushed by the game is persisted to the page's database.
  fd_sync: function (fd) {
    Module.persistSaves();
    return 0;
  },

  // Emscripten lets go of a fetch without stopping the browser's request, whose late answer would
  // then be written into memory that is no longer the fetch's: the request is stopped first.
  webStopFetch__deps: ['$Fetch'],
  webStopFetch: function (id) {
    var request = Fetch.xhrs[id - 1];
    if (!request) return;
    request.onload = request.onerror = request.ontimeout = request.onprogress = request.onreadystatechange = null;
    request.abort();
  },

  // The page takes the screen itself (web/pre.js). Were SDL to ask for it, the canvas would keep
  // the size the screen had then, and turning the phone would never reach the game; told that
  // full screen cannot be had, and never told of it, SDL keeps a window that follows the page.
  emscripten_request_fullscreen_strategy: function () {
    return {{{ cDefine('EMSCRIPTEN_RESULT_NOT_SUPPORTED') }}};
  },
  emscripten_set_fullscreenchange_callback_on_thread: function () {
    return {{{ cDefine('EMSCRIPTEN_RESULT_SUCCESS') }}};
  },
});
