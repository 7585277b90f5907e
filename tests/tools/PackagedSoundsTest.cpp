#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "RecipeParser.h"
#include "Renderer.h"
#include "SoundMeter.h"
#include "ToolsTestSupport.h"

namespace {

// What a sound is for sets how loud it plays: music under everything, effects over it, and the
// rewards a little brighter still. The footstep comes back at every stride, so it sits well under
// the music, where it is felt more than heard.
enum class Kind { Music, Effect, Reward, Stride };

double targetLufs(Kind kind) {
  switch (kind) {
    case Kind::Music: return -20;
    case Kind::Effect: return -16;
    case Kind::Reward: return -14;
    case Kind::Stride: return -25;
  }
  return 0;
}

struct GameSound {
  const char* package;
  const char* name;
  Kind kind;
  bool loop() const { return kind == Kind::Music; }
};

// Every sound the game plays, with the package that must hold it.
const GameSound kSounds[] = {
    {"app_assets", "loop_mundo.mp3", Kind::Music},           {"app_assets", "snd_boton.mp3", Kind::Effect},
    {"macro1_assets", "loop_arcade1.mp3", Kind::Music},      {"macro1_assets", "snd_lengua.mp3", Kind::Effect},
    {"macro1_assets", "snd_comida_bien.mp3", Kind::Reward},  {"macro1_assets", "snd_comida_mal.mp3", Kind::Effect},
    {"macro2_assets", "loop_arcade2.mp3", Kind::Music},      {"macro2_assets", "snd_pasto.mp3", Kind::Stride},
    {"macro2_assets", "snd_agua.mp3", Kind::Effect},         {"macro2_assets", "snd_gane.mp3", Kind::Reward},
    {"macro2_assets", "snd_perdi.mp3", Kind::Effect},        {"macro2_assets", "snd_salto.mp3", Kind::Effect},
    {"macro2_assets", "snd_gota.mp3", Kind::Reward},         {"macro2_assets", "snd_cactus.mp3", Kind::Effect},
    {"macro2_assets", "snd_rebote.mp3", Kind::Effect},
};

void PrintTo(const GameSound& s, std::ostream* out) { *out << s.package << " " << s.name; }

std::vector<uint8_t> packagedBytes(const GameSound& s) { return tools_test::packagedSound(s.package, s.name); }

std::set<std::string> requiredNames(const std::string& package) {
  std::ifstream in(std::string(ASSETS_DIR) + "/" + package + "/required.txt");
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    auto end = line.find_first_of(": \t\r");
    std::string name = line.substr(0, end);
    if (!name.empty() && name[0] != '#') names.insert(name);
  }
  return names;
}

class PackagedSound : public ::testing::TestWithParam<GameSound> {};

TEST_P(PackagedSound, IsInItsPackageAsPlayableOggVorbis) {
  const GameSound& s = GetParam();
  EXPECT_TRUE(requiredNames(s.package).count(s.name)) << s.name << " is not on the required list of " << s.package;

  auto decoded = tools_test::decodeOgg(packagedBytes(s));
  ASSERT_TRUE(decoded) << s.name << " is not Ogg Vorbis";
  EXPECT_EQ(decoded->rate, 44100);

  float peak = 0;
  double energy = 0;
  for (float v : decoded->samples) {
    peak = std::max(peak, std::fabs(v));
    energy += double(v) * v;
  }
  double rms = std::sqrt(energy / static_cast<double>(decoded->samples.size()));
  EXPECT_LT(peak, 1.0f) << s.name << " clips";
  EXPECT_GT(rms, 0.01) << s.name << " is nearly silent";
  double seconds = double(decoded->frames()) / decoded->rate;
  if (!s.loop()) {
    EXPECT_GT(seconds, 0.05) << s.name;
    EXPECT_LT(seconds, 3.5) << s.name << " is too long for an effect";
    return;
  }
  EXPECT_GE(seconds, 20.0) << s.name;
  EXPECT_LE(seconds, 40.0) << s.name;
  std::string base = std::string(s.name).substr(0, std::string(s.name).size() - 4);
  auto recipe = synth::RecipeParser::parseFile(std::string(ASSETS_DIR) + "/" + s.package + "/sounds/" + base + ".recipe");
  EXPECT_EQ(decoded->frames(), synth::Renderer::loopFrames(recipe)) << s.name << " lost its exact length";
  // The seam: from the last frame back to the first is an ordinary step of the music.
  for (int c = 0; c < decoded->channels; ++c) {
    float first = decoded->samples[c];
    float last = decoded->samples[(decoded->frames() - 1) * decoded->channels + c];
    EXPECT_LT(std::fabs(first - last), 0.05f) << s.name << " channel " << c;
  }
}

// Levels as the child hears them: loudness by kind within 2 LU, headroom left between the samples,
// and the sound still there through a phone speaker, which passes little under 400 Hz.
TEST_P(PackagedSound, PlaysAtTheLevelOfItsKindAndCarriesOnAPhone) {
  const GameSound& s = GetParam();
  auto audio = tools_test::asPlayed(packagedBytes(s));
  ASSERT_TRUE(audio) << s.name << " does not decode";
  EXPECT_NEAR(synth::SoundMeter::loudness(*audio), targetLufs(s.kind), 2.0) << s.name << " (LUFS)";
  EXPECT_LE(synth::SoundMeter::truePeak(*audio), -1.0) << s.name << " (true peak, dBFS)";
  EXPECT_LE(synth::SoundMeter::highPassLoss(*audio, 400), 3.0) << s.name << " (LU lost through the high-pass)";
  // Music whose energy is mostly bass booms on big speakers and thins out on small ones.
  if (s.kind == Kind::Music) {
    EXPECT_LT(synth::SoundMeter::energyShareBelow(*audio, 300), 0.5) << s.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PackagedSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<GameSound>& testInfo) {
                           std::string name = testInfo.param.name;
                           return name.substr(0, name.size() - 4);
                         });

}  // namespace
