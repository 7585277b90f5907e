/*
 * Feeds damaged manifests and recipes to the package builder and the synth, and checks that each
 * one is either turned down with a message or gives a usable result. Both tests first prove that
 * the undamaged text is accepted, then loop over damaged copies drawn from a generator with a
 * fixed seed. The manifest test works on files in a scratch folder and compares the package on
 * disk with the diagnostics. The recipe test stays in memory, parsing and rendering directly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "PackageBuilder.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "ToolsTestSupport.h"
#include "support/ScratchFolder.h"

namespace {

// Mangles text the way hand edits go wrong: a byte changed, a span dropped or doubled, a stray token.
std::string mangled(std::string text, std::mt19937& random) {
  // Pieces of both grammars, JSON for manifests and recipe syntax, so a stray insert often gets
  // past the first character check and reaches deeper rules.
  static const char* tokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "-1", "0", "1e9", "true",
                                 "\"frame\": ", "\"kind\": \"clip\"", "\"symbol\": \"x\"", "|", "-", ".",
                                 "C4+", "x:", "unit=0", "end\n", "\n", "=", "loop\n", "#"};
  int edits = 1 + static_cast<int>(random() % 3);
  // An erase can empty the text, and the modulo by its size below would then divide by zero.
  for (int e = 0; e < edits && !text.empty(); ++e) {
    size_t at = random() % text.size();
    // One to 12 bytes, cut at the end of the text: at offset 8 of 10 bytes the span is at most 2.
    size_t span = std::min<size_t>(1 + random() % 12, text.size() - at);
    switch (random() % 4) {
      case 0: text[at] = static_cast<char>(random() % 256); break;
      case 1: text.erase(at, span); break;
      case 2: text.insert(at, text.substr(at, span)); break;
      default: text.insert(at, tokens[random() % std::size(tokens)]); break;
    }
  }
  return text;
}

// One symbol of each kind the test exercises: picture, shape, clip and sound. The files it names
// must be written beside it, or the undamaged manifest would fail too.
const char* kManifest = R"({
  "package": "pack",
  "symbols": {
    "pack/dot": {"kind": "picture", "svg": "dot.svg", "element": "dot", "origin": [-5, -5]},
    "pack/box": {"kind": "shape", "items": [{"type": "path", "d": "M 0 0 L 10 0 L 10 10 Z", "fill": "#123456"}]},
    "thing_mc": {"kind": "clip", "frames": 4, "labels": {"a": 2}, "layers": [
      {"keyframes": [{"frame": 1, "symbol": "pack/dot", "instance": "d_mc", "tween": "linear"},
                     {"frame": 4, "symbol": "pack/dot", "instance": "d_mc", "x": 3}]},
      {"keyframes": [{"frame": 1, "symbol": "pack/box", "instance": "m_mc"}, {"frame": 3, "empty": true}]}]},
    "beep.mp3": {"kind": "sound", "recipe": "beep.recipe"}
  }
})";

const char* kRecipe = R"(channels 2
tempo 240
bars 1
instrument a
  wave square soft=3
  env 0.01 0.05 0.5 0.05
  sweep to=3 time=0.05
end
track a unit=2 gate=0.5
  C5 - E5+G5:0.5 . x . C4 - |
end
play a A4 at=0.1 dur=0.1
)";

TEST(Robustness, MangledManifestsAreRejectedOrBuiltNeverCrash) {
  testsupport::ScratchFolder temp;
  temp.write("pack/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><circle id="dot" cx="10" cy="10" r="5" fill="#f00"/></svg>)");
  temp.write("pack/beep.recipe", "instrument a\nend\nplay a at=0 dur=0.02\n");
  temp.write("pack/required.txt", "thing_mc: d_mc\n");
  temp.write("pack/package.json", kManifest);
  auto unmangled = pkgbuild::PackageBuilder::check(temp.path() / "pack");
  ASSERT_TRUE(unmangled.empty()) << unmangled.text();
  // A fixed seed and plain modulo arithmetic give the same edits on every run, so the round number
  // in a failure is enough to repeat it.
  std::mt19937 random(20240611);
  int built = 0;
  for (int i = 0; i < 300; ++i) {
    temp.write("pack/package.json", mangled(kManifest, random));
    auto out = temp.path() / "pack.pkg";
    auto diagnostics = pkgbuild::PackageBuilder::build(temp.path() / "pack", out);
    // The output path is the same in every round, so a rejected manifest must also leave no
    // package behind from an earlier round that succeeded.
    EXPECT_EQ(std::filesystem::exists(out), diagnostics.empty()) << i << "\n" << diagnostics.text();
    for (const auto& d : diagnostics.list()) EXPECT_FALSE(d.message.empty()) << i;
    built += diagnostics.empty();
  }
  EXPECT_GT(built, 0);  // some edits, inside strings or numbers, still make a valid package
  EXPECT_LT(built, 300);
}

TEST(Robustness, MangledRecipesAreRejectedOrRenderWithinRange) {
  ASSERT_GT(synth::Renderer::render(synth::RecipeParser::parse(kRecipe, "fuzz.recipe")).frames(), 0u);
  std::mt19937 random(77);
  int rendered = 0;
  for (int i = 0; i < 400; ++i) {
    std::string text = mangled(kRecipe, random);
    try {
      auto recipe = synth::RecipeParser::parse(text, "fuzz.recipe");
      // Takes the longest of the stated length, the song and the end of the last note, since a
      // damaged number can stretch any of them.
      double seconds = std::max(recipe.length, recipe.songSteps() * recipe.stepSeconds());
      for (const auto& n : recipe.notes) seconds = std::max(seconds, n.at + n.duration);
      if (seconds > 5) continue;  // valid but long; rendering it proves nothing more
      auto audio = synth::Renderer::render(recipe);
      ASSERT_GT(audio.frames(), 0u) << text;
      // A NaN sample fails here as well, because no comparison with NaN is true.
      for (float s : audio.samples) ASSERT_LE(std::fabs(s), 1.0f) << text;
      ++rendered;
    } catch (const synth::RecipeError& e) {
      // Only RecipeError counts as a rejection; another exception type escapes and fails the test.
      EXPECT_NE(std::string(e.what()).find("fuzz.recipe"), std::string::npos) << e.what();
    }
  }
  EXPECT_GT(rendered, 0);
}

}  // namespace
