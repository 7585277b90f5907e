// How the packaged sounds add up as the child hears them in a game: the footsteps at the rate the
// puma runs, and the loudest overlap a game can start, through the mixer's master gain.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "SoundMeter.h"
#include "ToolsTestSupport.h"
#include "runtime/AudioDevice.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "sections/hidratacion/personaje/PersonajeHidratacionMC.h"

namespace {

using synth::Audio;
using synth::SoundMeter;

constexpr const char* kRunner = "macro2_assets";
constexpr const char* kFeeding = "macro1_assets";

Audio played(const std::string& package, const std::string& name) {
  auto audio = tools_test::asPlayed(tools_test::packagedSound(package, name));
  EXPECT_TRUE(audio) << package << " " << name << " does not decode";
  return audio.value_or(Audio{});
}

// The length in ticks of a clip of a built package; 0 when it holds none.
int clipFrames(const std::string& package, const std::string& clip) {
  auto entries = tools_test::readZip(std::string(PACKAGES_DIR) + "/" + package + ".pkg");
  if (!entries) return 0;
  const auto& text = (*entries)["manifest.json"];
  const auto symbol = nlohmann::json::parse(text.begin(), text.end())["symbols"][clip];
  return symbol.is_object() ? symbol.value("frames", 0) : 0;
}

Audio scaled(Audio audio, double gain) {
  for (float& s : audio.samples) s = static_cast<float>(s * gain);
  return audio;
}

// `sound` started again every `periodSeconds` for `seconds`.
Audio repeated(const Audio& sound, double periodSeconds, double seconds) {
  Audio out{sound.rate, sound.channels, {}};
  const size_t frames = static_cast<size_t>(seconds * sound.rate);
  out.samples.assign(frames * sound.channels, 0.0f);
  for (double start = 0; start < seconds; start += periodSeconds) {
    const size_t first = static_cast<size_t>(std::llround(start * sound.rate)) * sound.channels;
    for (size_t i = 0; i < sound.samples.size() && first + i < out.samples.size(); ++i) out.samples[first + i] += sound.samples[i];
  }
  return out;
}

// The puma plays its footstep each time its run cycle wraps: at the game's tick rate, one a cycle.
TEST(SoundMix, FootstepsAtTheirStrideStayUnderTheMusicAndTheDrop) {
  const int cycle = clipFrames(kRunner, PersonajeHidratacionMC::ANIMACION_RUN);
  ASSERT_GT(cycle, 0);
  const double stride = static_cast<double>(cycle) / settings::kFrameRate;
  const double steps = SoundMeter::loudness(repeated(played(kRunner, "snd_pasto.mp3"), stride, 30));
  const double music = SoundMeter::loudness(played(kRunner, "loop_arcade2.mp3"));
  const double drop = SoundMeter::loudness(scaled(played(kRunner, "snd_gota.mp3"), JuegoHidratacionMC::GOTA_VOLUME));
  std::cout << "footsteps every " << stride << " s: " << steps << " LUFS; music " << music << " LUFS; a drop drunk "
            << drop << " LUFS\n";
  EXPECT_NEAR(steps, -25, 1.5);
  EXPECT_GE(music - steps, 3.0) << "the running stretch gets louder than the menus";
  EXPECT_GE(drop - steps, 3.0) << "the reward drowns in the footsteps";
}

// Losing is told by a soft splash, not a hiss: its noise keeps little energy above 4 kHz, where a
// small speaker turns it harsh.
TEST(SoundMix, TheFailureSplashIsSoft) {
  const double above = 1 - SoundMeter::energyShareBelow(played(kRunner, "snd_agua.mp3"), 4000);
  std::cout << "snd_agua: " << 100 * above << " % of its energy above 4 kHz\n";
  EXPECT_LE(above, 0.12);
}

struct Cue {
  const char* name;
  double volume;
};

struct Overlap {
  const char* what;
  const char* package;
  const char* music;
  std::vector<Cue> effects;
};

void PrintTo(const Overlap& o, std::ostream* out) { *out << o.what; }

// The effects each game can start in one moment, at the volumes it gives them, over its music.
const Overlap kOverlaps[] = {
    // In one tick the puma can land (its footstep) on a flower (the bounce) by a cactus while it
    // drinks a drop, and the tap that jumps can come in the same tick.
    {"runner_busiest_tick",
     kRunner,
     "loop_arcade2.mp3",
     {{"snd_pasto.mp3", 1},
      {"snd_rebote.mp3", 1},
      {"snd_cactus.mp3", 1},
      {"snd_gota.mp3", JuegoHidratacionMC::GOTA_VOLUME},
      {"snd_salto.mp3", 1}}},
    // The splash, and the lost game's sound while it still rings; the win over a last drop.
    {"runner_falls_in_the_water", kRunner, "loop_arcade2.mp3", {{"snd_agua.mp3", 1}, {"snd_perdi.mp3", 1}}},
    {"runner_wins", kRunner, "loop_arcade2.mp3", {{"snd_gane.mp3", 1}, {"snd_gota.mp3", JuegoHidratacionMC::GOTA_VOLUME}}},
    // The frog shoots again as its tongue brings a food back.
    {"feeding_catch", kFeeding, "loop_arcade1.mp3", {{"snd_lengua.mp3", 1}, {"snd_comida_bien.mp3", 1}}},
    {"feeding_junk", kFeeding, "loop_arcade1.mp3", {{"snd_lengua.mp3", 1}, {"snd_comida_mal.mp3", 1}}},
};

class LoudestOverlap : public ::testing::TestWithParam<Overlap> {};

// The mixer adds its channels and cuts whatever passes full scale. The effects start together
// (their attacks on top of each other) at every 10 ms of the music loop.
TEST_P(LoudestOverlap, NeverClipsThroughTheMasterGain) {
  const Overlap& o = GetParam();
  const Audio music = played(o.package, o.music);
  ASSERT_FALSE(music.samples.empty());
  std::vector<float> effects;
  for (const Cue& cue : o.effects) {
    const Audio e = played(o.package, cue.name);
    ASSERT_EQ(e.channels, music.channels);
    if (effects.size() < e.samples.size()) effects.resize(e.samples.size(), 0.0f);
    for (size_t i = 0; i < e.samples.size(); ++i) effects[i] += static_cast<float>(e.samples[i] * cue.volume);
  }
  const double gain = rt::AudioDevice::appliedMasterGain();
  const size_t channels = static_cast<size_t>(music.channels);
  const size_t step = static_cast<size_t>(music.rate / 100) * channels;
  double peak = 0;
  for (size_t offset = 0; offset < music.samples.size(); offset += step) {
    for (size_t i = 0; i < effects.size(); ++i) {
      const float m = music.samples[(offset + i) % music.samples.size()];
      peak = std::max(peak, std::fabs(gain * (m + effects[i])));
    }
  }
  const double peakDb = 20 * std::log10(peak);
  std::cout << o.what << ": peaks at " << peakDb << " dBFS through a master gain of " << gain << "\n";
  EXPECT_LT(peakDb, -0.5) << o.what << " clips";
}

INSTANTIATE_TEST_SUITE_P(Games, LoudestOverlap, ::testing::ValuesIn(kOverlaps),
                         [](const ::testing::TestParamInfo<Overlap>& testInfo) { return std::string(testInfo.param.what); });

}  // namespace
