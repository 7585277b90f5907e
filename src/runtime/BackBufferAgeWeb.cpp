#include "runtime/BackBufferAge.h"

#include <emscripten.h>

namespace rt {

// The page asks for a canvas that keeps its drawing after a present: where the browser grants
// it, the back buffer always holds the frame just presented.
BackBufferAge BackBufferAge::ofCurrentContext() {
  const bool kept = EM_ASM_INT({
    const gl = GL.currentContext && GL.currentContext.GLctx;
    const attributes = gl && gl.getContextAttributes();
    return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
  });
  if (!kept) return {};
  return BackBufferAge([] { return 1; });
}

// Rectangles of it cannot be shown without a present.
BackBufferAge::CopyToWindow BackBufferAge::copyToWindowOfCurrentContext() { return {}; }

}  // namespace rt
