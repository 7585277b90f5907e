#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PackageFiles.h"
#include "events/AssetManagerEvent.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/RuntimeScope.h"
#include "runtime/Storage.h"

namespace {

struct GameSound {
  const char* name;
  const char* package;
};

// Every sound the game plays, in the package it is asked for from.
const GameSound kGameSounds[] = {
    {"loop_mundo.mp3", "app_assets"},       {"snd_boton.mp3", "app_assets"},
    {"loop_arcade1.mp3", "macro1_assets"},  {"snd_lengua.mp3", "macro1_assets"},
    {"snd_comida_bien.mp3", "macro1_assets"}, {"snd_comida_mal.mp3", "macro1_assets"},
    {"loop_arcade2.mp3", "macro2_assets"},  {"snd_pasto.mp3", "macro2_assets"},
    {"snd_salto.mp3", "macro2_assets"},     {"snd_gota.mp3", "macro2_assets"},
    {"snd_agua.mp3", "macro2_assets"},      {"snd_gane.mp3", "macro2_assets"},
    {"snd_perdi.mp3", "macro2_assets"},     {"snd_cactus.mp3", "macro2_assets"},
    {"snd_rebote.mp3", "macro2_assets"},
};

// The packages built with the game, loaded the way the game loads them.
class GameSoundsTest : public ::testing::Test {
 protected:
  rt::ManualClock clock;
  // The test's own audio output and install folder, gone with it.
  rt::RuntimeScope runtime;
  rt::Loop loop{clock, 30};
  ServiceState<AssetManager::State> assetState;
  ServiceState<SoundManager::State> soundState;

  void SetUp() override {
    AssetManager::init();
    // Tests run in the build folder, where the packages are built next to the game.
    rt::Storage::redirectInstallFolder(std::filesystem::current_path());
  }

  bool load(const std::string& package) {
    bool ok = false, done = false;
    auto& assets = AssetManager::getInstance();
    const rt::Connection loaded = assets.connect(AssetManagerEvent::ON_ASSETS_LOADEDS, [&](rt::Event&) { ok = done = true; });
    const rt::Connection failed = assets.connect(AssetManagerEvent::ON_ERROR, [&](rt::Event&) { done = true; });
    AssetManager::loadAssets(package);
    testpkg::tickUntil(clock, loop, [&] { return done; });
    return ok;
  }
};

TEST_F(GameSoundsTest, EverySoundIsInItsPackageAndDecodes) {
  for (const char* package : {AssetManager::APP_ASSETS, AssetManager::MACRO1_ASSETS, AssetManager::MACRO2_ASSETS}) {
    ASSERT_TRUE(load(package)) << package;
  }
  for (const GameSound& s : kGameSounds) {
    auto sound = AssetManager::getSound(s.name, s.package);
    ASSERT_NE(sound, nullptr) << s.name;
    EXPECT_GT(sound->lengthMs(), 50) << s.name;
  }
}

TEST_F(GameSoundsTest, TheWorldLoopPlaysFromTheApplicationPackage) {
  ASSERT_TRUE(load(AssetManager::APP_ASSETS));
  SoundManager::init();
  SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
  const auto& music = SoundManager::currentLoop();
  ASSERT_TRUE(music && music->hasSound());
  EXPECT_TRUE(music->isPlaying());
  clock.advance(1000);
  loop.tick();
  EXPECT_NEAR(music->positionMs(), 1000, 0.1);
}

}  // namespace
