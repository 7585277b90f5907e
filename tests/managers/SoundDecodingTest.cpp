// Sounds decoded off the loop: a package's sounds are ready when it is announced, so playing
// them decodes nothing on the loop; sounds that do not decode keep the package whole and stay
// silent; decoded samples are shared per encoded bytes and go with their package; and our own
// Ogg decoding gives the samples SDL_mixer's would.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "OggBytes.h"
#include "PackageFiles.h"
#include "WavBytes.h"
#include "runtime/AudioDevice.h"
#include "runtime/Debug.h"
#include "runtime/Library.h"
#include "runtime/PackageArchive.h"
#include "runtime/PackageLoader.h"
#include "runtime/Sound.h"
#include "runtime/SoundBuffer.h"
#include "support/DebugLines.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

using testsound::oggTone;

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

std::shared_ptr<const rt::SoundBuffer> decoded(const Bytes& bytes) { return rt::SoundBuffer::decode(bytes.data(), bytes.size()); }

// The names of a package's sounds, from its manifest.
std::vector<std::string> soundsIn(const Bytes& package) {
  std::string error;
  auto archive = rt::PackageArchive::open(package, error);
  EXPECT_TRUE(archive) << error;
  auto manifest = archive ? archive->read("manifest.json", error) : std::nullopt;
  EXPECT_TRUE(manifest) << error;
  std::vector<std::string> names;
  if (!manifest) return names;
  const auto symbols = nlohmann::json::parse(*manifest)["symbols"];
  for (const auto& [name, symbol] : symbols.items()) {
    if (symbol["kind"] == "sound") names.push_back(name);
  }
  return names;
}

Bytes fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SoundDecodingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rt::AudioDevice::instance().ready()); }

  // Loads a package through a loader into `lib`; what the loader announced.
  rt::PackageLoadResult load(Bytes package) {
    std::optional<rt::PackageLoadResult> result;
    rt::PackageLoader loader(lib);
    loader.loadBytes(std::move(package), [&](const rt::PackageLoadResult& r) { result = r; });
    EXPECT_TRUE(testpkg::tickUntil(clock, loop, [&] { return result.has_value(); }));
    return result.value_or(rt::PackageLoadResult{});
  }

  bool logged(const std::string& part) const { return debugLines.mentions(part); }

  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
  rt::Library lib;
  testsupport::DebugLines debugLines;
};

TEST_F(SoundDecodingTest, TheGamePackagesPlayEverySoundWithoutDecodingOnTheLoop) {
  if (!std::filesystem::exists("app_assets.pkg")) GTEST_SKIP() << "no packages built in " << std::filesystem::current_path();
  const std::uint64_t loopDecodes = rt::SoundBuffer::decodesOnThisThread();
  for (const char* package : {"app_assets", "macro1_assets", "macro2_assets"}) {
    const Bytes bytes = fileBytes(std::string(package) + ".pkg");
    const auto names = soundsIn(bytes);
    EXPECT_FALSE(names.empty()) << package;
    const auto result = load(bytes);
    ASSERT_TRUE(result.ok) << package << ": " << result.error;
    for (const auto& name : names) {
      auto sound = rt::Sound::fromBytes(lib.sound(name));
      ASSERT_TRUE(sound) << name;
      EXPECT_GT(sound->lengthMs(), 50) << name;
      auto channel = sound->play();
      ASSERT_TRUE(channel) << name;
      channel->stop();
    }
  }
  EXPECT_EQ(rt::SoundBuffer::decodesOnThisThread(), loopDecodes);
}

// What one sound of a package holds, and how long it plays once decoded (0: it does not decode).
struct PackedSound {
  const char* name;
  Bytes bytes;
  double ms;
};

