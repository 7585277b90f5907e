#include "runtime/BackBufferAge.h"

namespace rt {

// A page's canvas keeps nothing certain once presented.
BackBufferAge BackBufferAge::ofCurrentContext() { return {}; }

// Nor can rectangles of it be shown without a present.
BackBufferAge::CopyToWindow BackBufferAge::copyToWindowOfCurrentContext() { return {}; }

}  // namespace rt
