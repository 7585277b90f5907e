#include "runtime/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "runtime/Container.h"
#include "runtime/Debug.h"
#include "runtime/DisplayObject.h"
#include "runtime/FontRegistry.h"
#include "runtime/FreedMemory.h"
#include "runtime/Loop.h"
#include "runtime/OpaqueBox.h"
#include "runtime/Picture.h"
#include "runtime/PictureDecoder.h"
#include "runtime/Resample.h"
#include "runtime/Shape.h"

namespace rt {

namespace {

void destroyIfAlive(SDL_Texture* texture, const std::weak_ptr<bool>& rendererAlive) {
  if (texture && !rendererAlive.expired()) SDL_DestroyTexture(texture);
}

bool near(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

bool axisAligned(const Matrix& m) { return near(m.b, 0, 1e-9) && near(m.c, 0, 1e-9); }

Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

// Down to this share of the source's size, linear filtering of the source itself looks as good as
// an averaged reduction, which would cost a pass over every source pixel.
constexpr double kSourceServesFrom = 0.9;

// Whether a texture of tw x th halved on both axes still covers w x h.
bool coversHalved(int tw, int th, int w, int h) { return tw / 2 >= w && th / 2 >= h; }

bool coversUntilHalved(int tw, int th, int w, int h) { return tw >= w && th >= h && !coversHalved(tw, th, w, h); }

SDL_Rect pixelRect(const Rect& r);
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b);
bool finite(const Matrix& m);

SDL_Texture* uploadTexture(SDL_Renderer* renderer, const SDL_Surface* argb) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, argb->w, argb->h);
  if (!t) {
    debugOutput(std::string("texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The GL renderer binds the texture and sets its filters on every call, which makes the driver
// check its state again at the next draw: only a real change is passed on.
void setSmoothing(SDL_Texture* texture, bool smoothing) {
  const SDL_ScaleMode wanted = smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode current = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(texture, &current) != 0 || current != wanted) SDL_SetTextureScaleMode(texture, wanted);
}

}  // namespace

// ---- CachedSurface ----

struct CacheSlot {
  SDL_Texture* texture = nullptr;
  std::weak_ptr<bool> rendererAlive;
  int width = 0, height = 0;
  Point origin;
  double imageScaleX = 1, imageScaleY = 1;
  RasterScale producedFor;
  bool dirty = true;
  std::uint64_t productions = 0;
  std::shared_ptr<std::uint64_t> lastUsed = std::make_shared<std::uint64_t>(0);

  void release() {
    destroyIfAlive(texture, rendererAlive);
    texture = nullptr;
  }
  ~CacheSlot() { release(); }
};

CachedSurface::CachedSurface() : slot_(std::make_shared<CacheSlot>()) {}
CachedSurface::~CachedSurface() = default;
void CachedSurface::invalidate() { slot_->dirty = true; }
std::uint64_t CachedSurface::productions() const { return slot_->productions; }

// ---- RenderContext ----

struct RenderContext::PictureTexture {
  SDL_Texture* texture = nullptr;
  std::weak_ptr<bool> rendererAlive;
  int width = 0, height = 0;
  // The part of the width x height pixels the texture holds: what is not fully transparent,
  // with a transparent pixel around it, so rotated and scaled copies fill fewer pixels.
  SDL_Rect held{};
  UseTick lastUsed = std::make_shared<std::uint64_t>(0);
  std::weak_ptr<const void> keptFor;  // decoded for what is to be shown: kept while that lives
  ~PictureTexture() { destroyIfAlive(texture, rendererAlive); }
};

// Target textures a masked subtree and its mask are drawn into before they are combined: the
// mask's on both renderers, the subtree's too on the software renderer (on the GPU it is drawn
// straight into its composition). One per mask nesting depth.
struct RenderContext::Layer {
  SDL_Texture* content = nullptr;
  SDL_Texture* mask = nullptr;
  int width = 0, height = 0;
  std::weak_ptr<bool> rendererAlive;
  UseTick lastUsed = std::make_shared<std::uint64_t>(0);
  std::vector<Uint32> contentPixels, maskPixels;
  void release() {
    for (SDL_Texture** t : {&content, &mask}) {
      destroyIfAlive(*t, rendererAlive);
      *t = nullptr;
    }
  }
  ~Layer() { release(); }
};

// A masked subtree's last composition and what it was composed for. Its texture holds the
// result premultiplied (GPU: a target texture) or straight (software: uploaded from the CPU).
struct RenderContext::Composite {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::weak_ptr<bool> rendererAlive;
  std::weak_ptr<const DisplayObject> owner;
  bool valid = false;  // false while nothing is kept, or a picture in it was still decoding
  std::uint64_t epoch = 0;
  std::uint64_t fonts = 0;
  Matrix toTarget, maskMatrix;
  double alpha = 0;
  SDL_Rect area{};  // where on the target it was composed
  UseTick lastUsed = std::make_shared<std::uint64_t>(0);
  std::vector<std::weak_ptr<std::uint64_t>> uses;  // of the textures drawn into it
  void release() {
    destroyIfAlive(texture, rendererAlive);
    texture = nullptr;
    valid = false;
  }
  ~Composite() { release(); }
};

RenderContext::RenderContext(SDL_Renderer* renderer) : renderer_(renderer), alive_(std::make_shared<bool>(true)) {
  multiplyAlpha_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                              SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  premultipliedOver_ =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
    stretchIsCheap_ = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  }
  if (SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
    customBlend_ = SDL_SetTextureBlendMode(probe, multiplyAlpha_) == 0 &&
                   SDL_SetTextureBlendMode(probe, premultipliedOver_) == 0;
    SDL_DestroyTexture(probe);
  }
}

RenderContext::~RenderContext() {
  decoder_.reset();
  pictures_.clear();
  releaseCompositions();
  for (auto& weak : slots_) {
    if (auto slot = weak.lock()) slot->release();
  }
}

std::size_t RenderContext::textureCount() const {
  std::size_t n = pictures_.size();
  for (const auto& weak : slots_) {
    if (auto slot = weak.lock(); slot && slot->texture) ++n;
  }
  for (const auto& entry : composites_) n += entry.second->texture != nullptr;
  for (const auto& layer : layerPool_) n += (layer->content != nullptr) + (layer->mask != nullptr);
  return n;
}

std::size_t RenderContext::textureBytes() const {
  std::size_t bytes = 0;
  const auto add = [&bytes](SDL_Texture* texture) {
    int w = 0, h = 0;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0) bytes += 4 * std::size_t(w) * std::size_t(h);
  };
  for (const auto& entry : pictures_) add(entry.second->texture);
  for (const auto& weak : slots_) {
    if (auto slot = weak.lock()) add(slot->texture);
  }
  for (const auto& entry : composites_) add(entry.second->texture);
  for (const auto& layer : layerPool_) {
    add(layer->content);
    add(layer->mask);
    bytes += 4 * (layer->contentPixels.capacity() + layer->maskPixels.capacity());
  }
  return bytes;
}

