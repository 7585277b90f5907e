#include "TextFit.h"

#include <SDL_ttf.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <typeinfo>

#include "runtime/Container.h"
#include "runtime/EditableText.h"
#include "runtime/FontRegistry.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "shell/Main.h"

namespace tour {

namespace {

// Every third glyph pixel each way: enough to find a cut letter or a covered stroke.
constexpr int kSampleStep = 3;
constexpr std::uint32_t kInkAlpha = 96;

// An unnamed object goes by its class.
std::string nameOf(const rt::DisplayObject& o) {
  if (!o.name().empty()) return o.name();
  int status = 0;
  char* readable = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
  std::string name = "<" + std::string(status == 0 && readable ? readable : typeid(o).name()) + ">";
  std::free(readable);
  return name;
}

std::string pathOf(const rt::DisplayObject& o) {
  std::string path = nameOf(o);
  for (const rt::DisplayObject* p = o.parent(); p && p->parent(); p = p->parent()) path = nameOf(*p) + "/" + path;
  return path;
}

// Whether a mask of the object or of a container around it leaves out a stage point: what a mask
// clips on purpose (the rows of a list scrolled away) is not drawn there.
bool maskedOut(const rt::DisplayObject& o, rt::Point p) {
  for (const rt::DisplayObject* at = &o; at; at = at->parent()) {
    if (at->mask() && !at->mask()->hitTestPoint(p, false)) return true;
  }
  return false;
}

// Drawn over a text on purpose: the strike-through of a trivia answer that help crossed out.
bool marksTheText(const rt::DisplayObject& o) {
  for (const rt::DisplayObject* at = &o; at; at = at->parent()) {
    if (at->name() == "tachado_mc") return true;
  }
  return false;
}

bool shown(const rt::DisplayObject& o) {
  for (const rt::DisplayObject* p = &o; p; p = p->parent()) {
    if (!p->visible()) return false;
  }
  return true;
}

double shownAlpha(const rt::DisplayObject& o) {
  double alpha = 1;
  for (const rt::DisplayObject* p = &o; p; p = p->parent()) alpha *= p->alpha();
  return alpha;
}

// A shape that only marks where presses land draws nothing.
bool drawsNothing(const rt::DisplayObject& o) {
  const auto* shape = dynamic_cast<const rt::Shape*>(&o);
  if (!shape) return false;
  for (const auto& item : shape->items()) {
    const auto& s = item.style;
    if (s.fill && s.fillAlpha > 0.05) return false;
    if (s.stroke && s.strokeAlpha > 0.05 && s.strokeWidth > 0) return false;
  }
  return true;
}

// Where a block of text `width` units wide starts, as the field places it.
double alignedX(const rt::TextField& f, double width) {
  switch (f.align()) {
    case rt::TextAlign::Center:
      return rt::TextField::kGutter + (f.boxWidth() - 2 * rt::TextField::kGutter - width) / 2;
    case rt::TextAlign::Right:
      return f.boxWidth() - rt::TextField::kGutter - width;
    case rt::TextAlign::Left:
      break;
  }
  return rt::TextField::kGutter;
}

// The glyph pixels of a field at `pixelsPerUnit`, in the field's own units, as if nothing cut them;
// a focused editable field shows the end of a line too long for it, so its line starts further left.
std::vector<rt::Point> glyphsOf(const rt::TextField& f, double pixelsPerUnit) {
  const int pixelSize = static_cast<int>(std::lround(f.size() * pixelsPerUnit));
  TTF_Font* font = rt::FontRegistry::shared().font(f.font(), f.bold(), pixelSize);
  if (!font) return {};
  const auto& lines = f.layout().lines();
  std::vector<int> widths;
  int widest = 0;
  for (const auto& line : lines) {
    int w = 0, h = 0;
    if (!line.text.empty()) TTF_SizeUTF8(font, line.text.c_str(), &w, &h);
    widths.push_back(w);
    widest = std::max(widest, w);
  }
  const auto* editable = dynamic_cast<const rt::EditableText*>(&f);
  const double inner = f.boxWidth() - 2 * rt::TextField::kGutter;
  const bool endInView = editable && editable->focused() && !f.multiline() && widest / pixelsPerUnit > inner;
  const double left = endInView ? rt::TextField::kGutter + std::floor(inner * pixelsPerUnit) / pixelsPerUnit - widest / pixelsPerUnit
                                : alignedX(f, widest / pixelsPerUnit);
  const int skip = TTF_FontLineSkip(font);
  std::vector<rt::Point> glyphs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.empty()) continue;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, lines[i].text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) continue;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!argb) continue;
    const int spare = widest - widths[i];
    const int offset = f.align() == rt::TextAlign::Center ? spare / 2 : f.align() == rt::TextAlign::Right ? spare : 0;
    const auto* pixels = static_cast<const std::uint32_t*>(argb->pixels);
    for (int y = 0; y < argb->h; y += kSampleStep) {
      for (int x = 0; x < argb->w; x += kSampleStep) {
        if ((pixels[y * (argb->pitch / 4) + x] >> 24) < kInkAlpha) continue;
        glyphs.push_back({left + (offset + x + 0.5) / pixelsPerUnit,
                          rt::TextField::kGutter + (static_cast<double>(i) * skip + y + 0.5) / pixelsPerUnit});
      }
    }
    SDL_FreeSurface(argb);
  }
  return glyphs;
}

