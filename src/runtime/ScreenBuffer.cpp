#include "runtime/ScreenBuffer.h"

#include <string>

#include "runtime/Debug.h"

namespace rt {

ScreenBuffer::ScreenBuffer(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  drawsInPlace_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

ScreenBuffer::~ScreenBuffer() {
  if (texture_) SDL_DestroyTexture(texture_);
}

bool ScreenBuffer::holds(int width, int height) const {
  return holding_ && width == width_ && height == height_;
}

void ScreenBuffer::begin(int width, int height, bool keep) {
  if (width != width_ || height != height_) forget();
  width_ = width;
  height_ = height;
  keeping_ = keep;
  if (drawsInPlace_ || !keep) {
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

void ScreenBuffer::present() {
  const bool copied = texture_ && keeping_ && !drawsInPlace_;
  if (copied) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  holding_ = drawsInPlace_ || copied;
}

void ScreenBuffer::forget() {
  holding_ = false;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

SurfacePtr ScreenBuffer::read() const {
  if (!holding_) return nullptr;
  SurfacePtr frame = makeArgbSurface(width_, height_);
  if (!frame) return nullptr;
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture_);
  const int failed = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch);
  SDL_SetRenderTarget(renderer_, before);
  if (failed != 0) {
    debugOutput(std::string("reading the kept frame: ") + SDL_GetError());
    return nullptr;
  }
  return frame;
}

}  // namespace rt
