/*
 * Turns a list of rectangles, ellipses and paths into cairo paths, which serve three ends:
 * measuring, hit testing and painting. All three go through traceItem(), so they agree on an
 * item's outline. Edits to the list end in changed(), which drops the stored bounds and raster;
 * drawing then goes through the cache, which calls back into rasterise() for an image. Path text
 * is parsed in full before an item is made of it.
 */
#include "runtime/Shape.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "runtime/Strings.h"

namespace rt {

namespace {

// Raster images larger than this on a side are made at a lower scale and stretched.
constexpr double kMaxRasterSide = 4096;

// Appends the item's outline to the context's current path without painting. Callers start a new
// path first, or the outlines of several items would run together.
void traceItem(cairo_t* cr, const ShapeItem& item) {
  const Rect& b = item.box;
  switch (item.kind) {
    case ShapeItem::Kind::Rect: {
      // A radius cannot pass half the shorter side: a box of 100 x 40 with radius 30 gets 20,
      // which makes its short ends half circles.
      const double r = std::clamp(item.radius, 0.0, std::min(b.width, b.height) / 2);
      if (r <= 0) {
        cairo_rectangle(cr, b.x, b.y, b.width, b.height);
        break;
      }
      const double pi = std::numbers::pi;
      // Without a fresh subpath, cairo would draw a line from any current point to the first arc.
      // The straight sides come from the same joining, between one arc's end and the next one's
      // start.
      cairo_new_sub_path(cr);
      cairo_arc(cr, b.right() - r, b.y + r, r, -pi / 2, 0);
      cairo_arc(cr, b.right() - r, b.bottom() - r, r, 0, pi / 2);
      cairo_arc(cr, b.x + r, b.bottom() - r, r, pi / 2, pi);
      cairo_arc(cr, b.x + r, b.y + r, r, pi, 3 * pi / 2);
      cairo_close_path(cr);
      break;
    }
    case ShapeItem::Kind::Ellipse:
      // A scale of zero would put the context into an error state that stays, and the scratch
      // context is shared by later calls.
      if (b.width <= 0 || b.height <= 0) break;
      cairo_save(cr);
      cairo_translate(cr, b.x + b.width / 2, b.y + b.height / 2);
      cairo_scale(cr, b.width / 2, b.height / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_close_path(cr);
      // The path outlives the restore but the scaling does not, so a stroke set later keeps an
      // even width instead of being stretched with the ellipse.
      cairo_restore(cr);
      break;
    case ShapeItem::Kind::Path:
      for (const PathCommand& c : item.path) {
        switch (c.op) {
          case 'M': cairo_move_to(cr, c.v[0], c.v[1]); break;
          case 'L': cairo_line_to(cr, c.v[0], c.v[1]); break;
          case 'C': cairo_curve_to(cr, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); break;
          case 'Q': {
            // With no current point, the curve starts at its control point. Otherwise, for x
            // running from 0 by control 3 to 6, the cubic's controls come out at 2 and 4.
            double x0 = c.v[0], y0 = c.v[1];
            if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
            // A quadratic segment as the equivalent cubic.
            cairo_curve_to(cr, x0 + 2.0 / 3 * (c.v[0] - x0), y0 + 2.0 / 3 * (c.v[1] - y0),
                           c.v[2] + 2.0 / 3 * (c.v[0] - c.v[2]), c.v[3] + 2.0 / 3 * (c.v[1] - c.v[3]), c.v[2], c.v[3]);
            break;
          }
          case 'Z': cairo_close_path(cr); break;
          default: break;
        }
      }
      break;
  }
}

void setSource(cairo_t* cr, const Color& c, double alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, std::clamp(alpha, 0.0, 1.0));
}

// The fill goes first, so the inner half of the stroke lies over it. Both calls preserve the path,
// since the stroke needs the outline the fill used.
void paintItem(cairo_t* cr, const ShapeItem& item) {
  cairo_new_path(cr);
  traceItem(cr, item);
  const ShapeStyle& s = item.style;
  if (s.fill) {
    setSource(cr, *s.fill, s.fillAlpha);
    cairo_fill_preserve(cr);
  }
  if (s.stroke && s.strokeWidth > 0) {
    setSource(cr, *s.stroke, s.strokeAlpha);
    cairo_set_line_width(cr, s.strokeWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

// A context for measuring and hit testing paths, drawing nothing.
cairo_t* scratchContext() {
  // Made once and shared by all shapes, so two callers must not use it at the same time. The
  // matrix and path are reset here, but the line width is left from the last use: set it before
  // measuring or testing a stroke.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  return cr;
}

// Reads numbers after a command letter; returns false on malformed text.
class PathScanner {
 public:
  explicit PathScanner(std::string_view t) : text_(t) {}
  void skipSeparators() {
    while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ','))
      ++pos_;
  }
  bool atEnd() {
    skipSeparators();
    return pos_ >= text_.size();
  }
  // Tells whether another argument group follows or a new command letter; it does not move past
  // the number's first character.
  bool atNumber() {
    skipSeparators();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
  }
  std::optional<char> command() {
    skipSeparators();
    if (pos_ >= text_.size()) return std::nullopt;
    return text_[pos_++];
  }
  bool number(double& out) {
    skipSeparators();
    const char* begin = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    // A leading plus is skipped here, before the conversion. On failure the position stays put,
    // though `out` may have been written.
    if (begin < end && *begin == '+') ++begin;
    const auto [ptr, ec] = Strings::toDouble(begin, end, out);
    if (ec != std::errc() || !std::isfinite(out)) return false;
    pos_ = static_cast<std::size_t>(ptr - text_.data());
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The number of values in one argument group, or -1 for a letter that is not accepted, which
// includes the lower-case relative commands.
int argumentCount(char op) {
  switch (op) {
    case 'M': case 'L': return 2;
    case 'C': return 6;
    case 'Q': return 4;
    case 'Z': return 0;
    default: return -1;
  }
}

}  // namespace

Shape::Shape() = default;
Shape::~Shape() = default;

// Anything that alters items_ must end here, or the old bounds and raster would go on being used.
void Shape::changed() {
  bounds_.reset();
  cache_.invalidate();
  markChanged();
}

void Shape::addItem(ShapeItem item) {
  items_.push_back(std::move(item));
  changed();
}

void Shape::addRect(const Rect& box, const ShapeStyle& style, double radius) {
  addItem({ShapeItem::Kind::Rect, box, radius, {}, style});
}

void Shape::addEllipse(const Rect& box, const ShapeStyle& style) {
  addItem({ShapeItem::Kind::Ellipse, box, 0, {}, style});
}

bool Shape::addPath(std::string_view svgPath, const ShapeStyle& style) {
  auto path = parsePath(svgPath);
  if (!path) return false;
  addItem({ShapeItem::Kind::Path, {}, 0, std::move(*path), style});
  return true;
}

void Shape::clear() {
  items_.clear();
  changed();
}

// Empty or blank text gives an empty path, not a failure. One bad command or number rejects the
// whole text.
std::optional<std::vector<PathCommand>> Shape::parsePath(std::string_view svgPath) {
  PathScanner scan(svgPath);
  std::vector<PathCommand> out;
  while (!scan.atEnd()) {
    const auto op = scan.command();
    const int n = op ? argumentCount(*op) : -1;
    if (n < 0 || (out.empty() && *op != 'M')) return std::nullopt;
    // A command letter may be followed by several argument groups ("L 1 2 3 4").
    do {
      // Each group becomes a command of its own under the same letter: "L 1 2 3 4" gives two
      // lines. 'Z' takes no values, so it is stored once and a number after it is read as a
      // command and rejected.
      PathCommand c{*op, {}};
      for (int i = 0; i < n; ++i) {
        if (!scan.number(c.v[i])) return std::nullopt;
      }
      out.push_back(c);
    } while (n > 0 && scan.atNumber());
  }
  return out;
}

std::optional<Shape::FilledRect> Shape::filledRect() const {
  if (items_.size() != 1) return std::nullopt;
  const ShapeItem& i = items_.front();
  const bool stroked = i.style.stroke && i.style.strokeWidth > 0;
  if (i.kind != ShapeItem::Kind::Rect || stroked || !i.style.fill || i.style.fillAlpha < 1) return std::nullopt;
  // The radius is passed on without the upper limit traceItem() sets, so it may exceed half the
  // shorter side.
  return FilledRect{i.box, std::max(0.0, i.radius)};
}

Rect Shape::contentBounds() const {
  if (bounds_) return *bounds_;
  Rect r;
  cairo_t* cr = scratchContext();
  for (const ShapeItem& item : items_) {
    // Alpha is not looked at: an invisible fill still counts towards the bounds, which
    // hitsContent() needs for hit zones.
    if (!item.style.fill && !(item.style.stroke && item.style.strokeWidth > 0)) continue;
    cairo_new_path(cr);
    traceItem(cr, item);
    double x0, y0, x1, y1;
    if (item.style.stroke && item.style.strokeWidth > 0) {
      cairo_set_line_width(cr, item.style.strokeWidth);
      cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
      r = r.united({x0, y0, x1 - x0, y1 - y0});
    }
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    r = r.united({x0, y0, x1 - x0, y1 - y0});
  }
  cairo_new_path(cr);
  bounds_ = r;
  return r;
}

bool Shape::hitsContent(Point local) const {
  // The stored bounds rule out most far points without tracing any item.
  if (!contentBounds().contains(local)) return false;
  cairo_t* cr = scratchContext();
  bool hit = false;
  for (const ShapeItem& item : items_) {
    cairo_new_path(cr);
    traceItem(cr, item);
    if (item.style.fill && cairo_in_fill(cr, local.x, local.y)) hit = true;
    if (!hit && item.style.stroke && item.style.strokeWidth > 0) {
      cairo_set_line_width(cr, item.style.strokeWidth);
      hit = cairo_in_stroke(cr, local.x, local.y);
    }
    if (hit) break;
  }
  cairo_new_path(cr);
  return hit;
}

RasterImage Shape::rasterise(RasterScale scale) const {
  const Rect b = contentBounds();
  if (b.isEmpty()) return {};
  // Too large a raster is made smaller and stretched on screen.
  const double shrink = std::min({1.0, kMaxRasterSide / (b.width * scale.x), kMaxRasterSide / (b.height * scale.y)});
  const double sx = scale.x * shrink, sy = scale.y * shrink;
  // Whole-pixel raster edges, so a shape shown at this scale lines up with the pixel grid.
  const double px0 = std::floor(b.x * sx), py0 = std::floor(b.y * sy);
  // A shape from 10.3 to 20.6 at scale 1 gets the pixels from 10 to 21, a width of 11. At least
  // one pixel is kept in each direction.
  const int w = std::max(1, static_cast<int>(std::ceil(b.right() * sx) - px0));
  const int h = std::max(1, static_cast<int>(std::ceil(b.bottom() * sy) - py0));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // Cairo applies the later call to coordinates first: points are scaled to pixels, then shifted
  // by whole pixels.
  cairo_translate(cr, -px0, -py0);
  cairo_scale(cr, sx, sy);
  for (const ShapeItem& item : items_) paintItem(cr, item);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  RasterImage image;
  // On failure cairo hands out a surface in an error state rather than null, so the calls above do
  // nothing and the image is left without pixels.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    image.surface = fromPremultiplied(cairo_image_surface_get_data(surface), w, h, cairo_image_surface_get_stride(surface));
  }
  cairo_surface_destroy(surface);
  // Back in the shape's own units, with the scales really used, so that a shrunk raster can be
  // stretched to its proper size and place.
  image.origin = {px0 / sx, py0 / sy};
  image.scaleX = sx;
  image.scaleY = sy;
  return image;
}

void Shape::drawContent(RenderContext& ctx, const Matrix& toScreen, double alpha) {
  if (items_.empty()) return;
  ctx.drawCached(cache_, [this](RasterScale s) { return rasterise(s); }, toScreen, alpha);
}

}  // namespace rt
