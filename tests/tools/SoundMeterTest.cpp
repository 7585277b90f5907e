// The meter read against signals whose loudness and peaks are known from the measuring standard
// (ITU-R BS.1770) and its test material (EBU Tech 3341), and the small-speaker figures against
// tones on either side of their corners.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "SoundMeter.h"

namespace {

using synth::Audio;
using synth::SoundMeter;

// A stretch of sine in some of the channels; level in dBFS of its peak.
struct Tone {
  double seconds;
  double levelDb;
  double hz = 997;
};

// Tones one after another, in channel 0 only or in every channel.
Audio tones(const std::vector<Tone>& parts, int rate, int channels, bool everyChannel) {
  Audio audio;
  audio.rate = rate;
  audio.channels = channels;
  for (const Tone& part : parts) {
    const double amplitude = part.levelDb <= -200 ? 0 : std::pow(10.0, part.levelDb / 20);
    const auto frames = static_cast<size_t>(std::llround(part.seconds * rate));
    for (size_t i = 0; i < frames; ++i) {
      const auto v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * part.hz * static_cast<double>(i) / rate));
      for (int c = 0; c < channels; ++c) audio.samples.push_back(everyChannel || c == 0 ? v : 0.0f);
    }
  }
  return audio;
}

TEST(SoundMeter, WeightingAt48kHzIsThePublishedFilter) {
  auto shelf = SoundMeter::weightingShelf(48000);
  auto highPass = SoundMeter::weightingHighPass(48000);
  struct Coefficient {
    double value, published;
  };
  for (Coefficient c : {Coefficient{shelf.b0, 1.53512485958697}, Coefficient{shelf.b1, -2.69169618940638},
                        Coefficient{shelf.b2, 1.19839281085285}, Coefficient{shelf.a1, -1.69065929318241},
                        Coefficient{shelf.a2, 0.73248077421585}, Coefficient{highPass.b0, 1.0},
                        Coefficient{highPass.b1, -2.0}, Coefficient{highPass.b2, 1.0},
                        Coefficient{highPass.a1, -1.99004745483398}, Coefficient{highPass.a2, 0.99007225036621}}) {
    EXPECT_NEAR(c.value, c.published, 1e-10);
  }
}

struct KnownLevel {
  const char* what;
  std::vector<Tone> parts;
  int rate;
  int channels;
  bool everyChannel;
  double lufs;
};

void PrintTo(const KnownLevel& k, std::ostream* out) { *out << k.what; }

class KnownLevels : public ::testing::TestWithParam<KnownLevel> {};

TEST_P(KnownLevels, ReadAsTheStandardSays) {
  const KnownLevel& k = GetParam();
  EXPECT_NEAR(SoundMeter::loudness(tones(k.parts, k.rate, k.channels, k.everyChannel)), k.lufs, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownLevels,
    ::testing::Values(
        // A full-scale 997 Hz sine in one front channel reads -3.01, at the rate the filter was
        // published for and at ours.
        KnownLevel{"full_scale_sine_in_one_channel_48k", {{5, 0}}, 48000, 2, false, -3.01},
        KnownLevel{"full_scale_sine_in_one_channel_44k1", {{5, 0}}, 44100, 2, false, -3.01},
        KnownLevel{"mono_sine_at_minus_20", {{5, -20, 1000}}, 44100, 1, true, -23.0},
        KnownLevel{"stereo_sine_at_minus_23", {{5, -23, 1000}}, 48000, 2, true, -23.0},
        // The relative gate drops a part 13 LU under the rest...
        KnownLevel{"quiet_ends_gated_away", {{10, -36, 1000}, {60, -23, 1000}, {10, -36, 1000}}, 48000, 2, true, -23.0},
        // ...the absolute gate one under -70 LUFS...
        KnownLevel{"near_silence_gated_away",
                   {{10, -72, 1000}, {10, -36, 1000}, {60, -23, 1000}, {10, -36, 1000}, {10, -72, 1000}}, 48000, 2, true, -23.0},
        // ...but a part 6 LU under counts: the mean of the two powers.
        KnownLevel{"part_within_the_gate_counts", {{5, -20}, {5, -26}}, 44100, 1, true, -25.04},
        // A one-shot shorter than a block is heard over the block: a quarter of it is a quarter of the power.
        KnownLevel{"short_burst_over_one_block", {{0.1, -20}}, 44100, 1, true, -29.03},
        KnownLevel{"too_quiet_to_measure", {{3, -80}}, 44100, 1, true, SoundMeter::kSilence}),
    [](const ::testing::TestParamInfo<KnownLevel>& testInfo) { return std::string(testInfo.param.what); });

TEST(SoundMeter, PlayedLoudnessCountsAMonoSoundOnBothSpeakers) {
  Audio mono = tones({{3, -20}}, 44100, 1, true);
  Audio stereo = tones({{3, -20}}, 44100, 2, true);
  EXPECT_NEAR(SoundMeter::playedLoudness(mono), SoundMeter::loudness(mono) + 3.01, 0.01);
  EXPECT_NEAR(SoundMeter::playedLoudness(mono), SoundMeter::loudness(stereo), 0.01);
  EXPECT_DOUBLE_EQ(SoundMeter::playedLoudness(stereo), SoundMeter::loudness(stereo));
  EXPECT_EQ(SoundMeter::playedLoudness(Audio{}), SoundMeter::kSilence);
}

TEST(SoundMeter, TruePeakFindsThePeakBetweenSamples) {
  // A quarter-rate sine whose samples fall halfway up its crests: they read 3 dB under its peak.
  Audio between;
  between.channels = 1;
  for (int i = 0; i < 4410; ++i) between.samples.push_back(static_cast<float>(0.5 * std::sin(std::numbers::pi / 2 * i + std::numbers::pi / 4)));
  EXPECT_NEAR(SoundMeter::truePeak(between), 20 * std::log10(0.5), 0.3);
  // A low tone's samples already lie on its crest.
  EXPECT_NEAR(SoundMeter::truePeak(tones({{1, -6, 100}}, 44100, 2, false)), -6.0, 0.05);
  EXPECT_EQ(SoundMeter::truePeak(tones({{1, -300}}, 44100, 1, true)), SoundMeter::kSilence);
}

TEST(SoundMeter, PhoneSpeakerFiguresSplitAtTheirCorners) {
  Audio bass = tones({{2, -12, 100}}, 44100, 2, true);
  Audio treble = tones({{2, -12, 3000}}, 44100, 2, true);
  Audio both = bass;
  for (size_t i = 0; i < both.samples.size(); ++i) both.samples[i] += treble.samples[i];

  // Two octaves under a 12 dB/octave corner: 24 dB gone; far over it, nothing.
  EXPECT_NEAR(SoundMeter::highPassLoss(bass, 400), 24.1, 0.5);
  EXPECT_NEAR(SoundMeter::highPassLoss(treble, 400), 0.0, 0.1);

  EXPECT_GT(SoundMeter::energyShareBelow(bass, 300), 0.98);
  EXPECT_LT(SoundMeter::energyShareBelow(treble, 300), 0.01);
  EXPECT_NEAR(SoundMeter::energyShareBelow(both, 300), 0.5, 0.02);
}

}  // namespace
