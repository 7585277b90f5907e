// Every control a child can press, on every screen and window as the real packages build them,
// at the three display shapes: its pressable area holds a fingertip of 68 design units (1 cm on a
// 6.5-inch phone) and overlaps no other control's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "ScreenFixture.h"
#include "kit/windows/WindowMC.h"
#include "runtime/EditableText.h"
#include "runtime/PointerEvent.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionJuegoAlimentacionMC.h"
#include "sections/SectionJuegoHidratacionMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"
#include "sections/SectionTriviaMC.h"
#include "sections/registro/SectionRegistroMC.h"

namespace {

using screentest::tapOn;
using shelltest::App;

constexpr double kFingertip = 68;
// Design units between the sampled points.
constexpr double kStep = 2;

// Points of a design rectangle, one per kStep x kStep cell, on or off.
struct Grid {
  rt::Rect box;
  int cols = 0, rows = 0;
  std::vector<char> on;

  template <class Pred>
  static Grid sample(const rt::Rect& box, Pred pred) {
    Grid g{box, std::max(0, static_cast<int>(std::ceil(box.width / kStep))),
           std::max(0, static_cast<int>(std::ceil(box.height / kStep))), {}};
    g.on.resize(static_cast<std::size_t>(g.cols) * static_cast<std::size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.cols; ++c) g.on[g.index(c, r)] = pred(g.point(c, r));
    return g;
  }
  std::size_t index(int c, int r) const { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c); }
  rt::Point point(int c, int r) const { return {box.x + (c + 0.5) * kStep, box.y + (r + 0.5) * kStep}; }
  bool any() const { return std::find(on.begin(), on.end(), 1) != on.end(); }
};

// Squared distances to the nearest zero of f along one line (lower envelope of parabolas).
std::vector<double> distanceAlong(const std::vector<double>& f) {
  const int n = static_cast<int>(f.size());
  std::vector<double> d(f.size());
  std::vector<int> v(f.size());
  std::vector<double> z(f.size() + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  auto sq = [](double x) { return x * x; };
  for (int q = 1; q < n; ++q) {
    double s = 0;
    while (true) {
      const int p = v[static_cast<std::size_t>(k)];
      s = ((f[static_cast<std::size_t>(q)] + sq(q)) - (f[static_cast<std::size_t>(p)] + sq(p))) / (2.0 * (q - p));
      if (s > z[static_cast<std::size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<std::size_t>(k)]) {
      v[0] = q;
      z[1] = std::numeric_limits<double>::infinity();
      continue;
    }
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < q) ++k;
    const int p = v[static_cast<std::size_t>(k)];
    d[static_cast<std::size_t>(q)] = sq(q - p) + f[static_cast<std::size_t>(p)];
  }
  return d;
}

// The widest fingertip (a disc's diameter, in design units) that lies wholly on the grid's on
// points; everything outside the grid is off.
double widestFingertip(const Grid& g) {
  const int cols = g.cols + 2, rows = g.rows + 2;
  const double far = 1e12;
  std::vector<double> d(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
  auto at = [cols](int c, int r) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c); };
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) d[at(c + 1, r + 1)] = g.on[g.index(c, r)] ? far : 0;
  std::vector<double> line;
  for (int r = 0; r < rows; ++r) {
    line.assign(static_cast<std::size_t>(cols), 0);
    for (int c = 0; c < cols; ++c) line[static_cast<std::size_t>(c)] = d[at(c, r)];
    line = distanceAlong(line);
    for (int c = 0; c < cols; ++c) d[at(c, r)] = line[static_cast<std::size_t>(c)];
  }
  double widest = 0;
  for (int c = 0; c < cols; ++c) {
    line.assign(static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows; ++r) line[static_cast<std::size_t>(r)] = d[at(c, r)];
    line = distanceAlong(line);
    for (double v : line) widest = std::max(widest, v);
  }
  return 2 * std::sqrt(widest) * kStep;
}

rt::Rect intersection(const rt::Rect& a, const rt::Rect& b) {
  const double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
  return {l, t, std::min(a.right(), b.right()) - l, std::min(a.bottom(), b.bottom()) - t};
}

struct Control {
  const rt::DisplayObject* object;
  std::string name;
  rt::Rect box;  // design units, cut to the visible area
};

