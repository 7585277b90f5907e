#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

namespace pkgbuild {

// A picture in memory (cairo's premultiplied ARGB), with the encodings a package needs.
class Raster {
 public:
  Raster(int width, int height);
  ~Raster();
  Raster(Raster&& other) noexcept;
  Raster& operator=(Raster&& other) noexcept;
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  // A PNG or JPEG file; nullopt with `error` when it cannot be decoded.
  static std::optional<Raster> decode(const std::vector<uint8_t>& bytes, std::string& error);

  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  cairo_surface_t* surface() const { return surface_; }
  uint8_t alphaAt(int x, int y) const;

  std::vector<uint8_t> png() const;
  // Laid over white first: JPEG has no transparency.
  std::vector<uint8_t> jpeg(int quality) const;
  // A grey PNG of maskWidth x maskHeight, white where the picture covering that cell is at least
  // half opaque on average.
  std::vector<uint8_t> hitMaskPng(int maskWidth, int maskHeight) const;

 private:
  explicit Raster(cairo_surface_t* surface) : surface_(surface) {}
  cairo_surface_t* surface_;
};

}  // namespace pkgbuild