void RenderContext::releaseCompositions() {
  composites_.clear();
  layerPool_.clear();
}

void RenderContext::useShortcuts(const Shortcuts& shortcuts) {
  if (shortcuts.cropPictures != shortcuts_.cropPictures) {
    pictures_.clear();
    releaseCompositions();  // they hold pictures drawn the other way
  }
  shortcuts_ = shortcuts;
}

void RenderContext::markUsed(const UseTick& used) {
  *used = tick_;
  for (Composite* c : composing_) c->uses.push_back(used);
}

void RenderContext::countTick(DisplayObject* shown) {
  ++tick_;
  if (tick_ % 30 != 0) return;
  if (shown) touchTree(*shown);
  dropUnused();
}

void RenderContext::touchTree(DisplayObject& root) {
  touching_ = true;
  drawObject(root, Matrix{}, 1.0);
  touching_ = false;
}

void RenderContext::dropTexturesNotShown(DisplayObject& shown) {
  if (tick_ == 0) return;  // nothing drawn yet
  const std::size_t held = textureBytes();
  // What the last frame drew counts as unused until the walk finds it on show.
  for (auto& entry : pictures_) *entry.second->lastUsed = std::min(*entry.second->lastUsed, tick_ - 1);
  touchTree(shown);
  std::erase_if(pictures_, [this](const auto& entry) {
    return *entry.second->lastUsed != tick_ && entry.second->keptFor.expired();
  });
  std::erase_if(composites_, [](const auto& entry) { return entry.second->owner.expired(); });
  layerPool_.clear();
  if (held - textureBytes() >= FreedMemory::kWorthGivingBack) FreedMemory::giveBack();
}

void RenderContext::dropUnused() {
  const std::size_t held = textureBytes();
  const auto stale = [this](std::uint64_t lastUsed) {
    return tick_ - lastUsed > kUnusedTicksBeforeDrop;
  };
  std::erase_if(pictures_, [&](const auto& entry) {
    return stale(*entry.second->lastUsed) && entry.second->keptFor.expired();
  });
  std::erase_if(composites_, [&](const auto& entry) {
    return entry.second->owner.expired() || stale(*entry.second->lastUsed);
  });
  for (auto& layer : layerPool_) {
    if (stale(*layer->lastUsed)) layer = std::make_unique<Layer>();
  }
  std::erase_if(slots_, [&](const std::weak_ptr<CacheSlot>& weak) {
    auto slot = weak.lock();
    if (!slot) return true;
    if (!stale(*slot->lastUsed)) return false;
    slot->release();
    return true;
  });
  if (held - textureBytes() >= FreedMemory::kWorthGivingBack) FreedMemory::giveBack();
}

void RenderContext::drawQuad(SDL_Texture* texture, const Matrix& m, int texW, int texH, double alpha, bool opaque) {
  if (notesHere()) {
    const Rect quad = m.applyToRect({0, 0, double(texW), double(texH)});
    // A pixel beyond on each side: filtering may tint the pixels the quad's edges cross.
    noteDrawn(pixelRect({quad.x - 1, quad.y - 1, quad.width + 2, quad.height + 2}));
    if (opaque && alpha >= 1 && axisAligned(m)) noteOpaque(quad);
    if (measuring_) return;
  }
  ++quadsDrawn_;
  const auto a8 = static_cast<Uint8>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5);
  // Unrotated quads go as copies: the software renderer's fast path (its triangle filler is
  // several times slower), and no slower on the GPU.
  if (axisAligned(m)) {
    drawAsCopy(texture, m, texW, texH, a8);
    return;
  }
  const SDL_Color color{255, 255, 255, a8};
  if (!stretchIsCheap_) {
    drawInCells(texture, m, texW, texH, color);
    return;
  }
  const Point corners[4] = {{0, 0}, {double(texW), 0}, {double(texW), double(texH)}, {0, double(texH)}};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Point p = m.apply(corners[i]);
    v[i] = {{static_cast<float>(p.x), static_cast<float>(p.y)}, color, uv[i]};
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  drawGeometry(texture, v, 4, kIndices, 6);
}

void RenderContext::drawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount) {
  if (SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount) != 0) {
    debugOutput(std::string("draw: ") + SDL_GetError());
  }
}

namespace {

// The software renderer's triangle filler multiplies a texel coordinate by four times a triangle's
// area in pixels in 32-bit integers; past 2^31 it reads outside the texture. Cells keep that
// product under this, with room for the filler rounding their corners to whole pixels.
constexpr double kFillerProductLimit = 1 << 29;

// Texel edges [first, last] of the cells of side `side` covering [from, to] of a texture `length` long.
std::vector<double> cellEdges(double from, double to, double side, int length) {
  std::vector<double> edges;
  const double first = std::max(0.0, std::floor(from / side) * side);
  for (double e = first; e < std::min(to, double(length)); e += side) edges.push_back(e);
  edges.push_back(std::min(double(length), std::max(to, first)));
  return edges;
}

}  // namespace

void RenderContext::drawInCells(SDL_Texture* texture, const Matrix& m, int texW, int texH, const SDL_Color& color) {
  const double area = std::abs(m.determinant());
  if (!(area > 0) || !std::isfinite(area)) return;
  const double side = std::sqrt(kFillerProductLimit / (4 * area * std::max(texW, texH)));
  // Only texels that can land within the clip.
  const Rect clip{double(clip_.x), double(clip_.y), double(clip_.w), double(clip_.h)};
  const Rect reach = m.inverted().applyToRect(clip);
  const std::vector<double> us = cellEdges(reach.x, reach.right(), side, texW);
  const std::vector<double> vs = cellEdges(reach.y, reach.bottom(), side, texH);
  if (us.size() < 2 || vs.size() < 2) return;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(us.size() * vs.size());
  for (double v : vs) {
    for (double u : us) {
      const Point p = m.apply({u, v});
      vertices.push_back({{float(p.x), float(p.y)}, color, {float(u / texW), float(v / texH)}});
    }
  }
  const int row = static_cast<int>(us.size());
  std::vector<int> indices;
  for (int j = 0; j + 1 < static_cast<int>(vs.size()); ++j) {
    for (int i = 0; i + 1 < row; ++i) {
      const int corners[4] = {j * row + i, j * row + i + 1, (j + 1) * row + i + 1, (j + 1) * row + i};
      float left = vertices[corners[0]].position.x, right = left, top = vertices[corners[0]].position.y, bottom = top;
      for (int c : corners) {
        left = std::min(left, vertices[c].position.x);
        right = std::max(right, vertices[c].position.x);
        top = std::min(top, vertices[c].position.y);
        bottom = std::max(bottom, vertices[c].position.y);
      }
      if (right < clip.x || left > clip.right() || bottom < clip.y || top > clip.bottom()) continue;
      indices.insert(indices.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
    }
  }
  if (!indices.empty()) {
    drawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                 static_cast<int>(indices.size()));
  }
}

