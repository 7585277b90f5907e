/*
 * Takes the stage's picture as pixels, either by drawing it again and reading the renderer, or by
 * asking the screen buffer for the frame it kept. The PNG writer builds on the first way.
 */
#include "runtime/Screenshot.h"

#include <SDL_image.h>

#include "runtime/Debug.h"
#include "runtime/Display.h"
#include "runtime/ScreenBuffer.h"
#include "runtime/Stage.h"

namespace rt {

SurfacePtr captureFrame(Stage& stage) {
  Display* display = stage.display();
  if (!display) return nullptr;
  stage.drawFrame();
  SurfacePtr frame = makeArgbSurface(display->pixelWidth(), display->pixelHeight());
  if (!frame) return nullptr;
  // The null rectangle reads the whole target; the format has to match the surface made above.
  if (SDL_RenderReadPixels(display->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch) != 0) {
    debugOutput(std::string("reading the frame: ") + SDL_GetError());
    return nullptr;
  }
  return frame;
}

SurfacePtr capturePresentedFrame(const Stage& stage) {
  return stage.screenBuffer() ? stage.screenBuffer()->read() : nullptr;
}

bool writeFramePng(Stage& stage, const std::string& path) {
  SurfacePtr frame = captureFrame(stage);
  if (!frame) return false;
  // IMG_SavePNG returns 0 on success.
  if (IMG_SavePNG(frame.get(), path.c_str()) != 0) {
    debugOutput("writing " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace rt
