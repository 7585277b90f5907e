#pragma once
#include <string>

#include "runtime/Surface.h"

namespace rt {

class Stage;

// The stage's current frame (drawn afresh) as pixels; null without a display.
SurfacePtr captureFrame(Stage& stage);
// The frame on screen as the stage's last render left it (which may have drawn only part of it);
// null without a display or before the first frame.
SurfacePtr capturePresentedFrame(const Stage& stage);
// Writes the current frame to a PNG file; false (with a debug line) when it cannot.
bool writeFramePng(Stage& stage, const std::string& path);

}  // namespace rt
