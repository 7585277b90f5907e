#pragma once
// A runner on a headless stage, with a small "macro2_assets" package of its own: every tile
// picture at the size the game's rules rely on, the puma's clips, the flower and the splash, and
// the game's layout with its layers and gauges.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../managers/PackageFiles.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "sections/hidratacion/data/HidratacionData.h"
#include "shell/Application.h"
#include "shell/ApplicationClasses.h"
#include "shell/Globals.h"
#include "support/HeadlessStage.h"

namespace runnertest {

struct PictureSize {
  const char* name;
  double width;
  double height;
};

// Stones and cacti as tall as their rules need; posts wide enough for the first row at x -185.
inline const std::vector<PictureSize>& pictureSizes() {
  static const std::vector<PictureSize> sizes = {
      {"montañas.png", 933, 182},         {"piso_1.png", 285, 120},  {"piso_2.png", 167, 120},
      {"plataforma_flotante_1.png", 160, 60}, {"plataforma_flotante_2.png", 167, 60},
      {"agua_top.png", 364, 71},          {"agua_bottom.png", 364, 13}, {"postes.png", 190, 90},
      {"piedra.png", 200, 180},           {"piedra_2.png", 110, 60}, {"piedra_4.png", 150, 130},
      {"gota.png", 32, 40},               {"cactus_2.png", 73, 100}, {"cactus_1.png", 142, 200},
  };
  return sizes;
}

// Frame counts of the clips. The splash outlasts the fall to the bottom, so the ending must wait for it.
inline const std::map<std::string, int>& clipFrames() {
  static const std::map<std::string, int> frames = {
      {"juego2_puma_reposo_mc", 1}, {"juego2_puma_run_mc", 12},    {"juego2_puma_up_mc", 8},
      {"juego2_puma_down_mc", 8},   {"juego2_puma_choque_mc", 1},  {"juego2_puma_ganaste_mc", 20},
      {"juego2_flor_mc", 10},       {"juego2_gotas_mc", 20},
  };
  return frames;
}

constexpr double AGUA_BOTTOM_Y = 700;

inline std::string layer(const std::string& symbol, const std::string& instance, double y = 0) {
  return R"({"keyframes":[{"frame":1,"symbol":")" + symbol + R"(","instance":")" + instance + R"(","y":)" +
         std::to_string(y) + "}]}";
}

inline std::string manifest(const std::vector<std::string>& leaveOut) {
  auto skipped = [&](const std::string& name) {
    for (const auto& s : leaveOut)
      if (s == name) return true;
    return false;
  };
  std::string symbols;
  auto add = [&](const std::string& name, const std::string& body) {
    if (skipped(name)) return;
    if (!symbols.empty()) symbols += ",";
    symbols += "\"" + name + "\":" + body;
  };
  for (const auto& p : pictureSizes())
    add(p.name, R"({"kind":"picture","file":"p.png","width":)" + std::to_string(p.width) +
                    R"(,"height":)" + std::to_string(p.height) + "}");
  for (const auto& [name, frames] : clipFrames()) add(name, R"({"kind":"clip","frames":)" + std::to_string(frames) + "}");
  add("fx/holder", R"({"kind":"clip","frames":1})");
  add("fx/tiempo", R"({"kind":"text","width":120,"height":40,"size":30,"color":"#000000"})");
  add("fx/timer", R"({"kind":"clip","frames":1,"class":"TimerHidratacionMC","layers":[)" + layer("fx/tiempo", "tiempo_txt") +
                      "]}");
  add("fx/energia", R"({"kind":"clip","frames":101,"class":"EnergiaHidratacionMC"})");
  std::string layers;
  for (const auto& [instance, y] : std::vector<std::pair<std::string, double>>{
           {"montanasHolder_mc", 400},
           {"elementosFondoHolder_mc", 0},
           {"elementosEstaticosBottomHolder_mc", 0},
           {"elementosPlataformasHolder_mc", 0},
           {"aguaTopHolder_mc", AGUA_BOTTOM_Y + 13},
           {"aguaBottomHolder_mc", AGUA_BOTTOM_Y},
           {"elementosEstaticosTopHolder_mc", 0},
           {"elementosComidaHolder_mc", 0},
           {"elementosInteractivosHolder_mc", 0},
           {"personajeHolder_mc", 0},
       }) {
    layers += layer("fx/holder", instance, y) + ",";
  }
  layers += layer("fx/timer", "timer_mc") + "," + layer("fx/energia", "energia_mc");
  add("juego2_juego_mc", R"({"kind":"clip","frames":1,"class":"JuegoHidratacionMC","layers":[)" + layers + "]}");
  return R"({"package":"macro2_assets","symbols":{)" + symbols + "}}";
}

// The stage, the package and one game laid out on the stage (not yet started).
class RunnerTest : public ::testing::Test {
 protected:
  testsupport::HeadlessStage h{1024, 768};
  testpkg::InstallFolder install;
  std::unique_ptr<Application> application;
  std::shared_ptr<JuegoHidratacionMC> game;

  void SetUp() override { SetUpWith({}); }
  void TearDown() override {
    if (game) game->removeFromParent();
    game.reset();
    application.reset();
    HidratacionData::SHOW_MONTANAS = true;
    HidratacionData::TESTING = false;
  }

  // The package without the named symbols.
  void SetUpWith(const std::vector<std::string>& leaveOut) {
    application = std::make_unique<Application>(h.loop());
    AssetManager::init();
    ApplicationClasses::bind(AssetManager::library().classes());
    install.write("macro2_assets", testpkg::zipped(manifest(leaveOut), {{"p.png", testpkg::pngBytes(8)}}));
    bool loaded = false;
    const rt::Connection heard = AssetManager::getInstance().connect("onAssetsLoadeds", [&](rt::Event&) { loaded = true; });
    AssetManager::loadAssets(AssetManager::MACRO2_ASSETS);
    ASSERT_TRUE(testpkg::tickUntil(h.clock(), h.loop(), [&] { return loaded; }));
  }

  // A new game on the stage, laid out by its init.
  void makeGame() {
    if (game) game->removeFromParent();
    game = std::dynamic_pointer_cast<JuegoHidratacionMC>(
        AssetManager::getMovieClip("juego2_juego_mc", AssetManager::MACRO2_ASSETS));
    ASSERT_TRUE(game);
    h.stage().addChild(game);
    game->init();
  }
  void startGame() {
    makeGame();
    game->startGame();
  }

  PersonajeHidratacionMC& puma() { return *game->personaje(); }
  // Frames of play, one per tick.
  void frames(int n) { h.tick(n); }
  void press() {
    h.stage().pointerDown({500, 300});
    h.stage().pointerUp({500, 300});
  }
  // Runs frames until the puma stands on the first platform.
  void landFirst() { frames(4); }

  // Takes the level's own drops out of play, so a test's drops are the only ones drunk.
  void withoutLevelDrops() {
    auto gone = [](const ElementoPtr& e) {
      if (auto comida = std::dynamic_pointer_cast<ElementoComidaMC>(e)) comida->status = ElementoComidaMC::STATUS_COMIDO;
    };
    for (const auto& e : game->currentElements()) gone(e);
    for (const auto& e : game->waitingElements()) gone(e);
  }

  // How many effects of that name were started since the last clear.
  static int played(const std::string& name) {
    int n = 0;
    for (const auto& e : SoundManager::effects()) n += e->soundId() == name;
    return n;
  }
};

}  // namespace runnertest
