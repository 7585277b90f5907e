/*
 * Walks from the world map into the two topic screens and on to the owl's house, tapping the real
 * buttons. Along the way it checks when the loading indicator appears, which parameters the owl's
 * house receives and where things are placed on 4:3 and on a wide phone. Input during a screen
 * change is tested too. The tests share the expected parameter sets and the check of a topic's
 * header and music; each builds its own App and has to reach the world map first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "components/multimediaslider/MultimediaSliderMC.h"
#include "kit/windows/WindowMC.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"

namespace {

using screentest::tapAndReach;
using screentest::tapShowsLoading;
using shelltest::App;

std::shared_ptr<MobileButtonMC> mundoPlace(App& app, const char* name) {
  return app.section()->find<MobileButtonMC>(std::string("content_mc/") + name);
}

std::shared_ptr<MobileButtonMC> back(App& app) { return screentest::headerButton(app, "btnVolver_mc"); }

// What the owl's house must receive when entered from the first topic. The whole set is compared,
// so a missing picture, an extra key or another order of the pictures fails.
const Params kCasaBuhoFromMacro1 = {
    {"prevSection", "macro1"},
    {"imgBuho", {"img_buho_1_1.png", "img_buho_1_2.png"}},
    {"imgContenido",
     {"bm_contenido_1_1.jpg", "bm_contenido_1_2.jpg", "bm_contenido_1_3.jpg", "bm_contenido_1_4.jpg", "bm_contenido_1_5.jpg"}},
    {"assetsSwf", "macro1_assets"}};

const Params kCasaBuhoFromMacro2 = {
    {"prevSection", "macro2"},
    {"imgBuho", {"img_buho_2_1.png", "img_buho_2_2.png", "img_buho_2_3.png"}},
    {"imgContenido", {"bm_contenido_2_1.jpg", "bm_contenido_2_2.jpg", "bm_contenido_2_3.jpg"}},
    {"assetsSwf", "macro2_assets"}};

// What both topics have in common: their package, a header with back, music and sound buttons and
// nothing else, an action for the back button, and the world map's music.
void expectTopicSetUp(const OrvanSectionMC& topic, const char* package) {
  EXPECT_EQ(topic.assetPackage(), package);
  const auto& header = *topic.headerConfig;
  EXPECT_TRUE(header.showVolver && header.showBtnMusica && header.showBtnSonido);
  EXPECT_FALSE(header.showBtnAcercaDe || header.showPuntos || header.showPause || header.showConfig);
  EXPECT_TRUE(header.functionVolver);
  EXPECT_EQ(SoundManager::currentLoop()->soundId(), "loop_mundo.mp3");
}

TEST(TopicScreens, EachPackageLoadsBehindTheIndicatorOnTheFirstVisitOnly) {
  // Declared before the App so that it is listening while the App starts and is still there when
  // the App goes.
  testsupport::DebugLines debug;
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  auto loopBefore = SoundManager::currentLoop();

  EXPECT_TRUE(tapShowsLoading<SectionMacro1MC>(app, *mundoPlace(app, "btn1_mc")));
  expectTopicSetUp(*app.section(), AssetManager::MACRO1_ASSETS);
  // The same loop object, not just the same file: music started afresh would be another one.
  EXPECT_EQ(SoundManager::currentLoop(), loopBefore) << "the world music goes on";
  EXPECT_EQ(debug.count("track event SectionMacro1/init"), 1u);
  auto animation = app.section()->child<rt::Container>("animacion_mc");
  ASSERT_TRUE(animation);
  EXPECT_FALSE(animation->mouseEnabled());
  EXPECT_FALSE(animation->mouseChildren());
  // Placed from the visible edges, which on a 4:3 display are the design area's own.
  EXPECT_EQ(app.section()->getChildByName("fondo_mc")->y(), 0);
  // Offsets from the right and bottom edges, here 700 and 497. The phone test uses the same
  // offsets with another bottom edge.
  EXPECT_EQ(app.section()->getChildByName("btnCasaBuho_mc")->x(), 1024 - 324);
  EXPECT_EQ(app.section()->getChildByName("btnCasaBuho_mc")->y(), 768 - 271);

  // Leaving a topic doesn't drop its package, so coming back to it shows no indicator.
  EXPECT_FALSE(tapShowsLoading<SectionMundoMC>(app, *back(app)));
  EXPECT_FALSE(tapShowsLoading<SectionMacro1MC>(app, *mundoPlace(app, "btn1_mc")));
  EXPECT_FALSE(tapShowsLoading<SectionMundoMC>(app, *back(app)));

  EXPECT_TRUE(tapShowsLoading<SectionMacro2MC>(app, *mundoPlace(app, "btn4_mc")));
  expectTopicSetUp(*app.section(), AssetManager::MACRO2_ASSETS);
  EXPECT_EQ(debug.count("track event SectionMacro2/init"), 1u);
  EXPECT_FALSE(tapShowsLoading<SectionMundoMC>(app, *back(app)));
  EXPECT_FALSE(tapShowsLoading<SectionMacro2MC>(app, *mundoPlace(app, "btn4_mc")));
  // The event counts visits, not loads: two by now, although the package was loaded once.
  EXPECT_EQ(debug.count("track event SectionMacro2/init"), 2u);
}

TEST(TopicScreens, GameBackAndOwlHouseRefuseInputWhileANavigationRuns) {
  App app;
  ASSERT_TRUE(screentest::reachMundo(app));
  ASSERT_TRUE(tapAndReach<SectionMacro1MC>(app, *mundoPlace(app, "btn1_mc")));
  auto topic = app.main->navigator->currentSection;
  auto game = topic->find<MobileButtonMC>("content_mc/btnJuego_mc");
  auto casa = topic->child<MobileButtonMC>("btnCasaBuho_mc");
  ASSERT_TRUE(game && casa);
  // While the busy counter is up, none of the three does anything.
  Globals::progress();
  for (const auto& button : {game, casa, back(app)}) screentest::tapOn(app, *button);
  EXPECT_FALSE(app.main->navigator->nextSection);
  // Must match the progress() above. With the counter still up, the wait for the owl's house would
  // never see the screen settle.
  Globals::complete();

  // A second tap on any of them while the change to the owl's house runs does nothing.
  screentest::tapOn(app, *casa);
  // Kept to compare identity: a second tap that started another change would put a different
  // object here, even one of the same class.
  auto requested = app.main->navigator->nextSection;
  ASSERT_TRUE(std::dynamic_pointer_cast<SectionCasaBuhoMC>(requested));
  // Taps again at four moments of the change, two ticks apart, since a button might refuse at its
  // start and accept later on.
  for (int i = 0; i < 4; ++i) {
    app.h.tick(2);
    for (const auto& button : {casa, game, back(app)}) screentest::tapOn(app, *button);
    EXPECT_EQ(app.main->navigator->nextSection, requested);
  }
  ASSERT_TRUE(app.reach<SectionCasaBuhoMC>());
  EXPECT_EQ(app.main->navigator->currentSection, requested);
  EXPECT_EQ(requested->sectionParams, kCasaBuhoFromMacro1);
  // The extra taps must also leave no such line in the log.
  const auto& lines = Main::loggedLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("screen change under way", 0) == 0; }),
            0);
}

// On a wide phone the visible area is shorter than the design area: the topic's pictures hang
// from its top, the owl's house button keeps its distance from the lower-right corner, and the
// owl's house places its book button from the lower-left one.
TEST(TopicScreens, HydrationTopicOnAPhoneShapeAndItsOwlHouse) {
  App app(1170, 540);  // the shape of a 2340 x 1080 phone
  ASSERT_TRUE(screentest::reachMundo(app));
  // The visible area is centred on the design area, whose middle is at 384. A top edge beyond 100
  // means a visible height under 568, so the offsets below really differ from the 4:3 ones.
  const double top = 384 - Globals::APP_HEIGHT / 2, bottom = 384 + Globals::APP_HEIGHT / 2;
  ASSERT_GT(top, 100);
  EXPECT_TRUE(tapShowsLoading<SectionMacro2MC>(app, *mundoPlace(app, "btn4_mc")));
  auto topic = app.main->navigator->currentSection;
  EXPECT_FALSE(topic->getChildByName("animacion_mc"));
  const double fondoX = topic->getChildByName("fondo_mc")->x();
  for (const char* name : {"fondo_mc", "content_mc"}) EXPECT_DOUBLE_EQ(topic->getChildByName(name)->y(), top) << name;
  EXPECT_DOUBLE_EQ(topic->getChildByName("fondo_mc")->x(), fondoX);
  auto casa = topic->child<MobileButtonMC>("btnCasaBuho_mc");
  EXPECT_DOUBLE_EQ(casa->x(), 1024 - 324);
  EXPECT_DOUBLE_EQ(casa->y(), bottom - 271);

  // No indicator: the owl's house takes its pictures from the package that the topic has already
  // loaded.
  EXPECT_FALSE(tapShowsLoading<SectionCasaBuhoMC>(app, *casa));
  auto* casaBuho = app.sectionAs<SectionCasaBuhoMC>();
  EXPECT_EQ(casaBuho->sectionParams, kCasaBuhoFromMacro2);
  EXPECT_EQ(casaBuho->slider()->numPages(), 3u);
  auto book = casaBuho->child<MobileButtonMC>("btnContenido_mc");
  // 512 less half the visible width is the left visible edge, and the button stands 23 from it.
  EXPECT_DOUBLE_EQ(book->x(), 512 - Globals::APP_WIDTH / 2 + 23);
  EXPECT_DOUBLE_EQ(book->y(), bottom - 195);
  screentest::tapOn(app, *book);
  app.h.advanceTime(1100);
  ASSERT_EQ(app.main->windowsHolder_mc->numChildren(), 1u);
  auto window = std::dynamic_pointer_cast<WindowMC>(app.main->windowsHolder_mc->getChildAt(0));
  // The window gets the owl's house's imgContenido list under the name "images", together with the
  // package to find it in.
  EXPECT_EQ(window->windowParams, (Params{{"assetsSwf", "macro2_assets"}, {"images", kCasaBuhoFromMacro2["imgContenido"]}}));
  auto slider = window->find<MultimediaSliderMC>("content_mc/slider_mc");
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->numPages(), 3u);
  EXPECT_EQ(slider->images, kCasaBuhoFromMacro2["imgContenido"].get<std::vector<std::string>>());
  window->close();
  // While the cover is fading it takes presses, so the tap on the back button has to wait for it.
  ASSERT_TRUE(screentest::waitForCoverGone(app));

  // Back leads to the topic named in prevSection, not to the world map.
  EXPECT_FALSE(tapShowsLoading<SectionMacro2MC>(app, *back(app)));
}

}  // namespace
