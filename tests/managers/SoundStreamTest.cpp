// Long sounds (the music loops) play as the mixer's stream from their encoded bytes, so no run
// holds their samples decoded; short ones are decoded once and play on channels.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>

#include "OggBytes.h"
#include "runtime/AudioDevice.h"
#include "runtime/Clock.h"
#include "runtime/Loop.h"
#include "runtime/Sound.h"
#include "runtime/SoundBuffer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives sounds through the real mixer device but on a hand-moved clock, so channel positions and
// ends are exact while the mixer's own output runs in real time.
class SoundStreamTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test plays on a device that
  // did not open.
  void SetUp() override { ASSERT_TRUE(rt::AudioDevice::instance().ready()); }
  void advance(double ms) {
    // The clock moves first, so that the tick sees the new time.
    clock.advance(ms);
    loop.tick();
  }
  static std::shared_ptr<const Bytes> longTone() {
    // Encoded once on first use, then shared read-only by the tests that follow.
    static const auto bytes = std::make_shared<const Bytes>(testsound::oggTone(22050, 1, kLongMs));
    return bytes;
  }
  static rt::AudioDevice& device() { return rt::AudioDevice::instance(); }
  // One second past the limit, so the tone is clearly on the streamed side.
  static constexpr int kLongMs = static_cast<int>(rt::SoundBuffer::kStreamedFromMs) + 1000;

  rt::ManualClock clock;
  // Must stay declared after the clock it is built on, since members are constructed in order.
  rt::Loop loop{clock, 30};
};

TEST_F(SoundStreamTest, OnlyOggSoundsLongerThanTheLimitStreamAndTheyHoldNoSamples) {
  struct Case {
    const char* what;
    Bytes bytes;
    double ms;
    bool streamed;
  };
  const Case cases[] = {
      {"long Ogg", *longTone(), kLongMs, true},
      {"short Ogg", testsound::oggTone(22050, 1, 400), 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count covers every buffer alive, so only the difference from here is this buffer's own.
    const std::uint64_t held = rt::SoundBuffer::bytesHeld();
    const auto buffer = rt::SoundBuffer::forPlaying(std::make_shared<const Bytes>(c.bytes));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->streamed(), c.streamed);
    EXPECT_NEAR(buffer->durationMs(), c.ms, 1);
    const std::uint64_t samples = rt::SoundBuffer::bytesHeld() - held;
    if (c.streamed) {
      EXPECT_EQ(samples, 0u);
    } else {
      EXPECT_EQ(samples, rt::AudioDevice::msToFrames(c.ms) * rt::AudioDevice::kBytesPerFrame);
    }
  }
  // Decoding on purpose still decodes a long one whole.
  const auto whole = rt::SoundBuffer::decode(longTone()->data(), longTone()->size());
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->streamed());
  EXPECT_NEAR(whole->durationMs(), kLongMs, 1);
}

TEST_F(SoundStreamTest, AStreamStartsWhereAskedAtItsVolumeUnderTheMasterGainAndStopsWithItsChannel) {
  auto sound = rt::Sound::fromBytes(longTone());
  ASSERT_TRUE(sound);
  auto channel = sound->play(4000, 0.5, true);
  ASSERT_TRUE(channel);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0) << "no channel";
  // The output runs in real time meanwhile.
  EXPECT_NEAR(device().streamPositionMs(), 4000, 500);
  // Passing -1 reads the volume without changing it. The mixer keeps whole steps, hence the
  // tolerance of half a step: at a gain of 1, 0.5 * 128 gives 64.
  EXPECT_NEAR(Mix_VolumeMusic(-1), 0.5 * rt::AudioDevice::appliedMasterGain() * MIX_MAX_VOLUME, 0.5);
  channel->setVolume(1);
  EXPECT_NEAR(Mix_VolumeMusic(-1), rt::AudioDevice::appliedMasterGain() * MIX_MAX_VOLUME, 0.5);
  advance(1000);
  // The channel counts by the manual clock: 4000 + 1000 = 5000, however little real time has
  // passed.
  EXPECT_NEAR(channel->positionMs(), 5000, 0.1);
  channel->stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  // A negative position means that no stream is playing.
  EXPECT_LT(device().streamPositionMs(), 0);
}

TEST_F(SoundStreamTest, ANewStreamCutsOffTheOldWhichThenReachesNothing) {
  auto sound = rt::Sound::fromBytes(longTone());
  auto first = sound->play(0, 1, true);
  auto second = sound->play(2000, 0.25, true);
  ASSERT_TRUE(first && second);
  // If the old handle still reached the mixer, this would raise the volume from a quarter to full.
  first->setVolume(1);
  EXPECT_NEAR(Mix_VolumeMusic(-1), 0.25 * rt::AudioDevice::appliedMasterGain() * MIX_MAX_VOLUME, 0.5);
  first->stop();
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "stopping the old one stopped the new";
  first.reset();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  second.reset();  // the last handle goes: silence
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundStreamTest, AStreamThatDoesNotRepeatEndsByTheClock) {
  // Starts 500 ms before the end, so 499 ms must not end it and 1 ms more must, exactly once.
  auto channel = rt::Sound::fromBytes(longTone())->play(kLongMs - 500);
  int ends = 0;
  channel->onEnd([&] { ++ends; });
  advance(499);
  EXPECT_EQ(ends, 0);
  advance(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