namespace {

// One axis of a copy: texels [src, src + srcLength) onto pixels [dst, dst + dstLength).
struct Span {
  int src = 0, srcLength = 0, dst = 0, dstLength = 0;
};

struct Spans {
  Span span[2];
  int count = 0;
};

// The edge before the first pixel whose centre lies at or past `v`, as a GPU covers pixels. Within
// rounding of halfway, `v` counts as halfway: pieces that meet there get one edge whatever the
// arithmetic that placed each.
int nearestEdge(double v) {
  return static_cast<int>(std::clamp(std::ceil(v - 0.5 - 1e-6), -16777216.0, 16777216.0));
}

// How an axis of an unrotated quad from pixel `from` to `to` over `texels` lands on whole pixels:
// each edge on the nearest pixel edge, so quads that meet still meet (SDL would truncate position
// and size apart; a GPU's own rule for pixels halfway differs between targets). With
// `nearSizeUnscaled`, a quad within half a pixel of its texture's length (a picture's texture has
// the shown size rounded) takes the texture unscaled, a texel shorter at the far end or with its
// far texel drawn twice: the software renderer blits that several times faster than a stretch,
// and nothing lands more than a pixel from its place.
Spans wholePixelSpans(double from, double to, int texels, bool flipped, bool nearSizeUnscaled) {
  Spans out;
  const int first = nearestEdge(from), length = nearestEdge(to) - first;
  if (length <= 0) return out;
  out.count = 1;
  if (length == texels || !nearSizeUnscaled || std::abs(to - from - texels) > 0.5) {
    out.span[0] = {0, texels, first, length};
  } else if (length < texels) {
    out.span[0] = {flipped ? 1 : 0, length, first, length};
  } else {
    out.span[0] = {0, texels, first, texels};
    out.span[1] = {flipped ? 0 : texels - 1, 1, first + texels, 1};
    out.count = 2;
  }
  return out;
}

}  // namespace

void RenderContext::drawAsCopy(SDL_Texture* texture, const Matrix& m, int texW, int texH, Uint8 alpha) {
  const double w = texW * std::abs(m.a), h = texH * std::abs(m.d);
  const double x = m.a < 0 ? m.tx - w : m.tx, y = m.d < 0 ? m.ty - h : m.ty;
  const auto flip = static_cast<SDL_RendererFlip>((m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0));
  // A stretch costs the GPU nothing more.
  const bool nearSizeUnscaled = !stretchIsCheap_ && shortcuts_.unscaledNearSize;
  const Spans across = wholePixelSpans(x, x + w, texW, m.a < 0, nearSizeUnscaled);
  const Spans down = wholePixelSpans(y, y + h, texH, m.d < 0, nearSizeUnscaled);
  SDL_SetTextureAlphaMod(texture, alpha);
  for (int i = 0; i < across.count; ++i) {
    for (int j = 0; j < down.count; ++j) {
      const Span& u = across.span[i];
      const Span& v = down.span[j];
      const SDL_Rect source{u.src, v.src, u.srcLength, v.srcLength};
      copy(texture, &source, {float(u.dst), float(v.dst), float(u.dstLength), float(v.dstLength)}, flip);
    }
  }
  SDL_SetTextureAlphaMod(texture, 255);
}

void RenderContext::copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, SDL_RendererFlip flip) {
  const int failed = flip != SDL_FLIP_NONE ? SDL_RenderCopyExF(renderer_, texture, source, &dest, 0, nullptr, flip)
                                           : SDL_RenderCopyF(renderer_, texture, source, &dest);
  if (failed != 0) debugOutput(std::string("draw: ") + SDL_GetError());
}

void RenderContext::drawCached(CachedSurface& cache, const Producer& produce, const Matrix& toScreen, double alpha,
                               bool smoothing) {
  if (gathering_) return;
  CacheSlot& slot = *cache.slot_;
  if (touching_) {
    *slot.lastUsed = tick_;
    return;
  }
  const RasterScale scale{toScreen.scaleXAbs(), toScreen.scaleYAbs()};
  // Nothing to see, or a scale no drawing needs (a runaway tween): leaves are not asked for
  // images of absurd sizes.
  if (scale.x <= 1e-6 || scale.y <= 1e-6 || scale.x > kMaxLeafScale || scale.y > kMaxLeafScale || alpha <= 0) return;
  const bool scaleChanged = !near(scale.x, slot.producedFor.x, 1e-4 * scale.x) ||
                            !near(scale.y, slot.producedFor.y, 1e-4 * scale.y);
  const bool otherRenderer = slot.texture && slot.rendererAlive.lock() != alive_;
  if (otherRenderer) slot.texture = nullptr;  // belongs to a renderer that is gone or another one
  if (slot.dirty || scaleChanged || !slot.texture) {
    RasterImage image = produce(scale);
    ++slot.productions;
    slot.release();
    slot.dirty = false;
    slot.producedFor = scale;
    if (!image.surface || image.surface->w <= 0 || image.surface->h <= 0) {
      slot.width = slot.height = 0;
    } else {
      SurfacePtr argb = image.surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? std::move(image.surface)
                                                                                   : toArgb(image.surface.get());
      if (argb) slot.texture = uploadTexture(renderer_, argb.get());
      slot.rendererAlive = alive_;
      slot.width = argb ? argb->w : 0;
      slot.height = argb ? argb->h : 0;
      slot.origin = image.origin;
      slot.imageScaleX = image.scaleX > 0 ? image.scaleX : scale.x;
      slot.imageScaleY = image.scaleY > 0 ? image.scaleY : scale.y;
      if (std::none_of(slots_.begin(), slots_.end(),
                       [&](const std::weak_ptr<CacheSlot>& w) { return w.lock() == cache.slot_; })) {
        slots_.push_back(cache.slot_);
      }
    }
  }
  markUsed(slot.lastUsed);
  if (!slot.texture) return;
  setSmoothing(slot.texture, smoothing);
  const Matrix texToLocal = translation(slot.origin.x, slot.origin.y) * scaling(1 / slot.imageScaleX, 1 / slot.imageScaleY);
  drawQuad(slot.texture, toScreen * texToLocal, slot.width, slot.height, alpha);
}

