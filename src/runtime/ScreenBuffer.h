#pragma once
#include <SDL.h>

#include "runtime/Surface.h"

namespace rt {

// The frame on screen, kept between presents so that the next frame may redraw only part of it.
// The software renderer draws into the window's own pixels, which SDL keeps from one present to
// the next. A GPU renderer's back buffer holds nothing certain after a present, so frames are
// drawn into a target texture of the screen's size that each present copies to the back buffer;
// a frame that changes most of the screen is drawn straight to the back buffer instead, saving
// the copy, and the next frame that changes little starts a kept one, whole.
class ScreenBuffer {
 public:
  explicit ScreenBuffer(SDL_Renderer* renderer);
  ~ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  // Whether what the last present showed is still held at `width` x `height` pixels, so that
  // a frame may draw over part of it.
  bool holds(int width, int height) const;
  // Makes the kept frame the renderer's target for a frame of `width` x `height` pixels; with
  // `keep` false, a whole frame that need not be kept.
  void begin(int width, int height, bool keep = true);
  // Shows the frame drawn since begin().
  void present();
  // What is held is lost (the renderer's targets or device were reset).
  void forget();
  // The pixels of the frame last presented; null when none is held.
  SurfacePtr read() const;
  // Above this share of the screen, a change is drawn as a whole frame, which is then not kept.
  double wholeFrameShare() const { return drawsInPlace_ ? kWholeFrameShareInPlace : kWholeFrameShareCopied; }

  // Measured on the owl's house at 1920 x 1080 (screen walk bench, "shares"): drawn in place, a
  // frame over 70 % of the screen costs nine tenths of a whole one and over 80 % as much; copied,
  // a frame over part of the screen costs the copy besides, as much as a whole frame drawn
  // straight to the back buffer from about 45 % of the screen up.
  static constexpr double kWholeFrameShareInPlace = 0.75;
  static constexpr double kWholeFrameShareCopied = 0.45;

 private:
  SDL_Renderer* renderer_;
  bool drawsInPlace_ = false;  // the software renderer: the window's pixels are kept
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool holding_ = false;
  bool keeping_ = true;  // the frame being drawn goes to the texture
};

}  // namespace rt
