#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Geometry.h"
#include "runtime/Surface.h"

namespace rt {

// How a picture sits in design space (as a package manifest describes it).
struct PictureInfo {
  // Design size. 0 means "pixels / pixelScale".
  double width = 0;
  double height = 0;
  // Where the picture's top-left corner lies in its own coordinates.
  Point origin;
  bool smoothing = true;
  // Source pixels per design unit when width/height are not given (art is made at twice the design size).
  double pixelScale = 2;
};

// One shared image. Bitmaps are light views of it; the renderer prepares textures from its pixels
// at the scale they are shown. A picture made from encoded bytes keeps them and decodes again
// whenever its pixels are needed after being released, so full-page art costs memory only while
// a texture is being made. A picture whose pixels fail to decode keeps its design size and draws
// nothing.
class Picture : public std::enable_shared_from_this<Picture> {
 public:
  // Takes the decoded pixels (any SDL format with or without alpha). Safe on any thread: it makes
  // no renderer calls, so a loader may build pictures on a worker.
  static std::shared_ptr<Picture> fromSurface(SurfacePtr pixels, PictureInfo info);
  // Keeps the encoded PNG/JPEG bytes and decodes them (SDL2_image) when the pixels are needed;
  // the file's header gives the size without decoding.
  static std::shared_ptr<Picture> fromEncoded(std::vector<std::uint8_t> bytes, PictureInfo info);
  // Keeps the encoded bytes and `decoded`, pixels decoded from them, which stay when a texture
  // is made (animations that scale it make textures without decoding) until rest() lets them go.
  static std::shared_ptr<Picture> fromEncodedAndDecoded(std::vector<std::uint8_t> bytes, SurfacePtr decoded,
                                                        PictureInfo info);
  // Reads and decodes a file now; a picture that draws nothing when it cannot.
  static std::shared_ptr<Picture> fromFile(const std::string& path, PictureInfo info);

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Presses follow this mask instead of the alpha: a grey image at design size, light (>= 50%)
  // where the picture takes a press. Null clears it.
  void setHitMask(SurfacePtr mask);

  double width() const { return width_; }
  double height() const { return height_; }
  Point origin() const { return origin_; }
  // The design-space rectangle the picture covers in its own coordinates.
  Rect bounds() const { return {origin_.x, origin_.y, width_, height_}; }
  bool smoothing() const { return smoothing_; }
  // Whether every pixel is opaque, as its format says: a JPEG, or pixels without alpha.
  bool opaque() const { return opaque_; }

  // Decoded pixels (ARGB8888, straight alpha), decoding when they are not in memory; null when
  // undecodable.
  const SDL_Surface* pixels() const;
  // Whether pixels() would decode now: the picture keeps only its encoded bytes at the moment.
  bool decodesWhenDrawn() const { return !pixels_ && !undecodable_ && !encoded_.empty(); }
  // Pixels decoded from the encoded bytes for the caller, without keeping them: safe on any
  // thread, as it reads nothing that changes after the picture is made. Null when undecodable.
  SurfacePtr decodeCopy() const;
  // The same in whatever format the image decoder gives (a PNG with alpha: RGBA bytes), before
  // the copy into ARGB8888 that decodeCopy() makes.
  SurfacePtr decodeAsStored() const;
  // Decodes pixels() has made on demand in this run, over all pictures (benchmarks and tests
  // check that nothing decodes while a screen is on show).
  static std::uint64_t decodesOnDemand();
  // The decoded pixels all pictures hold now, in bytes (benchmarks show where memory goes).
  static std::uint64_t decodedBytesHeld();
  // Frees the decoded pixels of a picture that can decode them again and needs them only while
  // a texture is made; others keep theirs.
  void releasePixels() const;
  // Frees the pixels fromEncodedAndDecoded() keeps, while nothing is to show the picture, until
  // wake() gives them back (decoded off the loop).
  void rest() const;
  bool resting() const { return keepsPixels_ && !pixels_ && !undecodable_; }
  // Takes pixels decodeCopy() gave, for a picture resting.
  void wake(SurfacePtr argb) const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Source pixels per design unit, horizontally and vertically.
  double pixelScaleX() const;
  double pixelScaleY() const;

  // Whether a point of the picture's own coordinates takes a press: inside the bounds and on
  // the hit mask, or on a pixel at least half opaque when there is no mask.
  bool hitsAt(Point local) const;

  // Where a picture that releases its pixels takes presses, from the alpha of its decoded pixels.
  struct PressCells {
    std::vector<bool> cells;  // one bit per design unit, set where it takes presses
    int width = 0, height = 0;
  };
  // Whether presses still need the pixels' alpha: the picture releases its pixels and has no
  // press cells yet.
  bool needsPressCells() const { return !encoded_.empty() && hitMask_.empty(); }
  // Safe on any thread, like decodeCopy(); `decoded` is what decodeCopy() gave.
  PressCells pressCellsFrom(const SDL_Surface& decoded) const;
  // Takes cells made ahead of a decode; ignored when the picture has its own already.
  void takePressCells(PressCells cells) const;

  // Unique for the run; the renderer keys its texture cache by it.
  std::uint64_t id() const { return id_; }

 private:
  explicit Picture(PictureInfo info);
  void decode() const;
  void takePixels(SurfacePtr argb) const;
  void takePixelSize(int width, int height) const;
  bool maskHits(double u, double v) const;

  std::uint64_t id_;
  mutable double width_ = 0, height_ = 0;  // from the pixels when no size was declared
  Point origin_;
  bool smoothing_ = true;
  bool opaque_ = false;
  bool keepsPixels_ = false;  // through textures made, until rest()
  double declaredPixelScale_ = 2;
  std::vector<std::uint8_t> encoded_;
  mutable SurfacePtr pixels_;
  mutable int pixelWidth_ = 0, pixelHeight_ = 0;
  mutable bool undecodable_ = false;
  // One bit per cell, set where it takes presses (a byte each held some 12 MB over the packages).
  // A picture that releases its pixels keeps its presses here, taken from the alpha when it first
  // decodes.
  mutable std::vector<bool> hitMask_;
  mutable int hitMaskWidth_ = 0, hitMaskHeight_ = 0;
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace rt