class Touch : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  Touch() : app(GetParam().first, GetParam().second) {}
  void SetUp() override { ASSERT_TRUE(screentest::reachMundo(app)); }

  // The screens' layer: its coordinates are the design units.
  const rt::Container& design() const { return *app.main->sectionsHolder_mc; }
  rt::Rect visibleArea() const {
    return {Globals::leftEdge(), Globals::topEdge(), Globals::APP_WIDTH, Globals::APP_HEIGHT};
  }
  rt::Rect designBounds(const rt::DisplayObject& o) const { return intersection(o.getBounds(&design()), visibleArea()); }
  rt::Point toStage(rt::Point p) const { return design().localToGlobal(p); }

  std::string nameOf(const rt::DisplayObject& o) const {
    std::string name;
    for (const rt::DisplayObject* p = &o; p && p != app.main.get(); p = p->parent())
      name = (p->name().empty() ? std::string("?") : p->name()) + (name.empty() ? "" : "/" + name);
    return name;
  }

  // Whatever takes a press of its own: shown, switched on for the pointer, and listening for it or
  // taking the typing focus; what lies inside it is a part of it. A surface over a third of the
  // visible area is a playing field under the controls, not one of them.
  static bool takesPresses(const rt::DisplayObject& o) {
    if (!o.mouseEnabled()) return false;
    const auto* area = dynamic_cast<const rt::TextInputArea*>(&o);
    const auto* field = dynamic_cast<const rt::EditableText*>(area ? area->textInputTarget() : &o);
    return (field && field->editable()) || o.hasEventListener(rt::PointerEvent::POINTER_DOWN);
  }
  void collect(const rt::DisplayObject& o, std::vector<Control>& out) const {
    if (!o.visible()) return;
    if (takesPresses(o)) {
      const rt::Rect box = designBounds(o);
      const rt::Rect all = visibleArea();
      const bool field = box.width * box.height > all.width * all.height / 3;
      if (!box.isEmpty() && !field) out.push_back({&o, nameOf(o), box});
      return;
    }
    if (const auto* c = o.asContainer())
      for (std::size_t i = 0; i < c->numChildren(); ++i) collect(*c->getChildAt(i), out);
  }

  std::vector<Control> controls() const {
    std::vector<Control> out;
    for (const auto& layer : {app.main->sectionsHolder_mc, app.main->headerHolder_mc, app.main->windowsHolder_mc}) collect(*layer, out);
    return out;
  }

  // Presses that reach the control: where it is the first control over the topmost object hit.
  Grid reachable(const Control& c, const std::unordered_set<const rt::DisplayObject*>& all) {
    return Grid::sample(c.box, [&](rt::Point p) {
      for (const rt::DisplayObject* o = app.h.stage().objectUnder(toStage(p)); o; o = o->parent())
        if (all.count(o)) return o == c.object;
      return false;
    });
  }

  // Checks what is on show now; `view` names it in the failures. A view whose press anywhere
  // does its one thing (the pause window) has no controls.
  void check(const std::string& view, bool hasControls = true) {
    SCOPED_TRACE(view);
    const auto found = controls();
    std::unordered_set<const rt::DisplayObject*> all;
    for (const auto& c : found) all.insert(c.object);
    std::vector<const Control*> offered;
    for (const auto& c : found) {
      const Grid grid = reachable(c, all);
      if (!grid.any()) continue;  // wholly under a window or its cover: not on offer now
      offered.push_back(&c);
      EXPECT_GE(widestFingertip(grid), kFingertip) << c.name << ": its pressable area holds only a fingertip of "
                                                   << widestFingertip(grid) << " units";
    }
    EXPECT_EQ(!offered.empty(), hasControls) << offered.size() << " controls on offer";
    for (std::size_t i = 0; i < offered.size(); ++i)
      for (std::size_t j = i + 1; j < offered.size(); ++j) expectApart(*offered[i], *offered[j]);
  }

  void expectApart(const Control& a, const Control& b) {
    const rt::Rect both = intersection(a.box, b.box);
    if (both.isEmpty()) return;
    const Grid overlap = Grid::sample(both, [&](rt::Point p) {
      const rt::Point s = toStage(p);
      return a.object->hitTestPoint(s, false) && b.object->hitTestPoint(s, false);
    });
    EXPECT_FALSE(overlap.any()) << a.name << " and " << b.name << " take presses at the same points, around ("
                                << both.x << ", " << both.y << ") " << both.width << " x " << both.height;
  }

  bool settle(int ticks = 10) {
    const bool ok = app.tickUntil([] { return !Globals::onProgress(); });
    app.h.tick(ticks);
    return ok;
  }
  template <class T>
  bool reach(const char* section, const Params& params = Params::object()) {
    Globals::openSection(section, params);
    return app.reach<T>() && settle();
  }
  std::shared_ptr<WindowMC> topWindow() const {
    const auto& windows = app.main->windowsHolder_mc;
    return windows->numChildren() ? std::dynamic_pointer_cast<WindowMC>(windows->getChildAt(windows->numChildren() - 1)) : nullptr;
  }
  bool closeWindows() {
    while (auto w = topWindow()) {
      w->close();
      if (!app.tickUntil([&] { return !w->parent() && !Globals::onProgress(); })) return false;
    }
    return screentest::waitForCoverGone(app);
  }
  void checkWindow(const char* name, const Params& params = Params::object(), bool hasControls = true) {
    ASSERT_TRUE(Globals::openWindow(name, params)) << name;
    ASSERT_TRUE(settle()) << name;
    check(std::string("window ") + name, hasControls);
    ASSERT_TRUE(closeWindows());
  }

  App app;
};

