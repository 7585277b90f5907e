#pragma once

#include <cstddef>

#include "Audio.h"
#include "Recipe.h"

namespace synth {

// Plays a recipe into samples: notes and tracks, the loop's wrap, the echo, then the peak level.
class Renderer {
 public:
  static Audio render(const Recipe& recipe);

  // Exact frame count of one pass of a loop.
  static size_t loopFrames(const Recipe& recipe);
};

}  // namespace synth
