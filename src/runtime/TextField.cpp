/*
 * Lays out, rasterises and places the text of a field. Setters drop the layout and cached image
 * only when a value really changes; both are made again when next needed. Layout works in design
 * units, while drawing asks for an image at the current scale, which renderText draws and
 * placeImage aligns in the box. Both stages compare the font registry's generation with the one
 * they last used, so newly registered fonts take effect.
 */
#include "runtime/TextField.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "runtime/FontRegistry.h"

namespace rt {

namespace {

// Layout measures at four times the size, where hinting no longer rounds glyph widths
// noticeably, so a paragraph breaks the same way at every display scale.
constexpr double kMeasureScale = 4;

// Rounds to whole pixels: size 12 at 1.5 pixels per unit gives 18.
int pixelSizeFor(double size, double pixelsPerUnit) {
  return static_cast<int>(std::lround(size * pixelsPerUnit));
}

// The line drawn with a ring of `ring` pixels in its own colour, the glyphs laid over it: the
// image is `ring` pixels larger on every side.
SDL_Surface* renderRinged(TTF_Font* font, const char* line, SDL_Color fill, SDL_Color ringColour, int ring) {
  // The outline is a setting on the font itself, so it must return to 0 before the fill is drawn
  // and before the font is used elsewhere.
  TTF_SetFontOutline(font, ring);
  SDL_Surface* back = TTF_RenderUTF8_Blended(font, line, ringColour);
  TTF_SetFontOutline(font, 0);
  if (!back) return nullptr;
  SurfacePtr front(TTF_RenderUTF8_Blended(font, line, fill));
  if (front) {
    // The ringed image starts `ring` pixels further out, so this offset centres the glyphs on it.
    SDL_Rect at{ring, ring, front->w, front->h};
    SDL_SetSurfaceBlendMode(front.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(front.get(), nullptr, back, &at);
  }
  return back;
}

int ttfAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left:
      break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// Copies a vertical strip of the image at full height.
SurfacePtr columns(SDL_Surface* source, int firstColumn, int width) {
  SurfacePtr out = makeArgbSurface(width, source->h);
  if (!out) return nullptr;
  // Without blending, colour and alpha are copied as they are; blending onto the transparent
  // target would darken soft glyph edges.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect from{firstColumn, 0, width, source->h};
  SDL_BlitSurface(source, &from, out.get(), nullptr);
  return out;
}

}  // namespace

TextField::TextField() = default;
TextField::~TextField() = default;

void TextField::setText(std::string text) {
  // Setting the same value again keeps the cached image; the other setters do likewise.
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void TextField::setFont(std::string family) {
  if (family == font_) return;
  font_ = std::move(family);
  changed();
}

void TextField::setSize(double size) {
  if (size == size_) return;
  size_ = size;
  changed();
}

void TextField::setColor(Color color) {
  if (color == color_) return;
  color_ = color;
  changed();
}

void TextField::setOutline(double width, Color color) {
  if (width == outlineWidth_ && color == outlineColor_) return;
  outlineWidth_ = width;
  outlineColor_ = color;
  changed();
}

void TextField::setBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  changed();
}

void TextField::setAlign(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  changed();
}

double TextField::boxWidth() const {
  // A wrapping field needs a fixed width to break its lines against, so it keeps boxWidth_ and
  // only its height follows the text.
  const bool followsText = autoSize_ == AutoSize::Left && !(multiline_ && wordWrap_);
  return followsText ? textWidth() + 2 * kGutter : boxWidth_;
}

double TextField::boxHeight() const {
  return autoSize_ == AutoSize::Left ? textHeight() + 2 * kGutter : boxHeight_;
}

void TextField::setBoxSize(double width, double height) {
  if (width == boxWidth_ && height == boxHeight_) return;
  boxWidth_ = width;
  boxHeight_ = height;
  changed();
}

void TextField::setAutoSize(AutoSize mode) {
  if (mode == autoSize_) return;
  autoSize_ = mode;
  changed();
}

void TextField::setMultiline(bool on) {
  if (on == multiline_) return;
  multiline_ = on;
  changed();
}

void TextField::setWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  changed();
}

const TextLayout& TextField::layout() const {
  FontRegistry& fonts = FontRegistry::shared();
  if (!layoutStale_ && layoutFontGeneration_ == fonts.generation()) return layout_;
  const int measurePixels = std::max(1, pixelSizeFor(size_, kMeasureScale));
  TTF_Font* font = size_ > 0 ? fonts.font(font_, bold_, measurePixels) : nullptr;
  const double unitsPerPixel = size_ / measurePixels;
  const auto measure = [&](std::string_view line) {
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a view into the text does not promise.
    const std::string s(line);
    // Without a usable font every line measures 0, and the layout is still built.
    if (!font || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.0;
    return w * unitsPerPixel;
  };
  const TextLayout::Options options{multiline_, wordWrap_, boxWidth_ - 2 * kGutter};
  const double lineHeight = font ? TTF_FontLineSkip(font) * unitsPerPixel : 0;
  layout_ = TextLayout::build(text_, options, lineHeight, measure);
  layoutStale_ = false;
  layoutFontGeneration_ = fonts.generation();
  return layout_;
}

Rect TextField::contentBounds() const { return {0, 0, boxWidth(), boxHeight()}; }

// The whole box responds, including the empty space around the glyphs.
bool TextField::hitsContent(Point local) const { return contentBounds().contains(local); }

void TextField::drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) {
  // Must come before drawCached, which could otherwise reuse an image made with the old fonts.
  refreshIfFontsChanged();
  ctx.drawCached(cache_, [this](RasterScale scale) { return produceImage(scale); }, toScreen, alpha);
}

void TextField::changed() {
  forgetLayout();
  markChanged();
}

void TextField::forgetLayout() {
  layoutStale_ = true;
  cache_.invalidate();
}

// Fonts registered after the field was laid out (a package loaded later) take effect.
void TextField::refreshIfFontsChanged() {
  const std::uint64_t generation = FontRegistry::shared().generation();
  // The image keeps a generation of its own: layout() may already have caught up with the new
  // fonts while the cached picture still shows the old ones.
  if (generation == drawnFontGeneration_) return;
  drawnFontGeneration_ = generation;
  forgetLayout();  // the stage draws a frame of its own when fonts arrive
}

RasterImage TextField::produceImage(RasterScale scale) {
  // Glyphs are drawn at one uniform scale, the vertical one; the horizontal one serves only when
  // that is not positive.
  const double pixelsPerUnit = scale.y > 0 ? scale.y : scale.x;
  if (pixelsPerUnit <= 0) return {};
  const int pixelSize = pixelSizeFor(size_, pixelsPerUnit);
  return placeImage(renderText(pixelSize), pixelsPerUnit, ringPixels(pixelSize) / pixelsPerUnit);
}

int TextField::ringPixels(int pixelSize) const {
  if (outlineWidth_ <= 0 || multiline_ || size_ <= 0) return 0;
  // The ring scales with the glyphs: width 2 on size 12 drawn at 18 pixels gives 3. A thin ring is
  // kept at 1 pixel so that it does not vanish.
  return std::max(1, static_cast<int>(std::lround(outlineWidth_ * pixelSize / size_)));
}

SurfacePtr TextField::renderText(int pixelSize) const {
  const std::string lines = layout().joined();
  TTF_Font* font = lines.empty() ? nullptr : FontRegistry::shared().font(font_, bold_, pixelSize);
  if (!font) return nullptr;
  const SDL_Color colour{color_.r, color_.g, color_.b, 255};
  // Alignment is also a setting on the font, so it is set for each rendering.
  TTF_SetFontWrappedAlign(font, ttfAlign(align_));
  const int ring = ringPixels(pixelSize);
  SDL_Surface* surface = nullptr;
  if (multiline_) {
    // Wrap width 0 makes SDL_ttf break only at newlines, which keeps the line breaks that the
    // layout chose.
    surface = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), colour, 0);
  } else if (ring > 0) {
    const SDL_Color ringColour{outlineColor_.r, outlineColor_.g, outlineColor_.b, 255};
    surface = renderRinged(font, lines.c_str(), colour, ringColour, ring);
  } else {
    surface = TTF_RenderUTF8_Blended(font, lines.c_str(), colour);
  }
  if (!surface) return nullptr;
  SurfacePtr owned(surface);
  if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return owned;
  // toArgb makes a copy, and `owned` frees the original on return.
  return toArgb(surface);
}

