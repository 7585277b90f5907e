/*
 * Runs two Applications one after the other in one process and checks that the second sees nothing
 * of the first. Each run first expects fresh services and a fresh runtime, then dirties both and
 * ends, so the second pass meets whatever the first failed to clear. The stage with its loop, the
 * save folder and the traces live outside the runs, because they must outlast every Application. A
 * shorter test checks that the gateway's address follows the server path.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/AppData.h"
#include "data/DeviceData.h"
#include "events/GlobalEvent.h"
#include "kit/logger/LogBook.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/WavBytes.h"
#include "runtime/AudioDevice.h"
#include "runtime/Container.h"
#include "runtime/HttpClient.h"
#include "runtime/Library.h"
#include "runtime/Loop.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"
#include "runtime/Storage.h"
#include "shell/Application.h"
#include "shell/Globals.h"
#include "support/HeadlessStage.h"
#include "support/ScratchFolder.h"

namespace {

// What a run leaves in every service, each as the next run must not see it.
void leaveTracesEverywhere() {
  // Raises the busy count and leaves it raised; the next run must read 0.
  Globals::progress();
  Globals::APP_WIDTH = 2000;
  Globals::Y_WINDOW_IN = -900;
  Globals::setServerPath("http://elsewhere.test/");
  Globals::getInstance().addEventListener(GlobalEvent::ON_OPEN_SECTION, [](rt::Event&) {});
  PHPGateway::TIMEOUT_MS = 5;
  AppData::loadInitialData();
  // One recorded game changes both the best score and the number of games, which expectFreshStart
  // reads separately.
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
  // join returns an error when it fails, so an empty result means the symbol really is in the
  // library and its later absence proves something.
  ASSERT_FALSE(AssetManager::library().join(std::move(package)));
}

// What a run leaves in the runtime: a request under way, a sound playing whose channel outlives the
// run, and the storage folders sent elsewhere.
struct RuntimeTraces {
  // Set through a reference held by the request's callback, so the traces must outlive any request
  // that could still answer.
  bool requestAnswered = false;
  std::shared_ptr<rt::SoundChannel> leftPlaying;
};

const std::filesystem::path kElsewhere = "/nonexistent/left-behind";

std::vector<std::filesystem::path> installPlaces() { return rt::Storage::installPlaces("aventura", "app_assets.pkg"); }

void leaveRuntimeTraces(RuntimeTraces& traces) {
  // The application ends before the loop ticks again, so the request is still pending when its
  // client goes.
  rt::HttpClient::current().postForm("http://127.0.0.1:9/", {}, 60000,
                                     [&traces](const rt::HttpResponse&) { traces.requestAnswered = true; });
  traces.leftPlaying = rt::Sound::fromBytes(testsound::wavBytes(5000))->play(0, 1, true);
  // Exactly one sound may play here, which is why expectNothingReachesBack stops its own sound
  // before it returns.
  ASSERT_EQ(Mix_Playing(-1), 1);
  rt::Storage::redirectPrivateFolder(kElsewhere);
  rt::Storage::redirectInstallFolder(kElsewhere);
}

// The loop is the stage's, which outlives every application; the folders are the ones set
// around the applications, not the last one's.
void expectFreshRuntime(rt::Loop& stageLoop, const std::filesystem::path& saves,
                        const std::vector<std::filesystem::path>& realPlaces) {
  // Addresses are compared: it must be the very loop the stage owns, not an equal one.
  EXPECT_EQ(&rt::Loop::current(), &stageLoop);
  ASSERT_TRUE(rt::HttpClient::exists());
  EXPECT_EQ(rt::HttpClient::current().pendingCount(), 0u);
  // Must be checked before any sound is played in this run, since playing one opens the device.
  EXPECT_FALSE(rt::AudioDevice::isOpen());
  EXPECT_EQ(rt::Storage::privateFolder("aventura-test", "application").folder(), saves);
  EXPECT_EQ(installPlaces(), realPlaces);
}

// A channel kept from the last run's output must not reach the sound that now plays on the same
// mixer channel, and the last run's request never answers.
void expectNothingReachesBack(RuntimeTraces& traces, testsupport::HeadlessStage& h) {
  // Started before the old channel is stopped, so that it already occupies the mixer channel the
  // old one used. A channel object that still acted on the mixer would then silence it, and the
  // count would fall from 1 to 0.
  auto fresh = rt::Sound::fromBytes(testsound::wavBytes(5000))->play(0, 1, true);
  ASSERT_EQ(Mix_Playing(-1), 1) << "the last run's sound still plays";
  traces.leftPlaying->stop();
  EXPECT_EQ(Mix_Playing(-1), 1) << "stopping the old channel stopped the new sound";
  // Ten rounds of up to 20 ms of network waiting, each followed by a tick, give a late answer of
  // the old request a chance to be delivered.
  for (int i = 0; i < 10; ++i) {
    rt::HttpClient::current().waitForNetwork(20);
    h.tick();
  }
  EXPECT_FALSE(traces.requestAnswered);
  fresh->stop();
}

void expectFreshStart() {
  EXPECT_EQ(Globals::busyCount(), 0);
  EXPECT_EQ(Globals::APP_WIDTH.get(), Globals::DEFAULT_WIDTH);
  EXPECT_EQ(Globals::Y_WINDOW_IN.get(), 0);
  // The address is the base and the script name simply put together, and the gateway must hold the
  // same one.
  EXPECT_EQ(Globals::EXECUTE_FILE.get(), std::string(settings::kServerBaseUrl) + Globals::EXECUTE_SCRIPT);
  EXPECT_EQ(PHPGateway::EXECUTE_FILE.get(), Globals::EXECUTE_FILE.get());
  EXPECT_EQ(PHPGateway::TIMEOUT_MS.get(), 20000);
  EXPECT_FALSE(Globals::getInstance().hasEventListener(GlobalEvent::ON_OPEN_SECTION));
  EXPECT_EQ(AppData::getBestScore(AppData::GAME_SAPO), 0);
  EXPECT_EQ(AppData::getTotGames(AppData::GAME_SAPO), 0);
  EXPECT_FALSE(AppData::SAPO_INSTRUCCIONES.get());
  EXPECT_EQ(AppData::currentDataUsuario()->nombre, "");
  // A new identifier cannot be predicted, so the check is only that the old one is gone.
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
  const auto realPlaces = installPlaces();
  // Kept outside the loop: the second run needs the channel left by the first, and the callbacks
  // refer to it.
  RuntimeTraces traces;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    auto application = std::make_unique<Application>(h.loop());
    expectFreshStart();
    expectFreshRuntime(h.loop(), saves.path(), realPlaces);
    // Skipped in the first run, which has no predecessor.
    if (traces.leftPlaying) expectNothingReachesBack(traces, h);
    leaveTracesEverywhere();
    leaveRuntimeTraces(traces);
    application.reset();
  }
  // Nothing of the last application is left around it either.
  EXPECT_FALSE(rt::HttpClient::exists());
  EXPECT_EQ(&rt::Loop::current(), &h.loop());
  EXPECT_EQ(rt::Storage::privateFolder("aventura-test", "application").folder(), saves.path());
  EXPECT_EQ(installPlaces(), realPlaces);
  // This redirect was made outside any application, so no application's end takes it back. It is
  // cleared here, before the scratch folder goes.
  rt::Storage::redirectPrivateFolder({});
}

TEST(Application, TheGatewayFollowsTheServersAddress) {
  testsupport::HeadlessStage h;
  Application application(h.loop());
  // The path ends in a slash because the script name is appended as it is, with no separator
  // added.
  Globals::setServerPath("http://elsewhere.test/juego/");
  EXPECT_EQ(Globals::EXECUTE_FILE.get(), "http://elsewhere.test/juego/app/plavo/execute.php");
  EXPECT_EQ(PHPGateway::EXECUTE_FILE.get(), Globals::EXECUTE_FILE.get());
}

}  // namespace
