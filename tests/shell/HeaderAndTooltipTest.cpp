/*
 * Checks the header bar and the tooltips inside the booted application. Header tests hand over a
 * HeaderConfig record, then read the displays, tap the buttons through stage pointer events or
 * measure where the pieces lie. Tooltip tests go through AppManager and move the manual clock, so
 * slides, fades and self-closing happen at known times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AppFixture.h"
#include "home/header/HeaderBestScoreMC.h"
#include "home/header/HeaderMC.h"
#include "home/header/HeaderPuntosMC.h"
#include "home/header/HeaderVidasMC.h"
#include "home/tooltip/TooltipEvent.h"
#include "home/tooltip/TooltipMC.h"
#include "kit/buttons/MobileButtonMC.h"
#include "runtime/TextField.h"
#include "sections/SectionInicioMC.h"

namespace {

using shelltest::App;

// googletest builds a new fixture for each test, so every test gets its own App. When SetUp fails
// to reach the start screen, the test body is not run.
class Shell : public ::testing::Test {
 protected:
  App app;
  void SetUp() override { ASSERT_TRUE(app.reach<SectionInicioMC>()); }
  HeaderMC& header() { return *app.main->header; }
  // A missing field gives a marker text, so the comparison fails with a readable message instead
  // of a null access.
  std::string text(const std::shared_ptr<rt::Container>& display) {
    auto field = display->child<rt::TextField>("puntos_txt");
    return field ? field->text() : "<no field>";
  }
};

TEST_F(Shell, HeaderShowsWhatTheRecordSays) {
  auto config = std::make_shared<HeaderConfig>();
  config->showPuntos = config->showBestScore = config->showVidas = config->showPause = true;
  config->puntosType = HeaderConfig::PUNTOS_TYPE_GOTAS;
  config->puntos = 0;
  // Six digits, one more than the points display pads to: 0 reads "00000" and 42 reads "00042",
  // while this must appear whole.
  config->bestScore = 123456;
  // More lives than the three icons can show: all stay on frame 1, and with 0 lives all go to
  // frame 2.
  config->vidas = 5;
  header().setNewConfig(config);
  EXPECT_TRUE(header().visible());
  EXPECT_EQ(text(header().puntos()), "00000");
  EXPECT_EQ(text(header().bestScore()), "123456");
  EXPECT_EQ(header().puntos()->child<rt::MovieClip>("ico_mc")->currentFrame(), 2);
  for (const char* icon : {"v1_mc", "v2_mc", "v3_mc"}) EXPECT_EQ(header().vidas()->child<rt::MovieClip>(icon)->currentFrame(), 1);
  EXPECT_TRUE(header().button("btnPause_mc")->visible());
  EXPECT_FALSE(header().button("btnVolver_mc")->visible());

  // The hooks refresh the displays from the record.
  config->puntos = 42;
  // The header shares this record, so changing it and calling the hooks that setNewConfig put in
  // it is enough; no second setNewConfig is needed.
  config->vidas = 0;
  config->functionPuntos();
  config->functionVidas();
  EXPECT_EQ(text(header().puntos()), "00042");
  for (const char* icon : {"v1_mc", "v2_mc", "v3_mc"}) EXPECT_EQ(header().vidas()->child<rt::MovieClip>(icon)->currentFrame(), 2);

  // The next record takes the hooks from the old one; a hidden header hides whatever its flags say.
  auto hidden = std::make_shared<HeaderConfig>();
  hidden->showHeader = false;
  hidden->showVolver = true;
  header().setNewConfig(hidden);
  // An emptied std::function tests false, so the old record can no longer drive the header.
  EXPECT_FALSE(config->functionPuntos);
  EXPECT_FALSE(config->functionVidas);
  EXPECT_FALSE(header().visible());
}

TEST_F(Shell, HeaderButtonsCallTheScreensHooksAndOwnTheSwitches) {
  auto config = std::make_shared<HeaderConfig>();
  config->showVolver = config->showBtnMusica = true;
  int back = 0;
  config->functionVolver = [&] { ++back; };
  header().setNewConfig(config);
  header().enable();
  // Presses and releases at the centre of the button's bounds, so the tap goes through the stage's
  // own hit testing: bounds from x 10 with width 40 are tapped at x 30.
  auto tapOn = [&](const char* name) {
    auto b = header().button(name);
    const rt::Rect r = b->getBounds(nullptr);
    app.h.stage().pointerDown({r.x + r.width / 2, r.y + r.height / 2});
    app.h.stage().pointerUp({r.x + r.width / 2, r.y + r.height / 2});
  };
  tapOn("btnVolver_mc");
  EXPECT_EQ(back, 1);
  EXPECT_TRUE(SoundManager::musica());
  // The record has no hook for music; the header flips the setting in SoundManager itself and
  // shows the off mark.
  tapOn("btnMusica_mc");
  EXPECT_FALSE(SoundManager::musica());
  EXPECT_TRUE(header().button("btnMusica_mc")->apagado_mc()->visible());
  header().disable();
  // The hook is still in place, so a count that stays at 1 shows that disable() blocks the press.
  tapOn("btnVolver_mc");
  EXPECT_EQ(back, 1);
}

// Every screen's header at every display shape, from portrait to a wide phone: every piece on
// the screen, none over another, and neighbouring buttons with 3 mm of clear space between the
// places they take presses (20 units on a phone), so a finger aimed at one does not hit the other.
TEST_F(Shell, EveryHeaderPieceIsOnScreenAndButtonsLeaveRoomBetweenThem) {
  // Takes pointers to the record's bool members, so each layout below is just a list of the flags
  // to switch on.
  const auto record = [](std::initializer_list<bool HeaderConfig::*> shown) {
    auto config = std::make_shared<HeaderConfig>();
    for (auto flag : shown) (*config).*flag = true;
    return config;
  };
  using C = HeaderConfig;
  const std::pair<const char*, std::shared_ptr<HeaderConfig>> records[] = {
      {"world map", record({&C::showBtnAcercaDe, &C::showBtnMusica, &C::showBtnSonido})},
      {"topic", record({&C::showVolver, &C::showBtnMusica, &C::showBtnSonido})},
      {"feeding", record({&C::showConfig, &C::showPause, &C::showPuntos, &C::showVidas, &C::showBestScore})},
      {"runner", record({&C::showConfig, &C::showPause, &C::showPuntos, &C::showBestScore})},
  };
  const std::pair<int, int> shapes[] = {{1024, 768}, {1280, 1024}, {768, 1024}, {1920, 1080}, {2340, 1080}};
  const char* buttons[] = {"btnVolver_mc", "btnConfig_mc", "btnPause_mc", "btnAcercade_mc", "btnMusica_mc", "btnSonido_mc"};
  const char* displays[] = {"puntos_mc", "bestScore_mc", "vidas_mc"};
  constexpr double kClearSpace = 20;

  const auto check = [&](const std::string& view) {
    SCOPED_TRACE(view);
    struct Piece {
      const char* name;
      rt::Rect box;  // header units: design units
      bool button;
    };
    std::vector<Piece> pieces;
    // Hidden pieces take no room and are skipped. Buttons are measured by the area that takes
    // presses, displays by their whole bounds, both in header coordinates.
    for (const char* name : buttons)
      if (auto b = header().button(name); b->visible()) pieces.push_back({name, b->area().getBounds(&header()), true});
    for (const char* name : displays)
      if (auto d = header().getChildByName(name); d->visible()) pieces.push_back({name, d->getBounds(&header()), false});
    // With no pieces the loops below would pass without checking anything.
    ASSERT_FALSE(pieces.empty());
    for (const auto& p : pieces) {
      EXPECT_GE(p.box.x, 0) << p.name;
      EXPECT_LE(p.box.right(), Globals::APP_WIDTH + 1e-9) << p.name << " past the screen's right edge";
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        const Piece& a = pieces[i];
        const Piece& b = pieces[j];
        // Horizontal distance whichever piece is on the left: spans 10 to 50 and 80 to 120 give
        // max(30, -110) = 30. Overlapping spans give a negative number.
        const double gap = std::max(b.box.x - a.box.right(), a.box.x - b.box.right());
        // Two buttons need the full clear space; a pair with a display in it may touch but not
        // overlap. The 1e-9 allows for rounding.
        EXPECT_GE(gap, a.button && b.button ? kClearSpace - 1e-9 : 0) << a.name << " and " << b.name;
      }
  };
  for (const auto& [name, config] : records) {
    app.main->applyResize(768, 1024);
    header().setNewConfig(config);  // a record applied on a narrow display
    check(std::string(name) + " applied at 768x1024");
    for (const auto& [w, h] : shapes) {
      // The record is not applied again here, so the resize alone must put the pieces in their new
      // places.
      app.main->applyResize(w, h);  // and the header following a change of shape
      check(std::string(name) + " at " + std::to_string(w) + "x" + std::to_string(h));
    }
  }
}

// Only one tooltip is current at a time. Each is given 5 seconds, and the second replaces the
// first while that one is still up.
TEST_F(Shell, TooltipsReplaceEachOtherAndCloseByThemselves) {
  AppManager::showTooltip("ALIMENTACIÓN SALUDABLE", true, 300, 300, 5);
  auto first = AppManager::currentTooltip();
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->y(), 270, 1e-9);  // slides in from 30 above
  app.h.advanceTime(400);
  EXPECT_NEAR(first->y(), 300, 1e-9);

  AppManager::showTooltip("H", false, 500, 100, 5);
  auto second = AppManager::currentTooltip();
  EXPECT_NE(second, first);
  EXPECT_NEAR(second->y(), 190, 1e-9);  // arrow above: ends at 160, sliding up from 190
  // The bubble is the text's width plus 10 on each side, and never narrower than 30.
  const double textWidth = second->child<rt::TextField>("texto_txt")->width();
  // Rounded to the nearest whole unit: a text 41.6 wide gives 61.6, so 62.
  EXPECT_DOUBLE_EQ(second->bg_width(), std::floor(std::max(textWidth + 20, 30.0) + 0.5));
  // Below the minimum, so the width is held at 30: the right piece sits at 30 and the background
  // starts at -15, which keeps the bubble centred.
  second->set_bg_width(5);
  EXPECT_DOUBLE_EQ(second->bg_width(), TooltipMC::MIN_WIDTH);
  EXPECT_DOUBLE_EQ(second->findByPath("bg_mc/right_mc")->x(), 30);
  EXPECT_DOUBLE_EQ(second->findByPath("bg_mc")->x(), -15);
  // Long enough for both the second tooltip's slide and the first one's fade.
  app.h.advanceTime(400);
  EXPECT_NEAR(second->y(), 160, 1e-9);
  EXPECT_EQ(first->parent(), nullptr);  // faded out and removed
  EXPECT_EQ(AppManager::currentTooltip(), second);

  // The replaced one's self-close time passes without touching the current one.
  app.h.advanceTime(4000);
  // The second tooltip has been up for about 4400 ms here and about 5400 after the next step, on
  // either side of its 5 seconds.
  EXPECT_EQ(AppManager::currentTooltip(), second);
  app.h.advanceTime(1000);
  EXPECT_FALSE(AppManager::currentTooltip());
  EXPECT_EQ(second->parent(), nullptr);
  AppManager::closeTooltip();  // nothing current: nothing happens
}

TEST_F(Shell, ClosingATooltipEarlyCancelsItsSelfClose) {
  AppManager::showTooltip("PRÓXIMAMENTE", true, 300, 300, 1);
  // The test keeps its own pointer, because closing takes the tooltip away from AppManager.
  auto tooltip = AppManager::currentTooltip();
  int closedEvents = 0;
  tooltip->addEventListener(TooltipEvent::ON_TOOLTIP_CLOSED, [&](rt::Event&) { ++closedEvents; });
  AppManager::closeTooltip();
  // Goes well past the 1 second self-close time, so a timer left running would raise the closed
  // event a second time.
  app.h.advanceTime(2000);
  EXPECT_EQ(closedEvents, 1);
}

}  // namespace
