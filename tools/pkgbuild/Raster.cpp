/*
 * Holds one cairo image and converts between its pixels and PNG, JPEG and mask encodings. Incoming
 * files pass through SDL as straight RGBA and are premultiplied on the way in; the encoders read
 * the same surface and leave it unchanged. Code that writes pixels directly flushes the surface
 * first and marks it dirty afterwards, so that cairo notices the change. A surface has a single
 * owner and changes hands only by move.
 */
#include "Raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <utility>

namespace pkgbuild {

namespace {

// Cairo delivers the PNG in pieces; closure is the vector that pngOf passed in, and each piece
// goes on its end.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> pngOf(cairo_surface_t* surface) {
  std::vector<uint8_t> bytes;
  cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
  return bytes;
}

// The stride counts bytes and can exceed the width of the pixels, so it is added before the cast
// to 32-bit pixels. The caller keeps y in range.
uint32_t* row(cairo_surface_t* s, int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
}

}  // namespace

Raster::Raster(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height))) {}

Raster::~Raster() {
  // The handle is null after a move out of this object.
  if (surface_) cairo_surface_destroy(surface_);
}

Raster::Raster(Raster&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Raster& Raster::operator=(Raster&& other) noexcept {
  std::swap(surface_, other.surface_);
  return *this;
}

std::optional<Raster> Raster::decode(const std::vector<uint8_t>& bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands the stream to IMG_Load_RW, which closes it even when loading fails.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    error = IMG_GetError();
    return std::nullopt;
  }
  // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which the byte indexes
  // below rely on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return std::nullopt;
  }
  Raster raster(rgba->w, rgba->h);
  cairo_surface_flush(raster.surface_);
  for (int y = 0; y < rgba->h; ++y) {
    const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    uint32_t* dst = row(raster.surface_, y);
    for (int x = 0; x < rgba->w; ++x) {
      uint32_t r = src[4 * x], g = src[4 * x + 1], b = src[4 * x + 2], a = src[4 * x + 3];
      // Premultiplies with rounding: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      r = (r * a + 127) / 255;
      g = (g * a + 127) / 255;
      b = (b * a + 127) / 255;
      dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(raster.surface_);
  SDL_FreeSurface(rgba);
  return raster;
}

uint8_t Raster::alphaAt(int x, int y) const { return static_cast<uint8_t>(row(surface_, y)[x] >> 24); }

std::vector<uint8_t> Raster::png() const { return pngOf(surface_); }

std::vector<uint8_t> Raster::jpeg(int quality) const {
  int w = width(), h = height();
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!rgb) return {};
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = row(surface_, y);
    uint8_t* dst = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[x];
      uint32_t white = 255 - (p >> 24);  // premultiplied colour over white
      // A premultiplied channel is no larger than its alpha, so the sum fits a byte: red 100 at
      // alpha 128 gives 100 + 127 = 227.
      dst[3 * x] = static_cast<uint8_t>(((p >> 16) & 0xff) + white);
      dst[3 * x + 1] = static_cast<uint8_t>(((p >> 8) & 0xff) + white);
      dst[3 * x + 2] = static_cast<uint8_t>((p & 0xff) + white);
    }
  }
  // A JPEG is far smaller than the raw pixels, so this buffer always holds it.
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 3 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 0 keeps the stream open, because its position is read next as the size of the file.
  bool ok = rw && IMG_SaveJPG_RW(rgb, rw, 0, quality) == 0;
  Sint64 size = ok ? SDL_RWtell(rw) : 0;
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(rgb);
  bytes.resize(ok && size > 0 ? static_cast<size_t>(size) : 0);
  return bytes;
}

std::vector<uint8_t> Raster::hitMaskPng(int maskWidth, int maskHeight) const {
  maskWidth = std::max(1, maskWidth);
  maskHeight = std::max(1, maskHeight);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth, maskHeight);
  cairo_surface_flush(mask);
  uint8_t* data = cairo_image_surface_get_data(mask);
  int stride = cairo_image_surface_get_stride(mask);
  int w = width(), h = height();
  for (int my = 0; my < maskHeight; ++my) {
    // Each mask cell covers a half-open block of pixels. With h = 10 and maskHeight = 4 the rows
    // split into 0-1, 2-4, 5-6 and 7-9. When the mask is larger than the picture, the max below
    // still leaves one row per cell, so cells is never 0.
    int y0 = std::min(h - 1, my * h / maskHeight);
    int y1 = std::max(y0 + 1, std::min(h, (my + 1) * h / maskHeight));
    for (int mx = 0; mx < maskWidth; ++mx) {
      int x0 = std::min(w - 1, mx * w / maskWidth);
      int x1 = std::max(x0 + 1, std::min(w, (mx + 1) * w / maskWidth));
      long sum = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) sum += alphaAt(x, y);
      }
      long cells = static_cast<long>(y1 - y0) * (x1 - x0);
      // Compares the average with 127.5 without dividing: four pixels need a sum of 510, so two
      // opaque ones out of four just reach white.
      data[my * stride + mx] = 2 * sum >= 255 * cells ? 255 : 0;
    }
  }
  cairo_surface_mark_dirty(mask);
  auto bytes = pngOf(mask);
  cairo_surface_destroy(mask);
  return bytes;
}

}  // namespace pkgbuild
