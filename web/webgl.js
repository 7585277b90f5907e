// Mends emscripten's GL calls where WebGL 2 reads their arguments otherwise than GLES does.
mergeInto(LibraryManager.library, {
  // A size of 0 copies nothing in GLES; WebGL 2 reads it as "to the end of the source", which is
  // the whole heap, and refuses the call with a console warning. SDL's renderer uploads its
  // vertices this way even for a batch of commands that has none (a clear, a change of target).
  emscripten_glBufferSubData__sig: 'viiii',
  emscripten_glBufferSubData__deps: ['$GL'],
  emscripten_glBufferSubData: function (target, offset, size, data) {
    if (size > 0) GLctx.bufferSubData(target, offset, HEAPU8, data, size);
  },
  glBufferSubData: 'emscripten_glBufferSubData',
});
