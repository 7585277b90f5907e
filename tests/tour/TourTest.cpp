// The screenshot tour of the shell, the world map, the topic screens and the owl's houses. Each
// TEST_P(Tour, ...) of this folder runs at the three shapes instantiated here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../screens/ScreenFixture.h"
#include "../shell/AppFixture.h"
#include "TourFixture.h"
#include "kit/windows/WindowMC.h"
#include "sections/SectionCasaBuhoMC.h"
#include "sections/SectionInicioMC.h"
#include "sections/SectionMacro1MC.h"
#include "sections/SectionMacro2MC.h"
#include "sections/SectionMundoMC.h"
#include "windows/OrvanWindowMC.h"
#include "windows/WindowContenidoEducativoMC.h"

namespace tour {

// Drives the app as a player would and saves a picture at each stop. Tests wait with reach until a
// section is there, then tick a fixed number of frames before the shot. Sections are replaced on
// the way, so buttons are looked up again from the current section before each tap. The
// instantiation at the end gives the shapes to the Tour tests.
TEST_P(Tour, ShellScreens) {
  shelltest::App app(GetParam().width, GetParam().height);
  app.h.tick(40);
  shoot(app, "01_loading");
  ASSERT_TRUE(app.reach<SectionInicioMC>());
  app.h.tick(45);
  shoot(app, "02_inicio");
  auto window = Globals::openWindow("acercaDe");
  ASSERT_TRUE(window);
  app.h.tick(45);
  shoot(app, "03_acercade");
}

// The world map with each place's tooltip, both topic screens, their owl's houses with a turned
// page, the content window and the instructions window.
TEST_P(Tour, WorldTopicsAndOwlHouses) {
  using screentest::tapOn;
  shelltest::App app(GetParam().width, GetParam().height);
  ASSERT_TRUE(screentest::reachMundo(app));
  app.h.tick(10);
  shoot(app, "10_mundo");
  for (const char* place : {"btn1_mc", "btn2_mc", "btn3_mc", "btn4_mc"}) {
    auto button = app.section()->find<MobileButtonMC>(std::string("content_mc/") + place);
    ASSERT_TRUE(button);
    const rt::Point p = screentest::centreOf(*button);
    screentest::pressAt(app, p);
    app.h.tick(12);
    shoot(app, std::string("11_mundo_tooltip_") + place);
    screentest::releaseAt(app, {p.x + 60, p.y});  // slid away: stays on the map
  }

  auto walk = [&](const char* place, const char* name, auto reached) {
    tapOn(app, *app.section()->find<MobileButtonMC>(std::string("content_mc/") + place));
    app.h.tick(20);
    shoot(app, std::string(name) + "_cargando");
    ASSERT_TRUE(reached());
    app.h.tick(10);
    shoot(app, name);
    tapOn(app, *app.section()->getChildByName("btnCasaBuho_mc"));
    ASSERT_TRUE(app.reach<SectionCasaBuhoMC>());
    app.h.tick(10);
    shoot(app, std::string(name) + "_casabuho");
    tapOn(app, *app.section()->findByPath("content_mc/btnNext_mc"));
    app.h.tick(20);
    shoot(app, std::string(name) + "_casabuho_pagina2");
    tapOn(app, *app.section()->getChildByName("btnContenido_mc"));
    app.h.tick(40);
    shoot(app, std::string(name) + "_contenido");
    auto window = std::dynamic_pointer_cast<WindowContenidoEducativoMC>(app.main->windowsHolder_mc->getChildAt(0));
    ASSERT_TRUE(window);
    tapOn(app, *window->control<MobileButtonMC>("btnNext_mc"));
    app.h.tick(20);
    shoot(app, std::string(name) + "_contenido_pagina2");
    tapOn(app, *window->control<MobileButtonMC>("btnCerrar_mc"));
    ASSERT_TRUE(screentest::waitForCoverGone(app));
    tapOn(app, *screentest::headerButton(app, "btnVolver_mc"));
    ASSERT_TRUE(reached());
    tapOn(app, *screentest::headerButton(app, "btnVolver_mc"));
    ASSERT_TRUE(app.reach<SectionMundoMC>());
  };
  walk("btn1_mc", "20_macro1", [&] { return app.reach<SectionMacro1MC>(); });
  walk("btn4_mc", "30_macro2", [&] { return app.reach<SectionMacro2MC>(); });

  // The game's instruction pages once they are drawn; until then two of the topic's own pictures.
  const bool instructionsDrawn = AssetManager::getImage("instrucciones_1_1.png", AssetManager::MACRO1_ASSETS) != nullptr;
  const std::vector<std::string> pages =
      instructionsDrawn ? std::vector<std::string>{"instrucciones_1_1.png", "instrucciones_1_2.png", "instrucciones_1_3.png",
                                                   "instrucciones_1_4.png", "instrucciones_1_5.png"}
                        : std::vector<std::string>{"img_buho_1_1.png", "bm_contenido_1_1.jpg"};
  auto instructions =
      Globals::openWindow("instrucciones", {{"assetsSwf", AssetManager::MACRO1_ASSETS}, {"images", pages}});
  ASSERT_TRUE(instructions);
  app.h.tick(40);
  shoot(app, "40_instrucciones");
  // Back from the first page wraps to the last one.
  auto window = std::dynamic_pointer_cast<OrvanWindowMC>(instructions);
  ASSERT_TRUE(window);
  tapOn(app, *window->control<MobileButtonMC>("btnPrev_mc"));
  app.h.tick(20);
  shoot(app, "41_instrucciones_ultima");
}

// The shape becomes the end of the test's name, such as 1024x768, the same text that shoot puts at
// the front of the picture's file name.
INSTANTIATE_TEST_SUITE_P(Shapes, Tour, ::testing::Values(Shape{1024, 768}, Shape{1920, 1080}, Shape{2340, 1080}),
                         [](const auto& testInfo) {
                           return std::to_string(testInfo.param.width) + "x" + std::to_string(testInfo.param.height);
                         });

}  // namespace tour