const RenderContext::PictureTexture* RenderContext::pictureTexture(const Picture& picture, double wantW, double wantH,
                                                                  bool exact) {
  const int sourceW = picture.pixelWidth(), sourceH = picture.pixelHeight();
  if (sourceW <= 0 || sourceH <= 0) return nullptr;
  int w = std::max(1, static_cast<int>(std::lround(std::min(wantW, 1e7))));
  int h = std::max(1, static_cast<int>(std::lround(std::min(wantH, 1e7))));
  // Shown near the source's size or larger, the GPU filters the source itself. The software
  // renderer gets a texture of the exact size down to the source's: stretching would cost it on
  // every frame what one reduction costs once.
  const double sourceServesFrom = stretchIsCheap_ ? kSourceServesFrom : 1.0;
  if (w >= sourceServesFrom * sourceW || h >= sourceServesFrom * sourceH) {
    w = sourceW;
    h = sourceH;
    exact = true;
  }
  if (maxTextureSide_ > 0 && std::max(w, h) > maxTextureSide_) {
    // Larger than the renderer takes: a smaller texture, stretched.
    const double fit = static_cast<double>(maxTextureSide_) / std::max(w, h);
    w = std::max(1, static_cast<int>(w * fit));
    h = std::max(1, static_cast<int>(h * fit));
    exact = true;
  }
  // Approximate sizes (the object is being scaled) reuse any texture that covers them and that
  // would no longer cover them once halved, and otherwise make one such texture by halving the
  // source, so a scaling or squashing animation makes only a few textures.
  const auto range = pictures_.equal_range(picture.id());
  PictureTexture* best = nullptr;
  for (auto it = range.first; it != range.second; ++it) {
    PictureTexture& t = *it->second;
    const bool fits = exact ? (t.width == w && t.height == h) : coversUntilHalved(t.width, t.height, w, h);
    if (fits && (!best || t.width < best->width)) best = &t;
  }
  if (!best) {
    if (!exact) {
      int lw = sourceW, lh = sourceH;
      while (coversHalved(lw, lh, w, h)) {
        lw /= 2;
        lh /= 2;
      }
      w = std::max(1, lw);
      h = std::max(1, lh);
    }
    if (gathering_) {
      startDecoding(picture, w, h);
      return nullptr;
    }
    if (decoding_.contains(picture.id())) {
      // Drawn once it has arrived: what is composed without it must not be kept.
      for (Composite* c : composing_) c->valid = false;
      return nullptr;
    }
    const SDL_Surface* source = picture.pixels();
    if (!source) return nullptr;
    SurfacePtr scaled;
    if (w != sourceW || h != sourceH) scaled = downscaleArea(source, w, h);
    best = addPictureTexture(picture, scaled ? *scaled : *source);
    picture.releasePixels();
    if (!best) return nullptr;
  }
  if (gathering_) {
    if (!gatheringFor_.expired()) best->keptFor = gatheringFor_;
    return nullptr;
  }
  markUsed(best->lastUsed);
  return best;
}

RenderContext::PictureTexture* RenderContext::addPictureTexture(const Picture& picture, const SDL_Surface& pixels) {
  auto entry = std::make_unique<PictureTexture>();
  const bool whole = picture.opaque() || !shortcuts_.cropPictures;
  entry->held = whole ? SDL_Rect{0, 0, pixels.w, pixels.h} : opaqueBox(pixels, 1);
  if (entry->held.w == 0) entry->held = {0, 0, 1, 1};  // all transparent: one such pixel
  // A view of the held part, sharing the pixels.
  SurfacePtr held(SDL_CreateRGBSurfaceWithFormatFrom(
      static_cast<Uint8*>(pixels.pixels) + std::ptrdiff_t(entry->held.y) * pixels.pitch + 4 * entry->held.x,
      entry->held.w, entry->held.h, 32, pixels.pitch, SDL_PIXELFORMAT_ARGB8888));
  entry->texture = held ? uploadTexture(renderer_, held.get()) : nullptr;
  if (!entry->texture) return nullptr;
  entry->rendererAlive = alive_;
  entry->width = pixels.w;
  entry->height = pixels.h;
  *entry->lastUsed = tick_;
  return pictures_.emplace(picture.id(), std::move(entry))->second.get();
}

void RenderContext::decodeAhead(DisplayObject& subtree, std::function<void()> ready) {
  const Matrix parentToScreen = subtree.parent() ? subtree.parent()->concatenatedMatrix() : Matrix{};
  decodeAhead(subtree, parentToScreen, std::move(ready), {});
}

void RenderContext::decodeAhead(DisplayObject& subtree, const Matrix& parentToScreen, std::function<void()> ready,
                                std::weak_ptr<const void> keepFor) {
  gathering_ = true;
  gatheringFor_ = std::move(keepFor);
  drawObject(subtree, parentToScreen, 1.0);
  gathering_ = false;
  gatheringFor_.reset();
  if (decoding_.empty()) {
    if (ready) ready();
    return;
  }
  if (ready) whenDecoded_.push_back(std::move(ready));
}

void RenderContext::startDecoding(const Picture& picture, int width, int height) {
  if (!picture.decodesWhenDrawn() || !decoding_.insert(picture.id()).second) return;
  if (!decoder_) decoder_ = std::make_unique<PictureDecoder>(Loop::current());
  auto shared = picture.shared_from_this();
  decoder_->decode(shared, width, height, picture.needsPressCells(),
                   [this, shared, keepFor = gatheringFor_](PictureDecoder::Decoded decoded) {
    decoding_.erase(shared->id());
    ++decodedAhead_;
    if (decoded.pressCells) shared->takePressCells(std::move(*decoded.pressCells));
    PictureTexture* made = decoded.pixels ? addPictureTexture(*shared, *decoded.pixels) : nullptr;
    if (made) made->keptFor = keepFor;
    if (!decoding_.empty()) return;
    // The decoder's full-size copies are gone now.
    FreedMemory::giveBack();
    auto waiting = std::move(whenDecoded_);
    whenDecoded_.clear();
    for (auto& fn : waiting) fn();
  });
}

void RenderContext::drawPicture(const Picture& picture, const Rect& dest, const Matrix& toScreen, double alpha,
                                bool smoothing, bool mirrored, bool steady) {
  if (dest.isEmpty() || alpha <= 0) return;
  if (touching_) {
    const auto range = pictures_.equal_range(picture.id());
    for (auto it = range.first; it != range.second; ++it) *it->second->lastUsed = tick_;
    return;
  }
  const double wantW = dest.width * toScreen.scaleXAbs(), wantH = dest.height * toScreen.scaleYAbs();
  if (wantW < 0.5 && wantH < 0.5) return;
  const PictureTexture* t = pictureTexture(picture, wantW, wantH, steady);
  if (!t) return;
  setSmoothing(t->texture, smoothing);
  const double texW = t->width, texH = t->height;
  const Matrix texToLocal = mirrored ? translation(dest.right(), dest.y) * scaling(-dest.width / texW, dest.height / texH)
                                     : translation(dest.x, dest.y) * scaling(dest.width / texW, dest.height / texH);
  drawQuad(t->texture, toScreen * texToLocal * translation(t->held.x, t->held.y), t->held.w, t->held.h, alpha,
           picture.opaque());
}


// ---- The tree ----

namespace {

const DisplayObject& rootOf(const DisplayObject& o) {
  const DisplayObject* top = &o;
  while (top->parent()) top = top->parent();
  return *top;
}

bool finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.tx) &&
         std::isfinite(m.ty);
}

// Whole pixels covering `r`, kept within a range that cannot overflow.
SDL_Rect pixelRect(const Rect& r) {
  const auto edge = [](double v) { return static_cast<int>(std::clamp(v, -16777216.0, 16777216.0)); };
  const int left = edge(std::floor(r.x)), top = edge(std::floor(r.y));
  const int right = edge(std::ceil(r.right())), bottom = edge(std::ceil(r.bottom()));
  return {left, top, right - left, bottom - top};
}

