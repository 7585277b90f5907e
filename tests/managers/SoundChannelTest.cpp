#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "WavBytes.h"
#include "runtime/AudioDevice.h"
#include "runtime/Clock.h"
#include "runtime/Loop.h"
#include "runtime/Sound.h"
#include "runtime/SoundBuffer.h"

namespace {

class SoundChannelTest : public ::testing::Test {
 protected:
  rt::ManualClock clock;
  // Built from the clock, so it has to be declared after it: members are constructed in
  // declaration order.
  rt::Loop loop{clock, 30};

  void advance(double ms) {
    // The clock moves first, so that the tick sees the new time. A long step is one jump with a
    // single tick, not a series of frames.
    clock.advance(ms);
    loop.tick();
  }
  static std::shared_ptr<rt::Sound> sound(int ms) { return rt::Sound::fromBytes(testsound::wavBytes(ms)); }
  // Volumes of the mixer channels that are sounding, 0 to 128.
  static std::vector<int> sounding() {
    std::vector<int> volumes;
    for (int ch = 0; ch < rt::AudioDevice::kMixerChannels; ++ch) {
      // A volume of -1 asks SDL_mixer for the current value without changing it. The list is in
      // order of channel number, which need not be the order of starting.
      if (Mix_Playing(ch)) volumes.push_back(Mix_Volume(ch, -1));
    }
    return volumes;
  }
};

TEST_F(SoundChannelTest, ReportsItsEndOnceOnTheLoopAtItsLength) {
  auto s = sound(1000);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->lengthMs(), 1000, 0.1);
  auto channel = s->play();
  int ends = 0;
  channel->onEnd([&] { ++ends; });

  advance(999);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(channel->isPlaying());
  EXPECT_NEAR(channel->positionMs(), 999, 0.1);

  advance(1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_NEAR(channel->positionMs(), 1000, 0.1);

  advance(5000);
  EXPECT_EQ(ends, 1);
}

TEST_F(SoundChannelTest, PositionFromAStartPointWithAndWithoutRepeat) {
  struct Case {
    double startMs;
    bool repeat;
    double afterMs;
    double position;
    bool playing;
  };
  const Case cases[] = {
      {600, false, 399, 999, true},   // the rest of the sound only
      {600, false, 400, 1000, false},
      {600, true, 400, 0, true},      // the end of the first pass starts the sound from its beginning
      {600, true, 550, 150, true},
      {0, true, 2300, 300, true},
      {5000, false, 0, 1000, false},  // past the end: clamped, over at once
      {-50, false, 10, 10, true},
      // A resumed loop starts where its pause left it, which the clock's sums may put a rounding
      // error short of a frame: it starts on that frame, not on the one before.
      {std::nextafter(600.0, 0.0), true, 400, 0, true},
  };
  auto s = sound(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.startMs << " repeat " << c.repeat << " after " << c.afterMs);
    auto channel = s->play(c.startMs, 1, c.repeat);
    int ends = 0;
    channel->onEnd([&] { ++ends; });
    advance(c.afterMs);
    EXPECT_NEAR(channel->positionMs(), c.position, 0.1);
    EXPECT_EQ(channel->isPlaying(), c.playing);
    EXPECT_EQ(ends, c.playing ? 0 : 1);
  }
}

TEST_F(SoundChannelTest, StartingPartWayFeedsTheMixerTheSoundFromThere) {
  const auto bytes = testsound::wavBytes(1000);
  const auto reference = rt::SoundBuffer::decode(bytes->data(), bytes->size());
  const std::uint8_t* whole = reference->bytes();
  const std::size_t size = reference->byteCount();
  // Counted in whole frames before turning into bytes, so the offset cannot fall in the middle of
  // a sample or between the channels of one frame.
  const std::size_t offset = rt::AudioDevice::msToFrames(250) * rt::AudioDevice::kBytesPerFrame;
  for (bool repeat : {false, true}) {
    SCOPED_TRACE(repeat ? "repeating" : "once");
    auto channel = rt::Sound::fromBytes(bytes)->play(250, 1, repeat);
    int playing = -1;
    for (int ch = 0; ch < rt::AudioDevice::kMixerChannels; ++ch) {
      // The handle of the previous pass was dropped at the end of the loop body, so the channel
      // found here is the one just started.
      if (Mix_Playing(ch)) playing = ch;
    }
    ASSERT_GE(playing, 0);
    const Mix_Chunk* fed = Mix_GetChunk(playing);
    // Once: the rest of the sound. Repeating: the rest, then the beginning, looped without a seam.
    ASSERT_EQ(fed->alen, repeat ? size : size - offset);
    EXPECT_EQ(std::memcmp(fed->abuf, whole + offset, size - offset), 0);
    if (repeat) {
      // The repeating chunk is the whole sound rotated by the offset: its last part, of offset
      // bytes, must be the sound's beginning.
      EXPECT_EQ(std::memcmp(fed->abuf + (size - offset), whole, offset), 0);
    }
  }
}

