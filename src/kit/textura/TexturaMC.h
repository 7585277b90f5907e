#pragma once
#include "runtime/TiledFill.h"

// A rectangle filled with one picture repeated in both directions from its own origin
// (`setSize` with width, height, an optional pattern transform and smoothing). Drawn once per
// size; moving it costs nothing more.
class TexturaMC : public rt::TiledFill {
 public:
  using rt::TiledFill::TiledFill;
};