std::string units(double v) {
  std::ostringstream out;
  out.precision(3);
  out << v;
  return out.str();
}

void checkField(rt::Stage& stage, const rt::TextField& f, std::vector<TextFault>& faults) {
  const rt::Matrix m = f.concatenatedMatrix();
  const double pixelsPerUnit = std::hypot(m.c, m.d);
  if (pixelsPerUnit <= 0) return;
  const auto fault = [&](const std::string& what) { faults.push_back({pathOf(f), f.text(), what}); };
  const bool cuts = !f.multiline() && f.autoSize() == rt::AutoSize::None;
  const double inner = f.boxWidth() - 2 * rt::TextField::kGutter;
  const double rightEdge = cuts ? rt::TextField::kGutter + std::floor(inner * pixelsPerUnit) / pixelsPerUnit : f.boxWidth();
  double pastRight = 0, pastBottom = 0;
  int offScreen = 0;
  std::map<std::string, int> coveredBy;
  const rt::Rect screen{0, 0, static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())};
  // A field the child types into keeps a long text to its box, showing the end while typing.
  const bool typedInto = dynamic_cast<const rt::EditableText*>(&f) != nullptr;
  for (const rt::Point& g : glyphsOf(f, pixelsPerUnit)) {
    if (typedInto && (g.x < rt::TextField::kGutter || g.x > rightEdge)) continue;
    pastRight = std::max(pastRight, g.x - rightEdge);
    pastBottom = std::max(pastBottom, g.y - f.boxHeight());
    const rt::Point p = f.localToGlobal(g);
    if (maskedOut(f, p)) continue;
    // What lies past the box is told above; only the field's own box shows what is over the text.
    const bool inBox = g.x >= 0 && g.x <= std::min(rightEdge, f.boxWidth()) && g.y >= 0 && g.y <= f.boxHeight();
    if (!screen.contains(p)) {
      ++offScreen;
      continue;
    }
    if (!inBox) continue;
    const rt::DisplayObject* top = stage.hitTestPoint(p, false);
    if (!top || top == &f || dynamic_cast<const rt::TextField*>(top) || drawsNothing(*top) || shownAlpha(*top) < 0.5 ||
        marksTheText(*top)) {
      continue;
    }
    ++coveredBy[pathOf(*top)];
  }
  if (pastRight > 0) fault((cuts ? "loses " : "runs ") + units(pastRight) + " units of glyphs past its box's right edge");
  if (pastBottom > 0) fault("runs " + units(pastBottom) + " units below its box");
  if (offScreen > 0) fault("has glyphs off the screen");
  for (const auto& [cover, count] : coveredBy) fault("is covered by " + cover);
}

void collectFields(rt::Stage& stage, const rt::DisplayObject& o, std::vector<TextFault>& faults) {
  if (!o.visible() || o.alpha() <= 0.05 || o.isUsedAsMask()) return;
  if (const auto* field = dynamic_cast<const rt::TextField*>(&o); field && !field->text().empty()) {
    if (shownAlpha(*field) > 0.05) checkField(stage, *field, faults);
  }
  if (const auto* c = o.asContainer()) {
    for (const auto& child : c->children()) collectFields(stage, *child, faults);
  }
}

bool showsSomething(const rt::Container& layer) { return shown(layer) && !layer.getBounds(nullptr).isEmpty(); }

}  // namespace

std::vector<TextFault> textFaults(shelltest::App& app) {
  Main& m = *app.main;
  std::vector<const rt::Container*> front;
  if (showsSomething(*m.windowsHolder_mc)) {
    front = {m.windowsHolder_mc.get()};
  } else if (showsSomething(*m.transitionHolder_mc)) {
    front = {m.transitionHolder_mc.get(), m.headerHolder_mc.get(), m.tooltipHolder_mc.get()};
  } else {
    front = {m.assetsHolder_mc.get(), m.sectionsHolder_mc.get(), m.headerHolder_mc.get(), m.tooltipHolder_mc.get()};
  }
  std::vector<TextFault> faults;
  for (const rt::Container* layer : front) collectFields(app.h.stage(), *layer, faults);
  return faults;
}

}  // namespace tour