// An outlined line's image reaches `outline` units past its glyphs on every side: the glyphs
// are aligned, the ring hangs out around them.
RasterImage TextField::placeImage(SurfacePtr surface, double pixelsPerUnit, double outline) {
  if (!surface) {
    // With no image the line end is still set, to where a line of no width would sit.
    lineEndX_ = alignedX(0);
    return {};
  }
  double contentWidth = surface->w / pixelsPerUnit;
  const double innerWidth = boxWidth() - 2 * kGutter;
  // The ring is left out of the width for aligning, then x moves back by it so that the glyphs,
  // not the ring, meet the edge.
  double x = alignedX(contentWidth - 2 * outline) - outline;
  if (cutsAtBox() && contentWidth > innerWidth) {
    // An inner width of 90 units at 1.5 pixels per unit keeps 135 columns. Of a 200-pixel image
    // they start at column 65 when the line's end is shown, else at 0.
    const int keep = std::clamp(static_cast<int>(std::floor(innerWidth * pixelsPerUnit)), 1, surface->w);
    surface = columns(surface.get(), showsLineEnd() ? surface->w - keep : 0, keep);
    contentWidth = keep / pixelsPerUnit;
    x = kGutter;
  }
  // The ring on the right is not part of the line, so it is taken off.
  lineEndX_ = x + contentWidth - outline;
  return {std::move(surface), {x, kGutter - outline}, pixelsPerUnit, pixelsPerUnit};
}

double TextField::alignedX(double contentWidth) const {
  switch (align_) {
    case TextAlign::Center:
      // In a box of 100, content of 40 starts at 30 whatever the gutter is. Content wider than the
      // box hangs over both sides equally.
      return kGutter + (boxWidth() - 2 * kGutter - contentWidth) / 2;
    case TextAlign::Right:
      return boxWidth() - kGutter - contentWidth;
    case TextAlign::Left:
      break;
  }
  return kGutter;
}

// Only a one-line field with a fixed box is cut; a field that sizes itself grows instead.
bool TextField::cutsAtBox() const { return !multiline_ && autoSize_ == AutoSize::None; }

}  // namespace rt
