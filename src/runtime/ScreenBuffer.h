#pragma once
#include <SDL.h>

#include "runtime/Surface.h"

namespace rt {

// The frame on screen, kept between presents so that the next frame may redraw only part of it.
// The software renderer draws into the window's own pixels, which SDL keeps from one present to
// the next. A GPU renderer's back buffer holds nothing certain after a present, so frames are
// drawn into a target texture of the screen's size that each present copies to the back buffer.
class ScreenBuffer {
 public:
  explicit ScreenBuffer(SDL_Renderer* renderer);
  ~ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  // Whether what the last present showed is still held at `width` x `height` pixels, so that
  // a frame may draw over part of it.
  bool holds(int width, int height) const;
  // Makes the kept frame the renderer's target for a frame of `width` x `height` pixels.
  void begin(int width, int height);
  // Shows the frame drawn since begin().
  void present();
  // What is held is lost (the renderer's targets or device were reset).
  void forget();
  // The pixels of the frame last presented; null when none is held.
  SurfacePtr read() const;

 private:
  SDL_Renderer* renderer_;
  bool drawsInPlace_ = false;  // the software renderer: the window's pixels are kept
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool holding_ = false;
};

}  // namespace rt
