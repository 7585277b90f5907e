/*
 * Checks the sound synthesiser from its smallest parts up to whole sounds. Envelope levels and
 * note frequencies are tested alone. After that, short recipes held as strings go through the
 * parser and the renderer, and the resulting samples are judged by peak, step size, loudness or
 * energy share. Two tests go on to the encoder, one for Ogg Vorbis length and one for WAV bytes. A
 * table of faulty recipes pins the text of the parser's errors, so rewording a message there means
 * changing the table too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AudioEncoder.h"
#include "Envelope.h"
#include "Pitch.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "SoundMeter.h"
#include "ToolsTestSupport.h"

namespace {

using synth::Audio;
using synth::RecipeParser;
using synth::Renderer;
using synth::SoundMeter;

// Takes absolute values, so a negative crest counts as much as a positive one. An empty vector
// gives 0, which matters where the result is used as a divisor.
float peakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Samples are interleaved, so neighbours in one channel lie `channels` apart. The loop starts at
// frame 1 because each frame is compared with the one before it. The wrap from last to first is
// left out, which makes this the yardstick for seamStep.
float largestStep(const Audio& audio, int channel) {
  float largest = 0;
  for (size_t i = 1; i < audio.frames(); ++i) {
    largest = std::max(largest, std::fabs(audio.samples[i * audio.channels + channel] -
                                          audio.samples[(i - 1) * audio.channels + channel]));
  }
  return largest;
}

// Needs at least one frame, since frames() - 1 on an empty sound would index outside the samples.
// The loop test asserts the frame count before calling it.
float seamStep(const Audio& audio, int channel) {
  return std::fabs(audio.samples[channel] - audio.samples[(audio.frames() - 1) * audio.channels + channel]);
}

// The shape is attack 0.1, decay 0.2, sustain 0.5, release 0.3, with the note held for 1.0 s. The
// attack therefore ends at 0.1, the decay at 0.3, and the release runs from 1.0 to 1.3.
TEST(Envelope, ReachesItsLevelsAtTheirTimes) {
  synth::EnvelopeShape shape{0.1, 0.2, 0.5, 0.3};
  synth::Envelope env(shape, 1.0);
  EXPECT_DOUBLE_EQ(env.level(0), 0.0);
  EXPECT_NEAR(env.level(0.05), 0.5, 1e-9);  // the attack rises in a straight line
  EXPECT_NEAR(env.level(0.1), 1.0, 1e-9);
  EXPECT_GT(env.level(0.15), 0.5);
  EXPECT_LT(env.level(0.15), 1.0);
  EXPECT_NEAR(env.level(0.3), 0.5, 1e-9);  // decay ends on the sustain level
  EXPECT_NEAR(env.level(0.99), 0.5, 1e-9);
  EXPECT_GT(env.level(1.1), 0.0);
  EXPECT_LT(env.level(1.1), 0.5);
  EXPECT_NEAR(env.level(1.3), 0.0, 1e-9);  // release ends at zero
  EXPECT_DOUBLE_EQ(env.level(2.0), 0.0);
  EXPECT_DOUBLE_EQ(env.end(), 1.3);
  // The release must never rise again on its way down, which the few points checked above would
  // not show.
  for (double t = 1.0; t < 1.3; t += 0.01) EXPECT_GE(env.level(t), env.level(t + 0.01)) << t;
}

// Held for 0.05 s of a 0.2 s attack, the note has reached only 0.05 / 0.2 = 0.25. The release must
// start there: jumping to the sustain level of 1.0 first would be heard as a click. It ends at
// 0.05 + 0.1 = 0.15.
TEST(Envelope, ReleaseDuringTheAttackFallsFromWhereItGot) {
  synth::Envelope env({0.2, 0.1, 1.0, 0.1}, 0.05);
  EXPECT_NEAR(env.level(0.05), 0.25, 1e-9);
  EXPECT_LT(env.level(0.06), 0.25);
  EXPECT_NEAR(env.level(0.15), 0.0, 1e-9);
}

// Notes follow equal temperament from A4 = 440: F#5 is nine semitones up, 440 * 2^(9/12) =
// 739.989. In C-1 the minus belongs to the octave, while a bare number is read as hertz and must
// be above zero.
TEST(Pitch, NoteNamesAndFrequencies) {
  struct Case {
    const char* text;
    double hz;
  };
  for (Case c : {Case{"A4", 440.0}, Case{"C4", 261.626}, Case{"F#5", 739.989}, Case{"Bb3", 233.082},
                 Case{"C-1", 8.176}, Case{"880", 880.0}}) {
    auto f = synth::parseFrequency(c.text);
    ASSERT_TRUE(f) << c.text;
    EXPECT_NEAR(*f, c.hz, 0.01) << c.text;
  }
  for (const char* bad : {"H4", "C", "C10", "A#", "0", "-5", "C4x", ""}) EXPECT_FALSE(synth::parseFrequency(bad)) << bad;
}

// A bar is 16 steps, so the pad's unit=4 gives four tokens a bar and the hat's unit=2 gives eight.
// The pad's last chord starts on the final beat, so its 1.5 s release has to run past the end of
// the loop.
const char* kLoop = R"(
loop
channels 2
tempo 97
bars 3
echo time=0.2 feedback=0.4 mix=0.3
instrument pad
  wave saw
  filter lowpass 2000
  env attack=0.01 decay=0.2 sustain=0.6 release=1.5
  pan 0.4
end
instrument hat
  wave noise
  filter highpass 6000
  env attack=0.001 decay=0.03 sustain=0 release=0.02
end
track pad unit=4
  C4+E4+G4 - - - | A3+C4+E4 - - - | F3+A3+C4 - - G3+B3+D4
end
track hat unit=2
  x x x x x x x x
end
)";

TEST(Loop, HasAnExactLengthAndNoStepAtTheSeam) {
  auto recipe = RecipeParser::parse(kLoop, "loop.recipe");
  // 3 bars of 4 beats at 97 a minute: 7.42268... s, which is no whole number of frames.
  const size_t expected = static_cast<size_t>(std::llround(3 * 4 * 60.0 / 97 * 44100));
  EXPECT_EQ(Renderer::loopFrames(recipe), expected);
  Audio audio = Renderer::render(recipe);
  ASSERT_EQ(audio.frames(), expected);
  for (int c = 0; c < 2; ++c) {
    // The last chord's long release sounds on over the start, so the loop does not begin silent...
    EXPECT_GT(std::fabs(audio.samples[c]) + std::fabs(audio.samples[2 + c]), 1e-3f) << c;
    // ...and going from the last frame to the first is no bigger a step than any within the loop.
    EXPECT_LE(seamStep(audio, c), largestStep(audio, c)) << c;
  }
}

// The note starts at 0.8 s, is held for 0.2 s and releases for 0.5 s, so the open render lasts
// about 1.5 s, or 66150 frames. Folding puts frame 49100 of it onto frame 5000 of the loop.
TEST(Loop, TailWrapsOntoTheStartExactly) {
  // One note whose release runs 0.5 s past the end of a 1 s loop: that tail must reappear at the
  // start, so the wrapped loop equals the unwrapped sound folded onto itself.
  const std::string body = R"(
instrument tone
  wave sine
  env attack=0.01 decay=0 sustain=1 release=0.5
end
play tone 300 at=0.8 dur=0.2
)";
  Audio loop = Renderer::render(RecipeParser::parse("loop\nlength 1\npeak -6\n" + body, "a"));
  Audio open = Renderer::render(RecipeParser::parse("peak -6\n" + body, "b"));
  ASSERT_EQ(loop.frames(), 44100u);
  ASSERT_GT(open.frames(), 44100u + 20000u);
  std::vector<float> folded(44100, 0.0f);
  for (size_t i = 0; i < open.frames(); ++i) folded[i % 44100] += open.samples[i];
  // Each render is normalised to -6 dB by itself, and folding can move the peak, so the two are
  // brought to one scale before they are compared.
  float scale = peakOf(loop.samples) / peakOf(folded);
  for (size_t i : {size_t{0}, size_t{5000}, size_t{20000}, size_t{40000}}) {
    EXPECT_NEAR(loop.samples[i], folded[i] * scale, 1e-4f) << i;
  }
  // Frame 5000 is 0.11 s in, long before the note starts, so only the wrapped tail can sound
  // there. Without this check, silence on both sides would pass the comparison.
  EXPECT_GT(std::fabs(loop.samples[5000]), 0.01f);
}

// Vorbis codes in blocks, so the frame count survives only if the end of the stream is trimmed to
// the exact position. Extra frames would put a gap in the loop.
TEST(Loop, KeepsItsExactLengthThroughOggVorbis) {
  auto recipe = RecipeParser::parse(kLoop, "loop.recipe");
  Audio audio = Renderer::render(recipe);
  auto decoded = tools_test::decodeOgg(synth::AudioEncoder::ogg(audio));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->channels, 2);
  EXPECT_EQ(decoded->frames(), audio.frames());
}

// The gains of 10 on the instrument and on each overlapping note push the raw sum far over full
// scale. The peak must still land on the level asked: -1 dB is 0.891 and -6 dB is 0.501.
TEST(Render, NormalisesThePeakWithoutClipping) {
  const std::string loud = R"(
instrument buzz
  wave saw
  gain 10
end
play buzz C3 at=0 dur=0.5 gain=10
play buzz E3 at=0 dur=0.5 gain=10
play buzz G3 at=0.1 dur=0.5 gain=10
play buzz C4 at=0.2 dur=0.5 gain=10
)";
  for (double db : {-1.0, -6.0}) {
    Audio audio = Renderer::render(RecipeParser::parse("peak " + std::to_string(db) + "\n" + loud, "loud"));
    float target = static_cast<float>(std::pow(10.0, db / 20.0));
    EXPECT_NEAR(peakOf(audio.samples), target, 1e-4f) << db;
    EXPECT_LT(peakOf(audio.samples), 1.0f);
    // A one-shot ends silent, so nothing clicks when it stops.
    EXPECT_LT(std::fabs(audio.samples.back()), 1e-3f);
  }
}

TEST(Render, BringsASoundToTheLoudnessAsked) {
  const std::string notes = R"(
instrument tone
  wave triangle
  env attack=0.01 decay=0.2 sustain=0.5 release=0.1
end
play tone C5 at=0 dur=0.6
play tone E5 at=0.3 dur=0.6 gain=0.4
)";
  // Mono plays on both speakers, so both layouts come out at the level asked once played.
  for (const char* layout : {"channels 1\n", "channels 2\n"}) {
    for (double lufs : {-16.0, -24.0}) {
      // The brackets make a std::string first; without them two plain character pointers would be
      // added, which does not compile.
      Audio audio = Renderer::render(RecipeParser::parse(layout + ("loudness " + std::to_string(lufs) + "\n") + notes, "l"));
      EXPECT_NEAR(synth::SoundMeter::playedLoudness(audio), lufs, 0.05) << layout << lufs;
      EXPECT_LE(synth::SoundMeter::truePeak(audio), -1.0) << layout << lufs;
    }
  }
}

// With its release the click lasts about 7 ms, under 2 % of a 400 ms loudness block, so its
// average sits far below its peak. The renderer has to throw rather than clip or quietly deliver a
// lower level.
TEST(Render, RefusesALoudnessThatWouldPassThePeakCeiling) {
  // A lone click has all its energy in a few milliseconds: made that loud, it would clip.
  const std::string click = "loudness -8\ninstrument tick\n  wave noise\n  env attack=0.001 decay=0.004 sustain=0 release=0.002\nend\nplay tick at=0 dur=0.005\n";
  try {
    Renderer::render(RecipeParser::parse(click, "click.recipe"));
    FAIL() << "a click at -8 LUFS was rendered";
  } catch (const synth::RecipeError& e) {
    EXPECT_NE(std::string(e.what()).find("click.recipe: at -8.0 LUFS its true peak is"), std::string::npos) << e.what();
  }
}

// A low and a high tone of one level: the whole-sound low-pass keeps the first and all but
// removes the second.
TEST(Render, LowPassOverTheWholeSoundTakesAwayWhatLiesAboveIt) {
  // The tones lie two octaves either side of the 2000 Hz corner. Unfiltered, each holds about half
  // the energy; to pass 0.995, the high one must drop by roughly 23 dB.
  const std::string tones = "instrument a\n  env attack=0.01 decay=0.1 sustain=1 release=0.05\nend\n"
                            "play a 500 at=0 dur=0.5\nplay a 8000 at=0 dur=0.5\n";
  const Audio open = Renderer::render(RecipeParser::parse(tones, "open.recipe"));
  const Audio filtered = Renderer::render(RecipeParser::parse("lowpass 2000\n" + tones, "filtered.recipe"));
  EXPECT_NEAR(SoundMeter::energyShareBelow(open, 2000), 0.5, 0.05);
  EXPECT_GT(SoundMeter::energyShareBelow(filtered, 2000), 0.995);
}

TEST(Render, WavHoldsTheSamplesAsSixteenBitPcm) {
  Audio audio;
  audio.channels = 1;
  audio.samples = {0.0f, 0.5f, -0.5f, 1.0f};
  auto wav = synth::AudioEncoder::wav(audio);
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  // Joins the low byte and the high byte, then casts to get the sign back: bytes 00 C0 make 49152,
  // which becomes -16384 as int16_t. Full scale must stop at 32767, because 32768 would wrap round
  // to the most negative value.
  auto sample = [&](int i) { return static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)); };
  EXPECT_EQ(sample(1), 16384);
  EXPECT_EQ(sample(2), -16384);
  EXPECT_EQ(sample(3), 32767);
}

struct BadRecipe {
  const char* what;
  const char* text;
  const char* message;  // with the file and line
};

// GoogleTest finds this by its name and argument type, and prints the case's label instead of the
// raw bytes of the struct.
void PrintTo(const BadRecipe& r, std::ostream* out) { *out << r.what; }

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

// The message is matched as a substring, so an entry may give only the start of a long error. The
// error must come from parsing alone, as nothing is rendered here.
TEST_P(BadRecipes, AreRejectedNamingTheLine) {
  try {
    RecipeParser::parse(GetParam().text, "bad.recipe");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const synth::RecipeError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Lines count from 1, and an error names the line where the fault belongs: a missing 'end' points
// at the opening line, a wrong bar at the bar, a wrong track length at 'track'. There, three
// tokens of unit 4 make 12 steps, which do not divide a 16-step bar. The first field also becomes
// the test's name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadRecipes,
    ::testing::Values(
        BadRecipe{"unknown_directive", "instrument a\nend\nplay a at=0\nwobble\n", "bad.recipe:4: unknown directive 'wobble'"},
        BadRecipe{"instrument_without_end", "instrument a\n  wave sine\n", "bad.recipe:1: instrument 'a' has no 'end'"},
        BadRecipe{"number_that_is_not", "instrument a\n  env attack=x\nend\n", "bad.recipe:2: 'x' is not a number (attack)"},
        BadRecipe{"unknown_wave", "instrument a\n  wave wobbly\nend\n", "bad.recipe:2: wave must be"},
        BadRecipe{"unknown_instrument", "instrument a\nend\nplay b at=0\n", "bad.recipe:3: no instrument 'b'"},
        BadRecipe{"unknown_note", "instrument a\nend\nplay a H4\n", "bad.recipe:3: 'H4' is not a note name"},
        BadRecipe{"value_after_named", "instrument a\nend\nplay a at=0 C4\n", "bad.recipe:3: 'C4': positional values must come before"},
        BadRecipe{"hold_without_note", "bars 1\ninstrument a\nend\ntrack a unit=4\n - C4 . .\nend\n",
                  "bad.recipe:5: '-' holds nothing"},
        BadRecipe{"bar_of_wrong_length", "bars 1\ninstrument a\nend\ntrack a unit=4\n C4 . . | . . . . | . . . . | . . . .\nend\n",
                  "bad.recipe:5: a bar of track 'a' has 3 tokens, expected 4"},
        BadRecipe{"track_not_dividing_song", "bars 1\ninstrument a\nend\ntrack a unit=4\n C4 . .\nend\n", "bad.recipe:4: track 'a' spans 12 steps"},
        BadRecipe{"track_without_bars", "instrument a\nend\ntrack a\n C4\nend\n", "bad.recipe:3: a track needs 'bars'"},
        BadRecipe{"loop_without_length", "loop\ninstrument a\nend\nplay a\n", "bad.recipe:1: a loop needs 'length' or 'bars'"},
        BadRecipe{"lowpass_on_a_loop", "loop\nlength 1\nlowpass 3000\ninstrument a\nend\nplay a\n",
                  "bad.recipe:1: 'lowpass' is for one-shot sounds"},
        BadRecipe{"nothing_played", "instrument a\nend\n", "the recipe plays no note"}),
    [](const ::testing::TestParamInfo<BadRecipe>& testInfo) { return std::string(testInfo.param.what); });

// A '#' inside a token is a sharp, and one standing apart starts a comment. Cutting at the first
// '#' would leave 'F', which is no note; the count of one shows that the F#4 in the comment is not
// played.
TEST(Recipe, CommentsDoNotSwallowSharps) {
  auto recipe = RecipeParser::parse("instrument a # a comment\nend\nplay a F#4 # F#4 is a note, this is not\n", "c");
  ASSERT_EQ(recipe.notes.size(), 1u);
  EXPECT_NEAR(recipe.notes[0].frequency, 369.994, 0.01);
}

}  // namespace