TEST_F(SoundChannelTest, StopFreezesThePositionSilencesTheMixerAndDropsTheEnd) {
  auto channel = sound(10000)->play();
  int ends = 0;
  channel->onEnd([&] { ++ends; });
  EXPECT_EQ(sounding().size(), 1u);
  advance(300);
  channel->stop();
  EXPECT_TRUE(sounding().empty());
  // 300 + 20000 ms is well past the length of 10000, so an end that was still pending would be
  // reported here.
  advance(20000);
  EXPECT_NEAR(channel->positionMs(), 300, 0.1);
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(ends, 0);
}

TEST_F(SoundChannelTest, TheClockEndAndTheLastHandleReleaseTheMixerChannel) {
  auto s = sound(10000);
  auto ending = s->play();
  auto dropped = s->play();
  EXPECT_EQ(sounding().size(), 2u);
  // Destroying the last handle is enough to silence its mixer channel; no stop() and no tick are
  // needed.
  dropped.reset();
  EXPECT_EQ(sounding().size(), 1u);
  // The clock says the sound is over long before the real-time output has got there.
  advance(10000);
  EXPECT_FALSE(ending->isPlaying());
  EXPECT_TRUE(sounding().empty());
}

TEST_F(SoundChannelTest, VolumeIsAppliedFromTheFirstSampleAndChangesAtOnce) {
  auto channel = sound(10000)->play(0, 0.5);
  // Volumes from 0 to 1 map to 0 to 128 in the mixer, so 0.5 is 64. Values above 1 are clamped, as
  // the 3 below shows.
  EXPECT_EQ(sounding(), std::vector<int>{64});
  channel->setVolume(0.25);
  EXPECT_EQ(sounding(), std::vector<int>{32});
  channel->setVolume(3);
  EXPECT_DOUBLE_EQ(channel->volume(), 1);
  EXPECT_EQ(sounding(), std::vector<int>{MIX_MAX_VOLUME});
}

// The mix keeps headroom for sounds that overlap: every channel passes through the master gain,
// and a reopened output keeps it, while each channel's own volume keeps its full range.
TEST_F(SoundChannelTest, EveryChannelPlaysUnderTheMasterGain) {
  auto channel = sound(10000)->play(0, 1);
  EXPECT_EQ(Mix_MasterVolume(-1), 70);
  EXPECT_NEAR(rt::AudioDevice::appliedMasterGain(), 0.55, 0.5 / MIX_MAX_VOLUME);
  EXPECT_EQ(sounding(), std::vector<int>{MIX_MAX_VOLUME});
  rt::AudioDevice::open("dummy");
  EXPECT_EQ(Mix_MasterVolume(-1), 70);
}

TEST_F(SoundChannelTest, SoundsOfTheSameBytesPlayIndependently) {
  const auto bytes = testsound::wavBytes(1000);
  auto first = rt::Sound::fromBytes(bytes);
  auto second = rt::Sound::fromBytes(bytes);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  auto a = first->play();
  advance(200);
  auto b = second->play();
  a->stop();
  advance(300);
  EXPECT_NEAR(a->positionMs(), 200, 0.1);
  EXPECT_TRUE(b->isPlaying());
  // The second sound started when the clock stood at 200, so at 500 it has played 300 ms, while
  // the stopped one stays at 200.
  EXPECT_NEAR(b->positionMs(), 300, 0.1);
}

TEST_F(SoundChannelTest, BytesThatAreNoSoundGiveNoSound) {
  const std::vector<std::vector<std::uint8_t>> junk = {
      {}, {'R', 'I', 'F', 'F'}, {'O', 'g', 'g', 'S', 0, 2, 0, 0}, std::vector<std::uint8_t>(300, 0x5a)};
  for (const auto& bytes : junk) {
    EXPECT_EQ(rt::Sound::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(bytes)), nullptr);
  }
  auto truncated = std::make_shared<std::vector<std::uint8_t>>(*testsound::wavBytes(100));
  // Cuts the file inside its 44-byte header, in the middle of the format fields and before any
  // samples.
  truncated->resize(30);
  EXPECT_EQ(rt::Sound::fromBytes(truncated), nullptr);
}

TEST_F(SoundChannelTest, WithoutAnOutputDeviceTheSameBookkeepingRunsSilently) {
  // A driver that cannot be opened leaves the device ready but silent, so positions and ends still
  // follow the clock.
  rt::AudioDevice::open("no_such_driver");
  ASSERT_TRUE(rt::AudioDevice::instance().ready());
  EXPECT_TRUE(rt::AudioDevice::instance().silent());
  auto channel = sound(500)->play(100);
  int ends = 0;
  channel->onEnd([&] { ++ends; });
  advance(399);
  EXPECT_NEAR(channel->positionMs(), 499, 0.1);
  advance(1);
  EXPECT_EQ(ends, 1);
  // Opens the default output again, because the device is shared by the tests that run later in
  // the same process.
  rt::AudioDevice::open();
}

}  // namespace
