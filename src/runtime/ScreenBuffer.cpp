/*
 * Carries each frame through one cycle: areaToDraw() says how much must be redrawn, begin() points
 * the renderer at the buffer to draw on, and present() shows the result and records what is now
 * held. The way of keeping frames is settled in the constructor for a software renderer, otherwise
 * after the first present or by a caller's choice. holding_ ties the steps together: while it is
 * false, areaToDraw() asks for whole frames and read() gives nothing.
 */
#include "runtime/ScreenBuffer.h"

#include <algorithm>
#include <string>

#include "runtime/Debug.h"

namespace rt {

ScreenBuffer::ScreenBuffer(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) way_ = Way::InPlace;
}

ScreenBuffer::~ScreenBuffer() {
  if (texture_) SDL_DestroyTexture(texture_);
}

std::optional<DamageRegion> ScreenBuffer::areaToDraw(const DamageRegion& changed, int width, int height) const {
  if (!holding_ || width != width_ || height != height_) return std::nullopt;
  if (way_ != Way::BackBuffer) return changed;
  // An age of 1 means the back buffer holds the last frame, so `changed` is enough. At age 3 it
  // misses the last two frames, and drawnBefore_[0] and [1] are added. An age below 1, or one
  // reaching past the remembered frames, leaves the gap unknown.
  const int age = ages_.now();
  if (age < 1 || age - 1 > framesRemembered_) return std::nullopt;
  DamageRegion area = changed;
  for (int i = 0; i < age - 1; ++i) area.add(drawnBefore_[std::size_t(i)]);
  return area;
}

void ScreenBuffer::begin(int width, int height, bool keep) {
  // Compared before the new size is stored: a texture of the old size must go, and nothing held
  // fits the new one.
  if (width != width_ || height != height_) forget();
  width_ = width;
  height_ = height;
  keeping_ = keep;
  if (way_ != Way::Texture || !keep) {
    SDL_SetRenderTarget(renderer_, nullptr);
    return;
  }
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture_) {
      // Frames then go straight to the back buffer, whole every time.
      debugOutput(std::string("screen buffer: ") + SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  SDL_SetRenderTarget(renderer_, texture_);
}

void ScreenBuffer::present(const DamageRegion& drawn) {
  // With `keep` false the frame went straight to the back buffer. The texture then lags behind the
  // screen, so holding_ turns false below and the next frame is drawn whole.
  const bool copied = way_ == Way::Texture && texture_ && keeping_;
  if (copied) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  if (way_ == Way::CopiedOut) {
    // SDL may still have drawing commands queued; they must reach the back buffer before its
    // rectangles are copied out.
    SDL_RenderFlush(renderer_);
    for (const SDL_Rect& part : drawn.rects()) copyToWindow_(part, height_);
  } else {
    SDL_RenderPresent(renderer_);
  }
  // Right after a present, the renderer's context is the current one.
  if (way_ == Way::Unknown) {
    learnBackBuffer();
    // The frame was swapped: what the back buffer holds now is not known.
    if (way_ == Way::CopiedOut) return;
  }
  holding_ = way_ == Way::InPlace || way_ == Way::BackBuffer || way_ == Way::CopiedOut || copied;
  if (way_ != Way::BackBuffer) return;
  // Moves each area one place back, dropping the oldest, to free the first place for this frame.
  // Copying from the end keeps an area from being overwritten before it has moved.
  std::copy_backward(drawnBefore_.begin(), drawnBefore_.end() - 1, drawnBefore_.end());
  drawnBefore_[0] = drawn;
  framesRemembered_ = std::min(framesRemembered_ + 1, int(drawnBefore_.size()));
}

void ScreenBuffer::learnBackBuffer() {
  ages_ = BackBufferAge::ofCurrentContext();
  if (ages_.known()) {
    way_ = Way::BackBuffer;
    return;
  }
  copyToWindow_ = BackBufferAge::copyToWindowOfCurrentContext();
  way_ = copyToWindow_ ? Way::CopiedOut : Way::Texture;
}

void ScreenBuffer::forget() {
  holding_ = false;
  framesRemembered_ = 0;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  // A reset device may come back with other surfaces: they are asked again.
  if ((way_ == Way::BackBuffer || way_ == Way::CopiedOut) && !wayChosen_) way_ = Way::Unknown;
}

void ScreenBuffer::keepFramesInTexture() {
  if (way_ == Way::InPlace) return;
  wayChosen_ = true;
  way_ = Way::Texture;
  forget();
}

void ScreenBuffer::useBackBufferAges(BackBufferAge ages) {
  if (way_ == Way::InPlace) return;
  // Set before forget(), which would otherwise turn the way back to Unknown.
  wayChosen_ = true;
  way_ = Way::BackBuffer;
  ages_ = std::move(ages);
  forget();
}

void ScreenBuffer::copyToWindowBy(BackBufferAge::CopyToWindow copy) {
  if (way_ == Way::InPlace) return;
  wayChosen_ = true;
  way_ = Way::CopiedOut;
  copyToWindow_ = std::move(copy);
  forget();
}

SurfacePtr ScreenBuffer::read() const {
  // A back buffer older than the last frame holds an earlier one.
  if (!holding_ || (way_ == Way::BackBuffer && ages_.now() != 1)) return nullptr;
  SurfacePtr frame = makeArgbSurface(width_, height_);
  if (!frame) return nullptr;
  // Pixels are read from the current target, so the caller's target is put back afterwards, on
  // failure too.
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, way_ == Way::Texture ? texture_ : nullptr);
  const int failed = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch);
  SDL_SetRenderTarget(renderer_, before);
  if (failed != 0) {
    debugOutput(std::string("reading the kept frame: ") + SDL_GetError());
    return nullptr;
  }
  return frame;
}

}  // namespace rt