// Written out rather than SDL's, a call into the library, as it runs for every object drawn.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return {0, 0, 0, 0};
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

Uint32 maskedPixel(Uint32 premultipliedContent, Uint32 maskPixel) {
  const Uint32 coverage = maskPixel >> 24;
  const Uint32 a = (premultipliedContent >> 24) * coverage / 255;
  if (a == 0) return 0;
  // Back to straight alpha: the software renderer blends straight-alpha textures only.
  const auto channel = [&](int shift) {
    const Uint32 premultiplied = ((premultipliedContent >> shift) & 255) * coverage / 255;
    return std::min<Uint32>(255, (premultiplied * 255 + a / 2) / a) << shift;
  };
  return a << 24 | channel(16) | channel(8) | channel(0);
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The whole-pixel move that takes `was` to `now`, when that is all that differs.
std::optional<SDL_Point> wholePixelShift(const Matrix& was, const Matrix& now) {
  if (was.a != now.a || was.b != now.b || was.c != now.c || was.d != now.d) return std::nullopt;
  const double dx = now.tx - was.tx, dy = now.ty - was.ty;
  const double x = std::round(dx), y = std::round(dy);
  if (!near(dx, x, 1e-6) || !near(dy, y, 1e-6)) return std::nullopt;
  return SDL_Point{static_cast<int>(x), static_cast<int>(y)};
}

// Room to grow, so a masked subtree that moves or grows a little does not remake its textures.
int grown(int size) { return (size + 63) / 64 * 64; }

// A filled rectangle as a mask draws it, in the mask's own coordinates, with its corners' radii
// across and down.
struct RectMaskShape {
  Rect box;
  double radiusX = 0, radiusY = 0;
};

// The rectangle of a mask that draws one opaque filled rectangle, rounded or not, and nothing
// else: a bare shape, or containers whose only drawn part is such a shape, each placed without
// rotation or shear.
std::optional<RectMaskShape> filledRectOf(const DisplayObject& mask) {
  if (mask.mask() || mask.alpha() < 1) return std::nullopt;
  if (const auto* shape = dynamic_cast<const Shape*>(&mask)) {
    const std::optional<Shape::FilledRect> r = shape->filledRect();
    if (!r) return std::nullopt;
    return RectMaskShape{r->box, r->radius, r->radius};
  }
  const Container* c = mask.asContainer();
  if (!c || !mask.contentBounds().isEmpty()) return std::nullopt;
  const DisplayObject* only = nullptr;
  for (const auto& child : c->children()) {
    if (!child->visible() || child->alpha() <= 0 || child->localBounds().isEmpty()) continue;
    if (only) return std::nullopt;
    only = child.get();
  }
  if (!only || !axisAligned(only->localMatrix())) return std::nullopt;
  const std::optional<RectMaskShape> inner = filledRectOf(*only);
  if (!inner) return std::nullopt;
  const Matrix& m = only->localMatrix();
  return RectMaskShape{m.applyToRect(inner->box), inner->radiusX * std::abs(m.a), inner->radiusY * std::abs(m.d)};
}

// The parts of a rounded rectangle's pixels: three bands across, which its edges bound, and the
// four corners of `cornerW` x `cornerH` pixels, which hold its curves. They do not overlap.
struct RoundedParts {
  SDL_Rect bands[3];
  SDL_Rect corners[4];
};

RoundedParts roundedParts(const SDL_Rect& r, int cornerW, int cornerH) {
  const int inner = r.w - 2 * cornerW, right = r.x + r.w - cornerW, bottom = r.y + r.h - cornerH;
  return {{{r.x + cornerW, r.y, inner, cornerH},
           {r.x, r.y + cornerH, r.w, r.h - 2 * cornerH},
           {r.x + cornerW, bottom, inner, cornerH}},
          {{r.x, r.y, cornerW, cornerH},
           {right, r.y, cornerW, cornerH},
           {r.x, bottom, cornerW, cornerH},
           {right, bottom, cornerW, cornerH}}};
}

// `from` less `cut`, as up to four rectangles added to `out`.
void subtract(const SDL_Rect& from, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
  const SDL_Rect both = intersection(from, cut);
  if (both.w <= 0 || both.h <= 0) {
    out.push_back(from);
    return;
  }
  const int right = from.x + from.w, bottom = from.y + from.h;
  const int bothRight = both.x + both.w, bothBottom = both.y + both.h;
  if (both.y > from.y) out.push_back({from.x, from.y, from.w, both.y - from.y});
  if (bothBottom < bottom) out.push_back({from.x, bothBottom, from.w, bottom - bothBottom});
  if (both.x > from.x) out.push_back({from.x, both.y, both.x - from.x, both.h});
  if (bothRight < right) out.push_back({bothRight, both.y, right - bothRight, both.h});
}

// What of `area` the rectangles leave uncovered, as a few rectangles in `left`; false when that
// would take too many to tell.
bool uncoveredParts(const SDL_Rect& area, const std::vector<SDL_Rect>& rects, std::vector<SDL_Rect>& left) {
  left.assign(1, area);
  std::vector<SDL_Rect> next;
  for (const SDL_Rect& r : rects) {
    next.clear();
    for (const SDL_Rect& piece : left) subtract(piece, r, next);
    left.swap(next);
    if (left.empty()) return true;
    if (left.size() > 32) return false;
  }
  return true;
}

double areaOf(const std::vector<SDL_Rect>& rects) {
  double sum = 0;
  for (const SDL_Rect& r : rects) sum += double(r.w) * r.h;
  return sum;
}

}  // namespace

void RenderContext::startTree(const SDL_Rect* within) {
  int w = 0, h = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  clip_ = reach_ = {0, 0, w, h};
  if (within) clip_ = intersection(clip_, *within);
  SDL_RenderSetClipRect(renderer_, within ? &clip_ : nullptr);
}

