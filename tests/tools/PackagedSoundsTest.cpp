#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "RecipeParser.h"
#include "Renderer.h"
#include "ToolsTestSupport.h"

namespace {

struct GameSound {
  const char* package;
  const char* name;
  bool loop;
};

// Every sound the game plays, with the package that must hold it.
const GameSound kSounds[] = {
    {"app_assets", "loop_mundo.mp3", true},         {"app_assets", "snd_boton.mp3", false},
    {"macro1_assets", "loop_arcade1.mp3", true},    {"macro1_assets", "snd_lengua.mp3", false},
    {"macro1_assets", "snd_comida_bien.mp3", false}, {"macro1_assets", "snd_comida_mal.mp3", false},
    {"macro2_assets", "loop_arcade2.mp3", true},    {"macro2_assets", "snd_pasto.mp3", false},
    {"macro2_assets", "snd_agua.mp3", false},       {"macro2_assets", "snd_gane.mp3", false},
    {"macro2_assets", "snd_perdi.mp3", false},      {"macro2_assets", "snd_salto.mp3", false},
    {"macro2_assets", "snd_gota.mp3", false},       {"macro2_assets", "snd_cactus.mp3", false},
    {"macro2_assets", "snd_rebote.mp3", false},
};

void PrintTo(const GameSound& s, std::ostream* out) { *out << s.package << " " << s.name; }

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

  auto entries = tools_test::readZip(std::string(PACKAGES_DIR) + "/" + s.package + ".pkg");
  ASSERT_TRUE(entries) << s.package << ".pkg cannot be opened";
  const auto& text = (*entries)["manifest.json"];
  auto manifest = nlohmann::json::parse(text.begin(), text.end());
  const auto& symbol = manifest["symbols"][s.name];
  ASSERT_EQ(symbol["kind"], "sound") << s.name;
  auto decoded = tools_test::decodeOgg((*entries)[symbol["file"].get<std::string>()]);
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
  if (!s.loop) {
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

INSTANTIATE_TEST_SUITE_P(Table, PackagedSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<GameSound>& testInfo) {
                           std::string name = testInfo.param.name;
                           return name.substr(0, name.size() - 4);
                         });

}  // namespace
