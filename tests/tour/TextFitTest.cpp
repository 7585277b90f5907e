// The text check of the tour finds what it is there to find: a line cut at its box, a text under a
// picture, a text past the screen's edge; and leaves a text that shows whole alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/AppFixture.h"
#include "TextFit.h"
#include "runtime/Shape.h"
#include "runtime/TextField.h"
#include "sections/SectionInicioMC.h"
#include "shell/Main.h"

namespace tour {
namespace {

std::shared_ptr<rt::TextField> field(const std::string& name, const std::string& text, rt::Point at, double width) {
  auto f = std::make_shared<rt::TextField>();
  f->setName(name);
  f->setFont("Andika");
  f->setBold(true);
  f->setSize(28);
  f->setBoxSize(width, 44);
  f->setText(text);
  f->setPosition(at.x, at.y);
  return f;
}

// A fault carries the whole path, such as <Main>/tooltipHolder_mc/entera_txt, so the name is
// matched against its end. The size test comes first because the subtraction would wrap for a path
// shorter than the name.
std::vector<std::string> faultsOf(const std::vector<TextFault>& faults, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& f : faults) {
    if (f.field.size() >= name.size() && f.field.compare(f.field.size() - name.size(), name.size(), name) == 0) out.push_back(f.what);
  }
  return out;
}

// A prefix is enough because the measured units follow it, as in "loses 3.2 units of glyphs".
bool anyStartsWith(const std::vector<std::string>& whats, const std::string& start) {
  for (const auto& w : whats) {
    if (w.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(TextFit, FindsCutCoveredAndOffScreenTextsAndPassesAWholeOne) {
  shelltest::App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  // textFaults looks at this layer with or without the curtain, but not while a window is open.
  auto layer = app.main->tooltipHolder_mc;
  layer->addChild(field("entera_txt", "Bien", {100, 300}, 300));
  layer->addChild(field("cortada_txt", "Una línea demasiado larga", {100, 360}, 120));
  layer->addChild(field("tapada_txt", "Tapada", {100, 420}, 300));
  // The box is wide enough for the word, so only the screen's edge can cut it.
  layer->addChild(field("afuera_txt", "Afuera", {990, 480}, 300));
  rt::ShapeStyle opaque;
  opaque.fill = rt::Color{40, 35, 64};
  auto cover = std::make_shared<rt::Shape>();
  // In the layer it spans x 110 to 170 and y 410 to 470: over tapada_txt (y 420 to 464), clear of
  // cortada_txt (ends at 404) and afuera_txt (starts at 480).
  cover->addRect({0, 0, 60, 60}, opaque);
  cover->setName("tapa_mc");
  cover->setPosition(110, 410);
  // Added after the fields so that the hit test meets it first.
  layer->addChild(cover);
  app.h.tick();

  const auto faults = textFaults(app);
  EXPECT_TRUE(faultsOf(faults, "entera_txt").empty());
  EXPECT_TRUE(anyStartsWith(faultsOf(faults, "cortada_txt"), "loses"));
  EXPECT_TRUE(anyStartsWith(faultsOf(faults, "tapada_txt"), "is covered by <Main>/tooltipHolder_mc/tapa_mc"));
  EXPECT_TRUE(anyStartsWith(faultsOf(faults, "afuera_txt"), "has glyphs off the screen"));
}

}  // namespace
}  // namespace tour
