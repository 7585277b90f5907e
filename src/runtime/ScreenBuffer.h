#pragma once
#include <SDL.h>

#include <array>
#include <optional>

#include "runtime/BackBufferAge.h"
#include "runtime/DamageRegion.h"
#include "runtime/Surface.h"

namespace rt {

// The frame on screen, kept between presents so that the next frame may redraw only part of it.
// - The software renderer draws into the window's own pixels, which SDL keeps from one present
//   to the next.
// - A GPU renderer draws on its back buffer where the driver tells what that holds after a
//   present (BackBufferAge): the frame some presents ago, so a frame draws what changed since
//   then. A surface that is never swapped always holds the last frame.
// - Where the driver tells no ages but can show rectangles of the back buffer in the window
//   without swapping (BackBufferAge::CopyToWindow), frames are drawn on the back buffer, which
//   then always holds the last frame, and each present shows only what was drawn.
// - Elsewhere the back buffer holds nothing certain after a present, so frames are drawn into a
//   target texture of the screen's size that each present copies to the back buffer; a frame
//   that changes most of the screen is drawn straight to the back buffer instead, saving the
//   copy, and the next frame that changes little starts a kept one, whole.
class ScreenBuffer {
 public:
  explicit ScreenBuffer(SDL_Renderer* renderer);
  ~ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  // The part of a frame of `width` x `height` pixels to draw for a change over `changed` to
  // show: `changed`, and what the buffer drawn on lacks of the frames since the one it holds;
  // none when the frame must be drawn whole.
  std::optional<DamageRegion> areaToDraw(const DamageRegion& changed, int width, int height) const;
  // Makes the buffer to draw on the renderer's target for a frame of `width` x `height` pixels;
  // with `keep` false, a whole frame that need not be kept.
  void begin(int width, int height, bool keep = true);
  // Shows the frame drawn since begin() over `drawn`.
  void present(const DamageRegion& drawn);
  // What is held is lost (the renderer's targets or device were reset).
  void forget();
  // The pixels of the frame last presented; null when none is held.
  SurfacePtr read() const;
  // Past this limit, a change on a screen of `width` x `height` pixels is drawn as a whole frame,
  // which is then not kept.
  PartialFrameLimit partialFrameLimit(int width, int height) const {
    const double screen = double(width) * height;
    const double oneRect = way_ == Way::Texture ? kWholeFrameShareCopied : kWholeFrameShareInPlace;
    return {oneRect * screen, kShareLessPerRect * screen};
  }
  // Keeps frames in a texture even where the back buffer keeps them, to compare the two ways.
  void keepFramesInTexture();
  // Draws on a GPU's back buffer with ages told by `ages` instead of the driver.
  void useBackBufferAges(BackBufferAge ages);
  // Draws on a GPU's back buffer and shows each frame by `copy` instead of swapping.
  void copyToWindowBy(BackBufferAge::CopyToWindow copy);
  // Whether each present copies a kept texture to the back buffer.
  bool copiesEachFrame() const { return way_ == Way::Texture; }

  // Measured on the owl's house at 1920 x 1080 (screen walk bench, "shares"): drawn in place, a
  // frame over 70 % of the screen costs nine tenths of a whole one and over 80 % as much; copied,
  // a frame over part of the screen costs the copy besides, as much as a whole frame drawn
  // straight to the back buffer from about 45 % of the screen up.
  static constexpr double kWholeFrameShareInPlace = 0.75;
  static constexpr double kWholeFrameShareCopied = 0.45;
  // Each rectangle past the first walks the tree again and draws once more what crosses into it.
  // Measured on the runtime bench (220 objects changing, 1024 x 768, GL), frames of 6 rectangles
  // over 70 % of the screen cost a tenth more than whole ones; past 60 % they are drawn whole.
  static constexpr double kShareLessPerRect = 0.03;
  // Drivers keep two or three buffers; one older than this is drawn whole.
  static constexpr int kOldestAge = 4;

 private:
  enum class Way {
    InPlace,     // the software renderer's window pixels
    Unknown,     // a GPU renderer not yet asked after its first present
    BackBuffer,  // a GPU back buffer of known age
    CopiedOut,   // a GPU back buffer never swapped, its drawn rectangles copied to the window
    Texture,     // the kept texture, copied at each present
  };
  void learnBackBuffer();

  SDL_Renderer* renderer_;
  Way way_ = Way::Unknown;
  BackBufferAge ages_;
  BackBufferAge::CopyToWindow copyToWindow_;
  // The areas drawn by the last presents, the newest first.
  std::array<DamageRegion, kOldestAge - 1> drawnBefore_{};
  int framesRemembered_ = 0;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool holding_ = false;
  bool keeping_ = true;  // the frame being drawn goes to the texture
  bool wayChosen_ = false;  // not learnt from the driver
};

}  // namespace rt
