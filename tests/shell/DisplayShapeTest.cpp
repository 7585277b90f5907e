#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AppFixture.h"
#include "home/header/HeaderMC.h"
#include "kit/buttons/MobileButtonMC.h"
#include "kit/windows/WindowMC.h"
#include "runtime/Display.h"
#include "runtime/EditableText.h"
#include "runtime/Stage.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionInicioMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMundoMC.h"

namespace {

using shelltest::App;

// The window changes shape the way F11 or a phone's rotation changes it: the drawable is what the
// layout follows, with or without a size event.
void reshape(App& app, int width, int height) {
  ASSERT_TRUE(app.h.display());
  SDL_SetWindowSize(app.h.display()->window(), width, height);
  app.h.tick();
}

const Params kCasaBuho = {{"prevSection", "macro1"},
                          {"imgBuho", {"img_buho_1_1.png", "img_buho_1_2.png"}},
                          {"imgContenido", {"bm_contenido_1_1.jpg"}},
                          {"assetsSwf", "macro1_assets"}};

// After a change of shape the screen on show places its edge-bound parts by the new edges, as it
// would have had it been set up at that shape.
TEST(DisplayShape, TheScreenOnShowPlacesItsEdgePartsAgainWhenTheShapeChanges) {
  struct Case {
    const char* screen;
    Params params;
    const char* part;
    std::function<rt::Point()> expected;  // by the edges of the moment
  };
  const std::vector<Case> cases = {
      {"inicio", Params::object(), "btnMusica_mc", [] { return rt::Point{Globals::leftEdge() + 67, Globals::bottomEdge() - 96}; }},
      {"macro1", Params::object(), "btnCasaBuho_mc",
       [] {
         return rt::Point{Globals::rightEdge() - SectionMacroMC::CASA_BUHO_FROM_RIGHT,
                          Globals::bottomEdge() - SectionMacroMC::CASA_BUHO_FROM_BOTTOM};
       }},
      {"casaBuho", kCasaBuho, "btnContenido_mc",
       [] {
         return rt::Point{Globals::leftEdge() + SectionCasaBuhoMC::CONTENIDO_FROM_LEFT,
                          Globals::bottomEdge() - SectionCasaBuhoMC::CONTENIDO_FROM_BOTTOM};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    App app;
    ASSERT_TRUE(app.reach<SectionInicioMC>());
    if (std::string(c.screen) != "inicio") {
      auto screen = Globals::openSection(c.screen, c.params);
      ASSERT_TRUE(app.tickUntil([&] { return app.main->navigator->currentSection == screen && !Globals::onProgress(); }));
    }
    for (const auto& [w, h] : {std::pair{2340, 1080}, std::pair{768, 1024}, std::pair{1024, 768}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      reshape(app, w, h);
      EXPECT_EQ(app.h.stage().stageWidth(), w);
      EXPECT_EQ(app.h.stage().stageHeight(), h);
      auto part = app.section()->getChildByName(c.part);
      ASSERT_TRUE(part);
      const rt::Point expected = c.expected();
      EXPECT_DOUBLE_EQ(part->x(), expected.x);
      EXPECT_DOUBLE_EQ(part->y(), expected.y);
    }
  }
}

// The back key does what the header's back button does, only where a press on it would reach it.
TEST(DisplayShape, ThePhonesBackKeyActsAsTheHeadersBackButtonWhereOneShows) {
  App app;
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  app.h.pressKey(SDLK_AC_BACK);  // no back button on the start screen
  app.h.tick(60);
  EXPECT_TRUE(app.sectionAs<SectionInicioMC>());

  auto macro = Globals::openSection("macro1");
  ASSERT_TRUE(app.tickUntil([&] { return app.main->navigator->currentSection == macro && !Globals::onProgress(); }));

  // A text field with the focus keeps the key for itself.
  auto field = std::make_shared<rt::EditableText>();
  app.main->addChild(field);
  app.h.stage().setFocus(field.get());
  app.h.pressKey(SDLK_AC_BACK);
  app.h.tick(60);
  EXPECT_EQ(app.main->navigator->currentSection, macro);
  app.h.stage().setFocus(nullptr);
  field->removeFromParent();

  // The cover of an open window lies over the button.
  auto window = Globals::openWindow("acercaDe");
  ASSERT_TRUE(window);
  app.h.advanceTime(1500);
  app.h.pressKey(SDLK_AC_BACK);
  app.h.tick(60);
  EXPECT_EQ(app.main->navigator->currentSection, macro);
  window->close();
  app.h.advanceTime(1500);

  app.h.pressKey(SDLK_AC_BACK);
  EXPECT_TRUE(app.reach<SectionMundoMC>());
}

TEST(DisplayShape, EscapeLeavesFullScreen) {
  App app;
  auto* display = app.h.display();
  ASSERT_TRUE(display);
  SDL_SetWindowFullscreen(display->window(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!display->fullscreen()) GTEST_SKIP() << "this video driver has no full screen";
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  app.h.stage().handleEvent(escape);
  EXPECT_FALSE(display->fullscreen());
  app.h.stage().handleEvent(escape);  // and does not bring it back
  EXPECT_FALSE(display->fullscreen());
}

}  // namespace
