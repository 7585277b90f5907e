#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/AppData.h"
#include "data/DeviceData.h"
#include "events/GlobalEvent.h"
#include "kit/logger/LogBook.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/Container.h"
#include "runtime/Library.h"
#include "runtime/Storage.h"
#include "shell/Application.h"
#include "shell/Globals.h"
#include "support/HeadlessStage.h"
#include "support/ScratchFolder.h"

namespace {

// What a run leaves in every service, each as the next run must not see it.
void leaveTracesEverywhere() {
  Globals::progress();
  Globals::APP_WIDTH = 2000;
  Globals::Y_WINDOW_IN = -900;
  Globals::setServerPath("http://elsewhere.test/");
  Globals::getInstance().addEventListener(GlobalEvent::ON_OPEN_SECTION, [](rt::Event&) {});
  PHPGateway::TIMEOUT_MS = 5;
  AppData::loadInitialData();
  AppData::addGame(AppData::GAME_SAPO, 40);
  AppData::SAPO_INSTRUCCIONES = true;
  AppData::currentDataUsuario()->nombre = "Ana";
  DeviceData::setUuid("first-run");
  SoundManager::setMusica(false);
  SoundManager::setVolSonido(0.25);
  LogBook::write("first run");
  AssetManager::setTarget(std::make_shared<rt::Container>());
  rt::PackageContents package{"left_behind", {}};
  package.symbols.emplace_back("left_mc", std::make_shared<rt::ClipDefinition>());
  ASSERT_FALSE(AssetManager::library().join(std::move(package)));
}

void expectFreshStart() {
  EXPECT_EQ(Globals::busyCount(), 0);
  EXPECT_EQ(Globals::APP_WIDTH.get(), Globals::DEFAULT_WIDTH);
  EXPECT_EQ(Globals::Y_WINDOW_IN.get(), 0);
  EXPECT_EQ(Globals::EXECUTE_FILE.get(), std::string(settings::kServerBaseUrl) + Globals::EXECUTE_SCRIPT);
  EXPECT_EQ(PHPGateway::EXECUTE_FILE.get(), Globals::EXECUTE_FILE.get());
  EXPECT_EQ(PHPGateway::TIMEOUT_MS.get(), 20000);
  EXPECT_FALSE(Globals::getInstance().hasEventListener(GlobalEvent::ON_OPEN_SECTION));
  EXPECT_EQ(AppData::getBestScore(AppData::GAME_SAPO), 0);
  EXPECT_EQ(AppData::getTotGames(AppData::GAME_SAPO), 0);
  EXPECT_FALSE(AppData::SAPO_INSTRUCCIONES.get());
  EXPECT_EQ(AppData::currentDataUsuario()->nombre, "");
  EXPECT_NE(DeviceData::uuid(), "first-run");
  EXPECT_TRUE(SoundManager::musica());
  EXPECT_EQ(SoundManager::volSonido(), 1);
  EXPECT_TRUE(LogBook::lines().empty());
  EXPECT_FALSE(AssetManager::target());
  EXPECT_FALSE(AssetManager::library().has("left_mc"));
}

TEST(Application, ASecondApplicationInTheSameProcessStartsFromNothing) {
  testsupport::HeadlessStage h;
  const testsupport::ScratchFolder saves("application-test");
  rt::Storage::redirectPrivateFolder(saves.path());
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    auto application = std::make_unique<Application>();
    expectFreshStart();
    leaveTracesEverywhere();
    application.reset();
  }
  rt::Storage::redirectPrivateFolder({});
}

TEST(Application, TheGatewayFollowsTheServersAddress) {
  Application application;
  Globals::setServerPath("http://elsewhere.test/juego/");
  EXPECT_EQ(Globals::EXECUTE_FILE.get(), "http://elsewhere.test/juego/app/plavo/execute.php");
  EXPECT_EQ(PHPGateway::EXECUTE_FILE.get(), Globals::EXECUTE_FILE.get());
}

}  // namespace
