/*
 * Drives the header and the tooltips of the running application through their public calls and
 * simulated presses, then reads the result from the display tree. The header is controlled by a
 * HeaderConfig record: setNewConfig shows its values and installs hooks in it, and those hooks
 * must be called after a value changes. Tooltips go through AppManager, which keeps one current at
 * a time; their slides and self-closing follow the manual clock, so the tests advance time instead
 * of waiting.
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

// Each test gets its own App, already on the start screen, so the header exists before it is used.
class Shell : public ::testing::Test {
 protected:
  App app;
  void SetUp() override { ASSERT_TRUE(app.reach<SectionInicioMC>()); }
  HeaderMC& header() { return *app.main->header; }
  // A missing field gives a readable text instead of a null access, so the comparison fails with a
  // clear message.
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
  config->bestScore = 123456;
  // There are only three life icons, so 5 lives light all three (frame 1); with 0 lives all three
  // go to frame 2.
  config->vidas = 5;
  header().setNewConfig(config);
  EXPECT_TRUE(header().visible());
  // Points are padded to five digits, so 0 reads 00000 and 42 reads 00042, while a six-digit best
  // score is shown whole.
  EXPECT_EQ(text(header().puntos()), "00000");
  EXPECT_EQ(text(header().bestScore()), "123456");
  EXPECT_EQ(header().puntos()->child<rt::MovieClip>("ico_mc")->currentFrame(), 2);
  for (const char* icon : {"v1_mc", "v2_mc", "v3_mc"}) EXPECT_EQ(header().vidas()->child<rt::MovieClip>(icon)->currentFrame(), 1);
  EXPECT_TRUE(header().button("btnPause_mc")->visible());
  EXPECT_FALSE(header().button("btnVolver_mc")->visible());

  // The hooks refresh the displays from the record.
  config->puntos = 42;
  // Changing the record alone does not redraw anything; the two hooks called next do that.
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
  // The old record loses its hooks, so a screen that has gone can no longer write into the header
  // of its successor.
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
  // Presses the centre of the button's bounds in stage coordinates, so the tap goes through the
  // stage's own hit testing and an inactive button can refuse it.
  auto tapOn = [&](const char* name) {
    auto b = header().button(name);
    const rt::Rect r = b->getBounds(nullptr);
    app.h.stage().pointerDown({r.x + r.width / 2, r.y + r.height / 2});
    app.h.stage().pointerUp({r.x + r.width / 2, r.y + r.height / 2});
  };
  tapOn("btnVolver_mc");
  EXPECT_EQ(back, 1);
  EXPECT_TRUE(SoundManager::musica());
  // The music switch works with no hook set in the record: the header changes SoundManager itself
  // and shows the off mark.
  tapOn("btnMusica_mc");
  EXPECT_FALSE(SoundManager::musica());
  EXPECT_TRUE(header().button("btnMusica_mc")->apagado_mc()->visible());
  header().disable();
  // After disable the tap must not reach the hook, so the count stays at 1.
  tapOn("btnVolver_mc");
  EXPECT_EQ(back, 1);
}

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
  // The width is rounded to the nearest whole number: a text 14.6 wide gives 34.6 and so 35, and
  // one 8 wide gives 28, which is raised to 30.
  EXPECT_DOUBLE_EQ(second->bg_width(), std::floor(std::max(textWidth + 20, 30.0) + 0.5));
  // A width below the minimum is raised to 30. The right end then sits at 30 and the background at
  // -15, half the width, which keeps the bubble centred.
  second->set_bg_width(5);
  EXPECT_DOUBLE_EQ(second->bg_width(), TooltipMC::MIN_WIDTH);
  EXPECT_DOUBLE_EQ(second->findByPath("bg_mc/right_mc")->x(), 30);
  EXPECT_DOUBLE_EQ(second->findByPath("bg_mc")->x(), -15);
  app.h.advanceTime(400);
  EXPECT_NEAR(second->y(), 160, 1e-9);
  EXPECT_EQ(first->parent(), nullptr);  // faded out and removed
  EXPECT_EQ(AppManager::currentTooltip(), second);

  // The replaced one's self-close time passes without touching the current one.
  app.h.advanceTime(4000);
  EXPECT_EQ(AppManager::currentTooltip(), second);
  // The second was shown at 400 ms with a life of 5 seconds, so it is due near 5400. This step
  // takes the clock from 4800 to 5800, which covers its fade-out too.
  app.h.advanceTime(1000);
  EXPECT_FALSE(AppManager::currentTooltip());
  EXPECT_EQ(second->parent(), nullptr);
  AppManager::closeTooltip();  // nothing current: nothing happens
}

TEST_F(Shell, ClosingATooltipEarlyCancelsItsSelfClose) {
  AppManager::showTooltip("PRÓXIMAMENTE", true, 300, 300, 1);
  auto tooltip = AppManager::currentTooltip();
  int closedEvents = 0;
  tooltip->addEventListener(TooltipEvent::ON_TOOLTIP_CLOSED, [&](rt::Event&) { ++closedEvents; });
  AppManager::closeTooltip();
  // Goes well past the one-second self-close, so a timer left running would add a second closed
  // event.
  app.h.advanceTime(2000);
  EXPECT_EQ(closedEvents, 1);
}

}  // namespace