TEST_F(SoundDecodingTest, SoundsAreReadyWhenTheirPackageIsAnnouncedAndDamagedOnesStaySilent) {
  constexpr int kLongMs = static_cast<int>(rt::SoundBuffer::kStreamedFromMs) + 500;
  const Bytes ogg = oggTone(44100, 2);
  const PackedSound sounds[] = {
      {"wav_mono_22k.mp3", *testsound::wavBytes(300), 300},
      {"ogg_mono_22k.mp3", oggTone(22050, 1, 300), 300},
      {"ogg_stereo_44k.mp3", ogg, 250},
      {"ogg_stereo_48k.mp3", oggTone(48000, 2), 250},
      {"ogg_long_streamed.mp3", oggTone(22050, 1, kLongMs), kLongMs},
      {"not_a_sound.mp3", bytesOf("no sound in here, just words"), 0},
      {"wav_header_only.mp3", bytesOf("RIFF\x24\0\0\0WAVEfmt "sv), 0},
      {"ogg_cut_short.mp3", Bytes(ogg.begin(), ogg.begin() + 80), 0},
      {"empty.mp3", {}, 0},
  };
  nlohmann::json manifest = {{"package", "sounds"}, {"symbols", nlohmann::json::object()}};
  std::map<std::string, Bytes> files;
  for (const auto& s : sounds) {
    manifest["symbols"][s.name] = {{"kind", "sound"}, {"file", std::string("sounds/") + s.name}};
    files[std::string("sounds/") + s.name] = s.bytes;
  }
  const std::uint64_t loopDecodes = rt::SoundBuffer::decodesOnThisThread();

  const auto result = load(testpkg::zipped(manifest.dump(), files));

  ASSERT_TRUE(result.ok) << result.error;  // a sound that does not decode fails nothing
  for (const auto& s : sounds) {
    ASSERT_EQ(lib.kind(s.name), rt::SymbolKind::Sound) << s.name;
    auto sound = rt::Sound::fromBytes(lib.sound(s.name));
    if (s.ms == 0) {
      EXPECT_FALSE(sound) << s.name;
      EXPECT_TRUE(logged(std::string("sound '") + s.name + "' does not decode")) << s.name;
      continue;
    }
    ASSERT_TRUE(sound) << s.name;
    EXPECT_NEAR(sound->lengthMs(), s.ms, 0.1) << s.name;
    EXPECT_TRUE(sound->play()) << s.name;
  }
  EXPECT_EQ(rt::SoundBuffer::decodesOnThisThread(), loopDecodes);
}