TEST_P(Touch, EveryScreenAndItsHeader) {
  check("mundo");
  Globals::openSection("inicio");
  ASSERT_TRUE(app.reach<SectionInicioMC>() && settle(45));  // the sign falls in first
  check("inicio");
  ASSERT_TRUE(reach<SectionMacro1MC>("macro1"));
  check("macro1");
  tapOn(app, *app.section()->getChildByName("btnCasaBuho_mc"));
  ASSERT_TRUE(app.reach<SectionCasaBuhoMC>() && settle());
  check("casaBuho macro1");
  ASSERT_TRUE(reach<SectionMacro2MC>("macro2"));
  check("macro2");
  tapOn(app, *app.section()->getChildByName("btnCasaBuho_mc"));
  ASSERT_TRUE(app.reach<SectionCasaBuhoMC>() && settle());
  check("casaBuho macro2");
  ASSERT_TRUE(reach<SectionTriviaMC>("trivia"));
  check("trivia");
  Globals::openSection("registro");
  ASSERT_TRUE(app.tickUntil([&] {
    auto* form = app.sectionAs<SectionRegistroMC>();
    return form && form->currentFrame() == SectionRegistroMC::INSIDE_FRAME && !Globals::onProgress();
  }));
  check("registro");
}

// Each window over the world map, with the parameters its callers give.
TEST_P(Touch, EveryWindow) {
  checkWindow("acercaDe");
  checkWindow("pause", Params::object(), false);
  checkWindow("config");
  checkWindow("finJuego", {{"puntos", 120}, {"bestScore", 300}, {"titulo", "¡Bien!"}, {"texto", "Seguí así."}});
  checkWindow("vidaExtra", {{"vidas", 2}});
  ASSERT_TRUE(reach<SectionMacro1MC>("macro1"));  // its package holds the pages
  checkWindow("instrucciones", {{"assetsSwf", AssetManager::MACRO1_ASSETS}, {"images", {"img_buho_1_1.png", "img_buho_1_2.png"}}});
  checkWindow("contenidoEducativo",
              {{"assetsSwf", AssetManager::MACRO1_ASSETS}, {"images", {"bm_contenido_1_1.jpg", "bm_contenido_1_2.jpg"}}});
}

// Each game, first with the instructions it shows before the first game, then playing.
TEST_P(Touch, TheFeedingGame) {
  ASSERT_TRUE(reach<SectionMacro1MC>("macro1"));
  ASSERT_TRUE(reach<SectionJuegoAlimentacionMC>("juegoAlimentacion"));
  ASSERT_TRUE(topWindow());
  check("juegoAlimentacion, instructions");
  ASSERT_TRUE(closeWindows());
  app.h.tick(5);
  check("juegoAlimentacion");
}

TEST_P(Touch, TheRunner) {
  ASSERT_TRUE(reach<SectionMacro2MC>("macro2"));  // its package holds the game screen
  ASSERT_TRUE(reach<SectionJuegoHidratacionMC>("juegoHidratacion"));
  ASSERT_TRUE(topWindow());
  check("juegoHidratacion, instructions");
  ASSERT_TRUE(closeWindows());
  app.h.tick(5);
  check("juegoHidratacion");
}

INSTANTIATE_TEST_SUITE_P(Shapes, Touch, ::testing::Values(std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2340, 1080}),
                         [](const auto& testInfo) { return std::to_string(testInfo.param.first) + "x" + std::to_string(testInfo.param.second); });

}  // namespace
