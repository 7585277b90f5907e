/*
 * Checks how SoundManager handles one looping track and a bounded list of effects, using two small
 * packages of generated tones that are written and loaded before each test. Requests go in through
 * playLoop and playSoundEffect; the results are read from the DataSound objects the manager lists
 * and from the SDL_mixer channels that are sounding. Positions follow the manual clock, which
 * `advance` moves before it ticks the loop. The music and sound switches and the foreground
 * reports change the manager's shared state, so the order of calls within a test matters.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PackageFiles.h"
#include "WavBytes.h"
#include "data/DataSound.h"
#include "events/AssetManagerEvent.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "runtime/AudioDevice.h"
#include "runtime/Foreground.h"

namespace {

// Sound lengths, in ms, of the stand-in packages.
constexpr int kWorldLoop = 1000;
constexpr int kArcadeLoop = 1500;
constexpr int kButton = 100;
// Long enough that eleven effects started 10 ms apart are all still playing when the last one
// starts.
constexpr int kDrop = 5000;

// Builds the manifest by joining text, with a comma before each entry but the first. An entry
// {"snd_boton.mp3", 100} becomes "snd_boton.mp3":{"kind":"sound","file":"snd_boton.mp3.wav"}.
// Names are not escaped, so they must not contain quotes or backslashes.
testpkg::Bytes soundPackage(const std::string& package, const std::vector<std::pair<std::string, int>>& sounds) {
  std::string symbols;
  std::map<std::string, testpkg::Bytes> files;
  for (const auto& [name, ms] : sounds) {
    const std::string file = name + ".wav";
    symbols += (symbols.empty() ? "" : ",") + ("\"" + name + "\":{\"kind\":\"sound\",\"file\":\"" + file + "\"}");
    files[file] = *testsound::wavBytes(ms);
  }
  return testpkg::zipped(R"({"package":")" + package + R"(","symbols":{)" + symbols + "}}", files);
}

class SoundManagerTest : public testpkg::PackageTest {
 protected:
  ServiceState<SoundManager::State> soundState;

  void SetUp() override {
    // The base set-up initialises AssetManager and has to be called by hand, as this override
    // replaces it. The package files must then exist before loadAll asks for them, and loadAll
    // returns once both are announced, so tests can play their sounds at once.
    PackageTest::SetUp();
    SoundManager::init();
    install.write("app_assets", soundPackage("app_assets", {{"loop_mundo.mp3", kWorldLoop}, {"snd_boton.mp3", kButton}}));
    install.write("macro2_assets",
                  soundPackage("macro2_assets", {{"loop_arcade2.mp3", kArcadeLoop}, {"snd_gota.mp3", kDrop}}));
    loadAll({"app_assets", "macro2_assets"});
  }

  void advance(double ms) {
    clock.advance(ms);
    loop.tick();
  }
  // Needs a current loop: currentLoop() is null when none is chosen, as the end of the first test
  // shows.
  static double loopPosition() { return SoundManager::currentLoop()->positionMs(); }
  // Volumes of the mixer channels that are sounding, 0 to 128.
  static std::vector<int> sounding() {
    std::vector<int> volumes;
    for (int ch = 0; ch < rt::AudioDevice::kMixerChannels; ++ch) {
      if (Mix_Playing(ch)) volumes.push_back(Mix_Volume(ch, -1));
    }
    return volumes;
  }
};

TEST_F(SoundManagerTest, ScreensSharingALoopDoNotRestartIt) {
  SoundManager::playLoop("loop_mundo.mp3", "app_assets");
  const auto world = SoundManager::currentLoop();
  ASSERT_TRUE(world->isPlaying());
  advance(400);
  // The next screen asks for the same loop (the package is not compared).
  SoundManager::playLoop("loop_mundo.mp3", "macro1_assets");
  // The same object, not an equal one: the request is matched by sound id and leaves the running
  // loop alone, so 400 + 100 ms reads 500 below.
  EXPECT_EQ(SoundManager::currentLoop(), world);
  advance(100);
  EXPECT_NEAR(loopPosition(), 500, 0.1);
  EXPECT_EQ(sounding().size(), 1u);

  SoundManager::playLoop("loop_arcade2.mp3", "macro2_assets");
  EXPECT_NE(SoundManager::currentLoop(), world);
  // The test still holds the old loop, so it is silent because the manager stopped it and not
  // because it was destroyed.
  EXPECT_FALSE(world->isPlaying());
  EXPECT_NEAR(loopPosition(), 0, 0.1);
  EXPECT_TRUE(SoundManager::currentLoop()->loop());
  EXPECT_EQ(sounding().size(), 1u);

  SoundManager::playLoop("", "");
  EXPECT_EQ(SoundManager::currentLoop(), nullptr);
  EXPECT_TRUE(sounding().empty());
}

TEST_F(SoundManagerTest, MusicOffAndOnGoesOnWhereTheLoopHasGot) {
  SoundManager::playLoop("loop_mundo.mp3", "app_assets");
  advance(300);
  // Turning the music off sets the volume to 0 and leaves the loop running, which is why 300 + 200
  // ms reads 500 once it is back on.
  SoundManager::setMusica(false);
  EXPECT_FALSE(SoundManager::musica());
  EXPECT_DOUBLE_EQ(SoundManager::volMusica(), 0);
  EXPECT_DOUBLE_EQ(SoundManager::currentLoop()->volume(), 0);
  EXPECT_EQ(sounding(), std::vector<int>{0});  // still running, unheard
  advance(200);
  SoundManager::setMusica(true);
  EXPECT_DOUBLE_EQ(SoundManager::currentLoop()->volume(), 1);
  EXPECT_NEAR(loopPosition(), 500, 0.1);
  EXPECT_EQ(sounding(), std::vector<int>{MIX_MAX_VOLUME});  // one copy, heard again

  // A loop started while the music is off starts unheard.
  SoundManager::setMusica(false);
  SoundManager::playLoop("loop_arcade2.mp3", "macro2_assets");
  EXPECT_DOUBLE_EQ(SoundManager::currentLoop()->volume(), 0);
  EXPECT_EQ(sounding(), std::vector<int>{0});
}

TEST_F(SoundManagerTest, EffectsStartedWhileSoundIsOffPlayAtZeroAndKeepTheirPlace) {
  SoundManager::playSoundEffect("snd_gota.mp3", "macro2_assets", 0.5);
  const auto heard = SoundManager::effects().back();
  SoundManager::setSonido(false);
  EXPECT_DOUBLE_EQ(SoundManager::volSonido(), 0);
  SoundManager::playSoundEffect("snd_gota.mp3", "macro2_assets", 0.5);
  const auto muted = SoundManager::effects().back();
  SoundManager::setSonido(true);
  SoundManager::playSoundEffect("snd_gota.mp3", "macro2_assets", 0.5);

  ASSERT_EQ(SoundManager::effects().size(), 3u);
  // An effect takes its volume when it starts, as the requested 0.5 or as 0 while sound is off.
  // Later switches do not reach it, so the muted one stays at 0 after sound returns.
  EXPECT_DOUBLE_EQ(heard->volume(), 0.5);  // already playing when sound went off: kept
  EXPECT_DOUBLE_EQ(muted->volume(), 0);
  EXPECT_TRUE(muted->isPlaying());
  EXPECT_DOUBLE_EQ(SoundManager::effects().back()->volume(), 0.5);
  // Listed by mixer channel number, so this also expects the three effects to have taken channels
  // in the order they started.
  EXPECT_EQ(sounding(), (std::vector<int>{64, 0, 64}));
}

TEST_F(SoundManagerTest, TheEleventhEffectCutsOffTheOldest) {
  std::vector<std::shared_ptr<DataSound>> started;
  for (int i = 0; i < 11; ++i) {
    SoundManager::playSoundEffect("snd_gota.mp3", "macro2_assets");
    // Holding each effect here lets the test see that the one pushed out was stopped and let go of
    // its sound, even though the object itself lives on.
    started.push_back(SoundManager::effects().back());
    advance(10);
  }
  ASSERT_EQ(SoundManager::effects().size(), SoundManager::MAX_EFFECTS);
  EXPECT_EQ(SoundManager::effects().front(), started[1]);
  EXPECT_FALSE(started[0]->isPlaying());
  EXPECT_FALSE(started[0]->hasSound());
  EXPECT_TRUE(started[1]->isPlaying());
  EXPECT_EQ(sounding().size(), 10u);
}

TEST_F(SoundManagerTest, EffectsThatEndedStayListedUntilPushedOut) {
  SoundManager::playSoundEffect("snd_boton.mp3", "app_assets");
  const auto button = SoundManager::effects().back();
  // Exactly the length of the sound: the tick at that moment ends it.
  advance(kButton);
  EXPECT_FALSE(button->isPlaying());
  EXPECT_FALSE(button->hasSound());
  button->play();  // an ended effect has let go of its sound
  EXPECT_FALSE(button->isPlaying());
  // Ending does not remove an entry, so finished effects still count in the size of the list.
  ASSERT_EQ(SoundManager::effects().size(), 1u);
  EXPECT_EQ(SoundManager::effects().front(), button);
}

TEST_F(SoundManagerTest, TheLoopPausesInTheBackgroundAndResumesWhereItWas) {
  SoundManager::playLoop("loop_mundo.mp3", "app_assets");
  SoundManager::playSoundEffect("snd_gota.mp3", "macro2_assets");
  advance(700);
  // Takes effect during the call: the loop is expected to be paused before any tick.
  rt::Foreground::report(false);
  EXPECT_FALSE(SoundManager::currentLoop()->isPlaying());
  EXPECT_EQ(sounding().size(), 1u);  // effects are left to finish
  advance(5000);
  EXPECT_NEAR(loopPosition(), 700, 0.1);

  rt::Foreground::report(true);
  EXPECT_TRUE(SoundManager::currentLoop()->isPlaying());
  // Resumes from 700, so 299 ms more gives 999 and the next millisecond wraps to 0. Later
  // repetitions are full ones: 1000 + 250 ms gives 250.
  advance(299);
  EXPECT_NEAR(loopPosition(), 999, 0.1);
  advance(1);  // that repetition is over: the next starts from the beginning of the track
  EXPECT_NEAR(loopPosition(), 0, 0.1);
  advance(kWorldLoop + 250);
  EXPECT_NEAR(loopPosition(), 250, 0.1);
  // A second report of the foreground with no background in between must not start the loop again.
  // The effect is gone by now: its 5000 ms ran out while the loop was paused.
  rt::Foreground::report(true);
  EXPECT_EQ(sounding().size(), 1u);  // the loop only: no second copy
}

// A screen change that ends while the game is in the background (the child left mid-curtain).
TEST_F(SoundManagerTest, ALoopChosenInTheBackgroundStartsOnlyOnTheWayBack) {
  SoundManager::playLoop("loop_mundo.mp3", "app_assets");
  rt::Foreground::report(false);
  SoundManager::playLoop("loop_arcade2.mp3", "macro2_assets");
  // The new loop is already the current one but waits for the foreground. The 5000 ms that pass
  // meanwhile do not count, so it starts at 0.
  EXPECT_FALSE(SoundManager::currentLoop()->isPlaying());
  advance(5000);
  EXPECT_TRUE(sounding().empty());

  rt::Foreground::report(true);
  EXPECT_TRUE(SoundManager::currentLoop()->isPlaying());
  EXPECT_EQ(SoundManager::currentLoop()->soundId(), "loop_arcade2.mp3");
  EXPECT_NEAR(loopPosition(), 0, 0.1);
  EXPECT_EQ(sounding().size(), 1u);
}

TEST_F(SoundManagerTest, ASoundThatIsNotFoundPlaysNothingButTakesItsPlace) {
  SoundManager::playLoop("loop_arcade1.mp3", "macro1_assets");  // package not loaded
  // A missing sound still gives an object, one without a sound, so callers can tell a failed loop
  // from no loop at all.
  ASSERT_NE(SoundManager::currentLoop(), nullptr);
  EXPECT_FALSE(SoundManager::currentLoop()->hasSound());
  EXPECT_FALSE(SoundManager::currentLoop()->isPlaying());
  SoundManager::playLoop("loop_arcade1.mp3", "macro1_assets");
  SoundManager::playSoundEffect("snd_nada.mp3", "app_assets");
  EXPECT_EQ(SoundManager::effects().size(), 1u);
  advance(60000);
  // With no sound there is no end to wait for, and the entry keeps its place however much time
  // passes.
  EXPECT_EQ(SoundManager::effects().size(), 1u);
  EXPECT_TRUE(sounding().empty());
}

TEST_F(SoundManagerTest, ADataSoundPausesKeepingItsSoundAndStopsForGood) {
  DataSound music("loop_arcade2.mp3", "macro2_assets", true);
  music.play();
  advance(300);
  music.play();  // already playing: no restart, no second copy
  EXPECT_NEAR(music.positionMs(), 300, 0.1);
  EXPECT_EQ(sounding().size(), 1u);
  // 300 + 1400 = 1700 ms, which wraps at the loop's 1500 to 200. The pause keeps that position and
  // the sound.
  advance(kArcadeLoop - 100);
  music.pause();
  EXPECT_TRUE(music.hasSound());
  EXPECT_NEAR(music.positionMs(), 200, 0.1);
  // A volume set during a pause is kept and applied when play() takes a mixer channel again: 0.5
  // gives 64.
  music.setVolume(0.5);
  music.play();
  EXPECT_EQ(sounding(), std::vector<int>{64});
  advance(100);
  EXPECT_NEAR(music.positionMs(), 300, 0.1);
  // Unlike pause(), stop() lets go of the sound, so the play() that follows has nothing to start.
  music.stop();
  EXPECT_FALSE(music.hasSound());
  music.play();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(sounding().empty());
}

}  // namespace