// Our Ogg decoding against SDL_mixer's: the same length and loudness per channel, and the very same
// samples where no rate conversion is needed or it is a plain doubling (SDL's two resamplers, for
// chunks and for streams, differ in their phase otherwise).
TEST_F(SoundDecodingTest, OggDecodesToTheMixersSamples) {
  struct Case {
    int rate;
    int channels;
    bool sameSamples;
  };
  for (const Case c : {Case{44100, 2, true}, Case{44100, 1, true}, Case{22050, 1, true}, Case{48000, 2, false},
                       Case{32000, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channel(s)");
    const Bytes ogg = oggTone(c.rate, c.channels);
    auto ours = decoded(ogg);
    Mix_Chunk* theirs = Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(theirs) << Mix_GetError();
    EXPECT_NEAR(ours->durationMs(), 250, 0.1);
    EXPECT_NEAR(static_cast<double>(ours->byteCount()), theirs->alen, 0.005 * theirs->alen);

    const auto* a = reinterpret_cast<const std::int16_t*>(ours->bytes());
    const auto* b = reinterpret_cast<const std::int16_t*>(theirs->abuf);
    const std::size_t samples = std::min<std::size_t>(ours->byteCount(), theirs->alen) / 2;
    if (c.sameSamples) {
      EXPECT_EQ(ours->byteCount(), theirs->alen);
      EXPECT_TRUE(std::equal(a, a + samples, b));
    }
    for (int channel = 0; channel < rt::AudioDevice::kChannels; ++channel) {
      double ourPower = 0, theirPower = 0;
      for (std::size_t i = channel; i < samples; i += rt::AudioDevice::kChannels) {
        ourPower += double(a[i]) * a[i];
        theirPower += double(b[i]) * b[i];
      }
      EXPECT_NEAR(std::sqrt(ourPower / theirPower), 1, 0.02) << "channel " << channel;
    }
    Mix_FreeChunk(theirs);
  }
}

// Two definitions of the same bytes: the samples first handed over (or decoded) are the ones that
// play, and decoded samples live as long as the definitions that hold them.
TEST_F(SoundDecodingTest, SharedBytesPlayOneBufferThatGoesWithItsPackage) {
  std::weak_ptr<const rt::SoundBuffer> first, second;
  {
    const auto bytes = testsound::wavBytes(100);
    auto package = [&](const char* name, const char* symbol, std::shared_ptr<const rt::SoundBuffer> buffer) {
      rt::PackageContents contents;
      contents.name = name;
      contents.symbols.emplace_back(symbol, rt::SoundDefinition{bytes, std::move(buffer)});
      return contents;
    };
    auto firstBuffer = decoded(*bytes);
    auto secondBuffer = decoded(*testsound::wavBytes(300));  // told apart by their length
    first = firstBuffer;
    second = secondBuffer;
    rt::Library a;
    ASSERT_FALSE(a.join(package("one", "a.mp3", std::move(firstBuffer))));
    ASSERT_FALSE(a.join(package("two", "b.mp3", std::move(secondBuffer))));
    EXPECT_DOUBLE_EQ(rt::Sound::fromBytes(a.sound("b.mp3"))->lengthMs(), 100);
  }
  // Samples decoded on the loop before a package hands its own over keep playing.
  const auto lazy = testsound::wavBytes(200);
  ASSERT_DOUBLE_EQ(rt::Sound::fromBytes(lazy)->lengthMs(), 200);
  rt::Sound::keepDecoded(lazy, decoded(*testsound::wavBytes(400)));
  EXPECT_DOUBLE_EQ(rt::Sound::fromBytes(lazy)->lengthMs(), 200);

  // The library and its bytes are gone, so are their samples.
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(second.expired());
}

}  // namespace

// Without an open output the loader decodes nothing and never opens one itself; the sound then
// decodes on its first play, once there is an output. Only meaningful in a process where no
// earlier test opened the output (ctest runs each test alone).
TEST(SoundDecodingWithoutOutput, PackagesLoadWithTheirBytesAndLeaveTheOutputClosed) {
  if (rt::AudioDevice::isOpen()) GTEST_SKIP() << "an earlier test in this process opened the output";
  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
  rt::Library lib;
  const auto wav = testsound::wavBytes(150);
  std::optional<rt::PackageLoadResult> result;
  rt::PackageLoader loader(lib);
  loader.loadBytes(testpkg::zipped(R"({"package": "p", "symbols": {"s.mp3": {"kind": "sound", "file": "s.wav"}}})",
                                   {{"s.wav", *wav}}),
                   [&](const rt::PackageLoadResult& r) { result = r; });
  ASSERT_TRUE(testpkg::tickUntil(clock, loop, [&] { return result.has_value(); }));
  ASSERT_TRUE(result->ok) << result->error;
  EXPECT_FALSE(rt::AudioDevice::isOpen());
  ASSERT_TRUE(lib.sound("s.mp3"));
  EXPECT_EQ(*lib.sound("s.mp3"), *wav);

  const std::uint64_t loopDecodes = rt::SoundBuffer::decodesOnThisThread();
  auto sound = rt::Sound::fromBytes(lib.sound("s.mp3"));
  ASSERT_TRUE(sound);
  EXPECT_NEAR(sound->lengthMs(), 150, 0.1);
  EXPECT_EQ(rt::SoundBuffer::decodesOnThisThread(), loopDecodes + 1);
}
