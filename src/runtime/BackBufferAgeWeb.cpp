#include "runtime/BackBufferAge.h"

namespace rt {

// A page's canvas keeps nothing certain once presented.
BackBufferAge BackBufferAge::ofCurrentContext() { return {}; }

}  // namespace rt