void RenderContext::drawTree(DisplayObject& root, bool record) {
  startTree(nullptr);
  noting_ = record;
  ++notingWalk_;
  drawObject(root, Matrix{}, 1.0);
  noting_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void RenderContext::drawTreeWithin(DisplayObject& root, const SDL_Rect& area, const std::function<void()>& clear) {
  startTree(&area);
  culling_ = true;
  if (clip_.w > 0 && clip_.h > 0) {
    ++hidingWalk_;
    shownParts_.clear();
    std::vector<SDL_Rect> above, left;
    markHidden(root, Matrix{}, above);
    if (clear && !(uncoveredParts(clip_, above, left) && left.empty())) {
      clear();
      setClip(clip_);
    }
    drawObject(root, Matrix{}, 1.0);
    shownParts_.clear();
  }
  culling_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void RenderContext::Changes::add(const Rect& area) {
  if (!area.isEmpty()) region.add(pixelRect(area));  // noted within the screen
}

std::optional<DamageRegion> RenderContext::changedArea(DisplayObject& root, std::uint64_t epoch,
                                                      const PartialFrameLimit& limit) {
  if (root.changedItselfSince(epoch)) return std::nullopt;
  // Where the changed objects were drawn is redrawn in any case. When that alone is too much,
  // the frame is drawn whole and where they are now needs no measuring.
  Changes changed{limit, false, {}};
  collectChanges(root, Matrix{}, 1.0, epoch, changed);
  if (changed.tooMany()) return std::nullopt;
  startTree(nullptr);
  changed = {limit, true, {}};
  noting_ = measuring_ = true;
  ++notingWalk_;
  collectChanges(root, Matrix{}, 1.0, epoch, changed);
  noting_ = measuring_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (changed.tooMany()) return std::nullopt;
  return std::move(changed.region);
}

void RenderContext::collectChanges(DisplayObject& o, const Matrix& parentToTarget, double parentAlpha,
                                   std::uint64_t epoch, Changes& changed) {
  if (changed.tooMany() || !o.changedSince(epoch)) return;
  DisplayObject::DrawnArea& drawn = o.drawnArea();
  // A mask that clips lets what changed under it be redrawn alone, within its rectangle; what a
  // mask composes in layers is redrawn whole whenever anything under it changed.
  std::optional<RectClip> maskClip;
  if (o.mask() && o.mask()->visible()) maskClip = rectClipOf(o, parentToTarget * o.localMatrix());
  if (o.changedItselfSince(epoch) || (o.mask() && !maskClip)) {
    changed.add(drawn.all);
    if (!changed.measuring) return;
    drawObject(o, parentToTarget, parentAlpha);
    changed.add(drawn.all);
    return;
  }
  changed.add(drawn.vacated);
  if (changed.measuring) drawn.vacated = {};
  // Not drawn now, and as it did not change itself, not drawn before either.
  if (!o.visible() || o.isUsedAsMask()) return;
  const double alpha = parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
  const Matrix toTarget = parentToTarget * o.localMatrix();
  if (alpha <= 0 || !finite(toTarget)) return;
  Rect all = drawn.own;
  const SDL_Rect outerClip = clip_;
  const std::optional<SDL_Rect> outerOpaqueWithin = opaqueWithin_;
  if (maskClip) {
    clip_ = intersection(clip_, maskClip->pixels);  // where children are noted
    // A rounded mask's corners blend what lies under it: nothing there hides.
    const SDL_Rect middle = roundedParts(maskClip->pixels, maskClip->cornerW, maskClip->cornerH).bands[1];
    opaqueWithin_ = opaqueWithin_ ? intersection(*opaqueWithin_, middle) : middle;
  }
  if (Container* c = o.asContainer()) {
    for (const auto& child : c->children()) {
      collectChanges(*child, toTarget, alpha, epoch, changed);
      all = all.united(child->drawnArea().all);
    }
  }
  clip_ = outerClip;
  opaqueWithin_ = outerOpaqueWithin;
  if (changed.measuring) drawn.all = all;
}

void RenderContext::markHidden(DisplayObject& o, const Matrix& parentToTarget, std::vector<SDL_Rect>& above) {
  if (!o.visible() || o.isUsedAsMask() || o.alpha() <= 0) return;
  DisplayObject::DrawnArea& drawn = o.drawnArea();
  const SDL_Rect seen = intersection(pixelRect(drawn.all), clip_);
  if (seen.w <= 0 || seen.h <= 0) return;
  std::vector<SDL_Rect> left;
  const bool told = uncoveredParts(seen, above, left);
  if (told && left.empty()) {
    drawn.hiddenWalk = hidingWalk_;
    return;
  }
  const Container* c = o.asContainer();
  // Something drawn alone and mostly hidden is drawn only where it shows.
  const bool alone = !o.mask() && (!c || c->children().empty());
  if (told && alone && left.size() <= kMostShownParts && areaOf(left) < kShownPartsShare * seen.w * seen.h) {
    shownParts_[&o] = std::move(left);
  }
  const Matrix toTarget = parentToTarget * o.localMatrix();
  // What a mask composes in layers is drawn as one: nothing in it hides anything.
  if (o.mask() && !rectClipOf(o, toTarget)) return;
  if (c) {
    for (auto child = c->children().rbegin(); child != c->children().rend(); ++child) markHidden(**child, toTarget, above);
  }
  const SDL_Rect opaque = intersection(pixelRect(drawn.opaque), clip_);  // its own drawing lies under its children
  if (opaque.w > 0 && opaque.h > 0 && above.size() < kMostHidingRects) above.push_back(opaque);
}

void RenderContext::noteOpaque(const Rect& quad) {
  if (!notingOpaque_) return;
  // The pixels wholly inside the quad, less one on each side that filtering may blend.
  const double left = std::ceil(quad.x) + 1, top = std::ceil(quad.y) + 1;
  const double right = std::floor(quad.right()) - 1, bottom = std::floor(quad.bottom()) - 1;
  if (right <= left || bottom <= top) return;
  SDL_Rect inside = intersection(pixelRect({left, top, right - left, bottom - top}), clip_);
  if (opaqueWithin_) inside = intersection(inside, *opaqueWithin_);
  if (double(inside.w) * inside.h > notedOpaque_.width * notedOpaque_.height) {
    notedOpaque_ = {double(inside.x), double(inside.y), double(inside.w), double(inside.h)};
  }
}

void RenderContext::noteDrawn(const SDL_Rect& pixels) {
  const SDL_Rect seen = intersection(pixels, clip_);
  if (seen.w <= 0 || seen.h <= 0) return;
  noted_ = noted_.united({double(seen.x), double(seen.y), double(seen.w), double(seen.h)});
}

void RenderContext::drawObject(DisplayObject& o, const Matrix& parentToTarget, double parentAlpha) {
  const bool shown = o.visible() && !o.isUsedAsMask();
  const double alpha = gathering_ ? 1.0 : parentAlpha * std::clamp(o.alpha(), 0.0, 1.0);
  if (notesHere()) {
    drawNoting(o, parentToTarget, shown ? alpha : 0);
    return;
  }
  if (!shown || alpha <= 0) return;
  if (culling_ && composing_.empty()) {
    const DisplayObject::DrawnArea& drawn = o.drawnArea();
    if (drawn.hiddenWalk == hidingWalk_ || intersection(pixelRect(drawn.all), clip_).w <= 0) return;
    if (const auto parts = shownParts_.find(&o); parts != shownParts_.end()) {
      drawInParts(o, parentToTarget * o.localMatrix(), alpha, parts->second);
      return;
    }
  }
  drawPlaced(o, parentToTarget * o.localMatrix(), alpha);
}

void RenderContext::drawInParts(DisplayObject& o, const Matrix& toTarget, double alpha, const std::vector<SDL_Rect>& parts) {
  const SDL_Rect savedClip = clip_;
  for (const SDL_Rect& part : parts) {
    const SDL_Rect clip = intersection(part, savedClip);
    if (clip.w <= 0 || clip.h <= 0) continue;
    setClip(clip);
    drawPlaced(o, toTarget, alpha);
  }
  setClip(savedClip);
}

void RenderContext::drawNoting(DisplayObject& o, const Matrix& parentToTarget, double alpha) {
  DisplayObject::DrawnArea& drawn = o.drawnArea();
  // Drawn again in the same walk (once per band of a clipping mask), it covers all its parts.
  const bool again = drawn.walk == notingWalk_;
  drawn.walk = notingWalk_;
  const Rect ownBefore = again ? drawn.own : Rect{}, allBefore = again ? drawn.all : Rect{};
  const Rect outer = noted_, outerOpaque = notedOpaque_;
  noted_ = notedOpaque_ = {};
  drawn.own = {};
  if (!again) drawn.vacated = drawn.opaque = {};
  if (alpha > 0) drawPlaced(o, parentToTarget * o.localMatrix(), alpha);
  notedOpaque_ = outerOpaque;
  drawn.all = allBefore.united(noted_);
  drawn.own = ownBefore.united(o.mask() ? noted_ : drawn.own);
  noted_ = outer.united(noted_);
}

void RenderContext::drawPlaced(DisplayObject& o, const Matrix& toTarget, double alpha) {
  if (!finite(toTarget)) return;  // a NaN or infinite position or scale draws nothing
  if (o.mask() && !gathering_ && !touching_) {
    if (!drawWithRectClip(o, toTarget, alpha)) drawMasked(o, toTarget, alpha);
    return;
  }
  drawUnmasked(o, toTarget, alpha);
  if (touching_ && o.mask()) {
    drawUnmasked(*o.mask(), toTarget, alpha);
    if (auto kept = composites_.find(&o); kept != composites_.end()) *kept->second->lastUsed = tick_;
  }
}

void RenderContext::drawUnmasked(DisplayObject& o, const Matrix& toTarget, double alpha) {
  o.drawContent(*this, toTarget, alpha);
  if (notesHere()) {
    DisplayObject::DrawnArea& drawn = o.drawnArea();
    drawn.own = noted_;
    // Of the parts it is drawn in (the bands of a clipping mask), the largest.
    if (notedOpaque_.width * notedOpaque_.height > drawn.opaque.width * drawn.opaque.height) drawn.opaque = notedOpaque_;
    notedOpaque_ = {};
  }
  if (Container* c = o.asContainer()) {
    for (const auto& child : c->children()) drawObject(*child, toTarget, alpha);
  }
}

Matrix RenderContext::maskToTarget(const DisplayObject& o, const Matrix& toTarget) const {
  const DisplayObject& mask = *o.mask();
  if (&rootOf(mask) == &rootOf(o)) return toTarget * (o.concatenatedMatrix().inverted() * mask.concatenatedMatrix());
  // A mask outside the tree sits as if it were the masked object's sibling.
  return toTarget * o.localMatrix().inverted() * mask.localMatrix();
}

std::optional<RenderContext::RectClip> RenderContext::rectClipOf(const DisplayObject& o, const Matrix& toTarget) const {
  const DisplayObject& mask = *o.mask();
  const std::optional<RectMaskShape> shape = filledRectOf(mask);
  if (!shape) return std::nullopt;
  const Matrix m = maskToTarget(o, toTarget);
  if (!axisAligned(m)) return std::nullopt;
  // The curve and its smoothing stay inside a corner this large.
  const auto corner = [](double radius, double scale) { return radius > 0 ? std::ceil(radius * scale) + 1 : 0.0; };
  const double cornerW = corner(shape->radiusX, std::abs(m.a)), cornerH = corner(shape->radiusY, std::abs(m.d));
  const Rect r = m.applyToRect(shape->box);
  const SDL_Rect pixels = pixelRect({std::round(r.x), std::round(r.y), std::round(r.right()) - std::round(r.x),
                                     std::round(r.bottom()) - std::round(r.y)});
  if (2 * cornerW > pixels.w || 2 * cornerH > pixels.h) return std::nullopt;  // mostly curves
  return RectClip{pixels, int(cornerW), int(cornerH)};
}

bool RenderContext::drawWithRectClip(DisplayObject& o, const Matrix& toTarget, double alpha) {
  const std::optional<RectClip> rect = rectClipOf(o, toTarget);
  if (!rect) return false;
  if (!o.mask()->visible()) return true;
  if (intersection(rect->pixels, clip_).w <= 0) return true;
  if (rect->cornerW == 0 && rect->cornerH == 0) {
    drawClipped(o, toTarget, alpha, rect->pixels, rect->pixels);
    return true;
  }
  const RoundedParts parts = roundedParts(rect->pixels, rect->cornerW, rect->cornerH);
  for (const SDL_Rect& band : parts.bands) drawClipped(o, toTarget, alpha, band, rect->pixels);
  for (const SDL_Rect& part : parts.corners) drawMaskedWithin(o, toTarget, alpha, part);
  return true;
}

void RenderContext::drawClipped(DisplayObject& o, const Matrix& toTarget, double alpha, const SDL_Rect& part,
                                const SDL_Rect& whole) {
  const SDL_Rect clip = intersection(part, clip_);
  if (clip.w <= 0 || clip.h <= 0) return;
  const SDL_Rect savedClip = clip_, savedReach = reach_;
  reach_ = intersection(whole, reach_);
  setClip(clip);
  drawUnmasked(o, toTarget, alpha);
  reach_ = savedReach;
  setClip(savedClip);
}

void RenderContext::noteObjectsWithin(DisplayObject& o, const Matrix& toTarget, double alpha, const SDL_Rect& area) {
  // What a layer holds is not noted as it is drawn there: the objects are noted as if drawn here.
  const bool measuring = measuring_;
  const SDL_Rect savedClip = clip_;
  measuring_ = true;
  notingOpaque_ = false;  // the layer blends what it holds with the mask's edge
  setClip(area);
  drawUnmasked(o, toTarget, alpha);
  setClip(savedClip);
  notingOpaque_ = true;
  measuring_ = measuring;
}

void RenderContext::drawMaskedWithin(DisplayObject& o, const Matrix& toTarget, double alpha, const SDL_Rect& part) {
  const SDL_Rect area = intersection(intersection(part, clip_), reach_);
  if (area.w <= 0 || area.h <= 0) return;
  if (notesHere()) {
    noteObjectsWithin(o, toTarget, alpha, area);
    if (measuring_) return;
  }
  // Composed afresh each time: a corner is small, and the next frame's is another.
  Composite& c = compositeFor(o);
  if (!compose(c, o, toTarget, maskToTarget(o, toTarget), alpha, area)) return;
  c.valid = false;
  markUsed(c.lastUsed);
  const SDL_Rect from{0, 0, area.w, area.h};
  SDL_RenderCopy(renderer_, c.texture, &from, &area);
}

void RenderContext::setClip(const SDL_Rect& clip) {
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_, &clip_);
}

SDL_Texture* RenderContext::makeLayerTexture(SDL_TextureAccess access, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, w, h);
  if (!t) {
    debugOutput(std::string("mask layer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

RenderContext::Layer* RenderContext::scratchLayer(std::size_t depth, int w, int h) {
  while (layerPool_.size() <= depth) layerPool_.push_back(std::make_unique<Layer>());
  Layer& layer = *layerPool_[depth];
  *layer.lastUsed = tick_;
  if (layer.mask && layer.width >= w && layer.height >= h) return &layer;
  layer.release();
  layer.width = std::max(layer.width, grown(w));
  layer.height = std::max(layer.height, grown(h));
  layer.rendererAlive = alive_;
  layer.mask = makeLayerTexture(SDL_TEXTUREACCESS_TARGET, layer.width, layer.height);
  if (!customBlend_) layer.content = makeLayerTexture(SDL_TEXTUREACCESS_TARGET, layer.width, layer.height);
  if (!layer.mask || (!customBlend_ && !layer.content)) {
    layer.release();
    return nullptr;
  }
  return &layer;
}

bool RenderContext::fitComposite(Composite& c, int w, int h) {
  if (c.texture && c.width >= w && c.height >= h) return true;
  c.release();
  c.width = std::max(c.width, grown(w));
  c.height = std::max(c.height, grown(h));
  c.rendererAlive = alive_;
  c.texture = makeLayerTexture(customBlend_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING, c.width, c.height);
  if (!c.texture) return false;
  SDL_SetTextureBlendMode(c.texture, customBlend_ ? premultipliedOver_ : SDL_BLENDMODE_BLEND);
  return true;
}

void RenderContext::beginLayer(SDL_Texture* texture, int w, int h) {
  SDL_SetRenderTarget(renderer_, texture);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  setClip({0, 0, w, h});
  reach_ = clip_;
}

RenderContext::Composite& RenderContext::compositeFor(const DisplayObject& o) {
  std::unique_ptr<Composite>& entry = composites_[&o];
  // A new object, or one that took the address of an object gone since.
  if (!entry || entry->owner.lock().get() != &o) {
    entry = std::make_unique<Composite>();
    entry->owner = o.weak_from_this();
  }
  return *entry;
}

std::optional<SDL_Point> RenderContext::keptOrigin(const Composite& c, const DisplayObject& o, const Matrix& toTarget,
                                                   const Matrix& maskMatrix, double alpha,
                                                   const SDL_Rect& area) const {
  if (!c.valid || c.alpha != alpha || c.fonts != FontRegistry::shared().generation()) return std::nullopt;
  if (o.contentChangedSince(c.epoch) || o.mask()->contentChangedSince(c.epoch)) return std::nullopt;
  const std::optional<SDL_Point> shift = wholePixelShift(c.toTarget, toTarget);
  const std::optional<SDL_Point> maskShift = wholePixelShift(c.maskMatrix, maskMatrix);
  if (!shift || !maskShift || shift->x != maskShift->x || shift->y != maskShift->y) return std::nullopt;
  const SDL_Rect kept{c.area.x + shift->x, c.area.y + shift->y, c.area.w, c.area.h};
  if (!contains(kept, area)) return std::nullopt;
  return SDL_Point{kept.x, kept.y};
}

void RenderContext::drawMasked(DisplayObject& o, const Matrix& toTarget, double alpha) {
  DisplayObject& mask = *o.mask();
  if (!mask.visible()) return;
  const Matrix maskMatrix = maskToTarget(o, toTarget);
  const Rect drawn = toTarget.applyToRect(o.localBounds());
  const Rect clipping = maskMatrix.applyToRect(mask.localBounds());
  const SDL_Rect area = intersection(intersection(pixelRect(drawn), pixelRect(clipping)), reach_);
  if (area.w <= 0 || area.h <= 0) return;
  if (notesHere()) {
    noteDrawn(area);
    if (measuring_) return;
  }
  Composite& c = compositeFor(o);
  std::optional<SDL_Point> origin = keptOrigin(c, o, toTarget, maskMatrix, alpha, area);
  if (origin) {
    // What it holds is drawn again in effect: their textures stay.
    for (const auto& weak : c.uses) {
      if (UseTick used = weak.lock()) markUsed(used);
    }
  } else {
    if (!compose(c, o, toTarget, maskMatrix, alpha, area)) return;
    origin = SDL_Point{area.x, area.y};
  }
  markUsed(c.lastUsed);
  const SDL_Rect from{area.x - origin->x, area.y - origin->y, area.w, area.h};
  SDL_RenderCopy(renderer_, c.texture, &from, &area);
}

bool RenderContext::compose(Composite& c, DisplayObject& o, const Matrix& toTarget, const Matrix& maskMatrix,
                            double alpha, const SDL_Rect& area) {
  Layer* scratch = scratchLayer(composing_.size(), area.w, area.h);
  if (!scratch || !fitComposite(c, area.w, area.h)) return false;
  ++maskCompositions_;
  c.valid = true;
  c.epoch = DisplayObject::currentEpoch();
  c.fonts = FontRegistry::shared().generation();
  c.toTarget = toTarget;
  c.maskMatrix = maskMatrix;
  c.alpha = alpha;
  c.area = area;
  c.uses.clear();

  DisplayObject& mask = *o.mask();
  SDL_Texture* outerTarget = SDL_GetRenderTarget(renderer_);
  const SDL_Rect outerClip = clip_, outerReach = reach_;
  const Matrix shift = translation(-area.x, -area.y);
  composing_.push_back(&c);
  beginLayer(customBlend_ ? c.texture : scratch->content, area.w, area.h);
  drawUnmasked(o, shift * toTarget, alpha);
  beginLayer(scratch->mask, area.w, area.h);
  drawPlaced(mask, shift * maskMatrix, std::clamp(mask.alpha(), 0.0, 1.0));
  composing_.pop_back();

  const SDL_Rect local{0, 0, area.w, area.h};
  if (customBlend_) {
    combineOnGpu(*scratch, c, local);
  } else {
    combineOnCpu(*scratch, c, local);
  }
  SDL_SetRenderTarget(renderer_, outerTarget);
  reach_ = outerReach;
  setClip(outerClip);
  return true;
}

void RenderContext::combineOnGpu(Layer& scratch, Composite& c, const SDL_Rect& area) {
  // content *= mask coverage; the premultiplied result is then laid over the outer target.
  SDL_SetRenderTarget(renderer_, c.texture);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetTextureBlendMode(scratch.mask, multiplyAlpha_);
  SDL_RenderCopy(renderer_, scratch.mask, &area, &area);
}

void RenderContext::combineOnCpu(Layer& scratch, Composite& c, const SDL_Rect& area) {
  const std::size_t n = static_cast<std::size_t>(area.w) * area.h;
  scratch.contentPixels.resize(n);
  scratch.maskPixels.resize(n);
  SDL_SetRenderTarget(renderer_, scratch.mask);
  SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, scratch.maskPixels.data(), area.w * 4);
  SDL_SetRenderTarget(renderer_, scratch.content);
  SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, scratch.contentPixels.data(), area.w * 4);
  for (std::size_t i = 0; i < n; ++i) {
    scratch.contentPixels[i] = maskedPixel(scratch.contentPixels[i], scratch.maskPixels[i]);
  }
  SDL_UpdateTexture(c.texture, &area, scratch.contentPixels.data(), area.w * 4);
}

}  // namespace rt
