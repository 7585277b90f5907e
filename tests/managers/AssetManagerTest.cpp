/*
 * Runs the asset manager on package files built in memory, written to a scratch install folder and
 * loaded on a loop whose clock the test moves by hand. The fixture turns the manager's loaded and
 * error events into strings, and load() ticks the loop until that list grows, so a test can
 * compare the outcome of a load with a plain list. Two packages with overlapping names show which
 * definition a lookup returns. The last test follows decoded pictures as they are released and
 * decoded again when the screen changes package.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageFiles.h"
#include "WavBytes.h"
#include "events/AssetManagerEvent.h"
#include "managers/AssetManager.h"
#include "runtime/Debug.h"
#include "runtime/Picture.h"
#include "runtime/Random.h"
#include "runtime/Shape.h"
#include "support/DebugLines.h"
#include "support/SamePixels.h"

namespace {

// Package "pkg_a": a 3-frame clip, a sound and a picture. Package "pkg_b": a 5-frame clip of
// its own and another definition of pkg_a's clip, which must lose.
std::string manifest(const std::string& package, const std::string& symbols) {
  // `symbols` is the inside of the JSON object, without its braces. Both arguments are pasted in
  // unescaped, so they must already be valid JSON text.
  return R"({"package":")" + package + R"(","symbols":{)" + symbols + "}}";
}

// The PNG is 16 pixels a side while its manifest entry declares 8 by 8, so stored and declared
// size differ.
testpkg::Bytes packageA() {
  return testpkg::zipped(manifest("pkg_a", R"("clip_a_mc":{"kind":"clip","frames":3},
                                             "snd_a.mp3":{"kind":"sound","file":"a.wav"},
                                             "img_a.png":{"kind":"picture","file":"a.png","width":8,"height":8})"),
                         {{"a.wav", *testsound::wavBytes(100)}, {"a.png", testpkg::pngBytes(16)}});
}

// The second clip_a_mc has 9 frames against 3 in pkg_a, so totalFrames() tells which definition a
// lookup used.
testpkg::Bytes packageB() {
  return testpkg::zipped(manifest("pkg_b", R"("clip_b_mc":{"kind":"clip","frames":5},
                                             "clip_a_mc":{"kind":"clip","frames":9})"),
                         {});
}

class AssetManagerTest : public testpkg::PackageTest {
 protected:
  std::vector<std::string> events;  // type, then ":" and errmsg
  testsupport::DebugLines debugLines;

  // The base SetUp() runs first because it calls AssetManager::init(); the listeners and package
  // files follow.
  void SetUp() override {
    PackageTest::SetUp();
    for (const char* type : {AssetManagerEvent::ON_ASSETS_LOADEDS, AssetManagerEvent::ON_ERROR}) {
      AssetManager::getInstance().on<AssetManagerEvent>(
          type, [this](AssetManagerEvent& e) { events.push_back(e.type() + ":" + e.errmsg); });
    }
    debugLines.clear();  // only what the test itself causes
    install.write("pkg_a", packageA());
    install.write("pkg_b", packageB());
  }

  // Loads one package and waits for its event.
  void load(const std::string& package) {
    // Counted before the load starts, so earlier events don't end the wait and one sent during
    // loadAssets() isn't missed. Success and error both end it. The assertion below returns from
    // this helper alone, so on a timeout the calling test carries on, marked as failed.
    const std::size_t before = events.size();
    AssetManager::loadAssets(package);
    ASSERT_TRUE(testpkg::tickUntil(clock, loop, [&] { return events.size() > before; }));
  }
  // A clip that was found carries its linkage name, so the empty name is what sets a placeholder
  // apart from a real one-frame clip.
  static bool isPlaceholder(const rt::MovieClipPtr& clip) {
    return clip->numChildren() == 1 && std::dynamic_pointer_cast<rt::Shape>(clip->getChildAt(0)) != nullptr &&
           clip->totalFrames() == 1 && clip->name().empty();
  }
};

// A successful load has an empty errmsg, so its entry ends at the colon.
const std::string kLoaded = std::string(AssetManagerEvent::ON_ASSETS_LOADEDS) + ":";
const std::string kFailed = std::string(AssetManagerEvent::ON_ERROR) + ":" + AssetManager::LOAD_ERROR;

TEST_F(AssetManagerTest, APackageIsLoadedOnlyOnceItsLoadHasFinished) {
  auto layer = std::make_shared<rt::Container>();
  AssetManager::setTarget(layer);
  AssetManager::loadAssets("pkg_a");
  EXPECT_FALSE(AssetManager::isAssetLoaded("pkg_a"));
  EXPECT_EQ(AssetManager::getSound("snd_a.mp3", "pkg_a"), nullptr);
  // One tick must not be enough to finish the load; the package counts as loaded no earlier than
  // its event.
  loop.tick();
  EXPECT_FALSE(AssetManager::isAssetLoaded("pkg_a"));
  ASSERT_TRUE(testpkg::tickUntil(clock, loop, [&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{kLoaded});
  EXPECT_TRUE(AssetManager::isAssetLoaded("pkg_a"));
  EXPECT_FALSE(AssetManager::isAssetLoaded("pkg_b"));
  // The finished load has put one child in the target layer, named after the package.
  ASSERT_EQ(layer->numChildren(), 1u);
  EXPECT_EQ(layer->getChildAt(0)->name(), "pkg_a");
}

TEST_F(AssetManagerTest, AFileThatCannotBeReadReportsTheErrorAndRegistersNothing) {
  auto good = packageA();
  auto truncated = good;
  // A zip keeps its directory at the end, so cutting the file in half loses it.
  truncated.resize(good.size() / 2);
  auto flipped = good;
  // Changes bytes 40, 137, 234 and so on. The length and the opening zip signature stay intact, so
  // the damage shows up further in.
  for (std::size_t i = 40; i < flipped.size(); i += 97) flipped[i] ^= 0x5a;
  const std::vector<std::pair<std::string, testpkg::Bytes>> files = {
      {"truncated", truncated},
      {"flipped", flipped},
      {"empty", {}},
      {"not_zip", testpkg::Bytes(500, 'x')},
      {"bad_json", testpkg::zipped("{\"package\":", {})},
      {"missing_file", testpkg::zipped(manifest("missing_file", R"("s.mp3":{"kind":"sound","file":"s.wav"})"), {})},
      {"bad_sound_kind", testpkg::zipped(manifest("bad_sound_kind", R"("s.mp3":{"kind":"noise"})"), {})},
  };
  auto layer = std::make_shared<rt::Container>();
  AssetManager::setTarget(layer);
  for (const auto& [name, bytes] : files) install.write(name, bytes);
  // The last name was never written to the install folder, so it covers a file that is absent.
  for (const std::string name : {"truncated", "flipped", "empty", "not_zip", "bad_json", "missing_file",
                                 "bad_sound_kind", "not_there_at_all"}) {
    SCOPED_TRACE(name);
    events.clear();
    load(name);
    // Comparing the whole list also proves that the error came once and that no loaded event came
    // with it.
    EXPECT_EQ(events, std::vector<std::string>{kFailed});
    EXPECT_FALSE(AssetManager::isAssetLoaded(name));
  }
  EXPECT_EQ(layer->numChildren(), 0u);
  // A failure leaves the loader fit for the next package.
  events.clear();
  load("pkg_a");
  EXPECT_EQ(events, std::vector<std::string>{kLoaded});
}

TEST_F(AssetManagerTest, ALookupNeedsItsPackageLoadedButFindsTheItemWhereverItIsDefined) {
  load("pkg_a");
  // The application's own layouts join the namespace without being a registered package.
  rt::PackageContents own{"application", {{"section_x_mc", std::make_shared<const rt::ClipDefinition>()}}};
  ASSERT_FALSE(AssetManager::library().join(own));

  // The sound's definition is already in the library through pkg_a; the package argument decides
  // whether the lookup may happen, not where it searches.
  EXPECT_EQ(AssetManager::getSound("snd_a.mp3", "pkg_b"), nullptr);  // pkg_b is not loaded yet
  EXPECT_EQ(AssetManager::getImage("img_a.png", "pkg_b"), nullptr);
  EXPECT_TRUE(isPlaceholder(AssetManager::getMovieClip("clip_a_mc", "pkg_b")));
  EXPECT_TRUE(isPlaceholder(AssetManager::getMovieClip("clip_a_mc")));  // nor is app_assets
  EXPECT_NE(AssetManager::getSound("snd_a.mp3", "pkg_a"), nullptr);

  load("pkg_b");
  const struct {
    const char* linkage;
    const char* package;
    int frames;
  } clips[] = {
      {"clip_b_mc", "pkg_a", 5},    // defined in the other loaded package
      {"clip_a_mc", "pkg_b", 3},    // pkg_b's own definition came second and lost
      {"section_x_mc", "pkg_b", 1}, // the application's own
  };
  for (const auto& c : clips) {
    SCOPED_TRACE(c.linkage);
    auto clip = AssetManager::getMovieClip(c.linkage, c.package);
    EXPECT_EQ(clip->totalFrames(), c.frames);
    // Needed for section_x_mc above all: a placeholder has one frame too, so the frame count alone
    // would not prove the clip was found.
    EXPECT_EQ(clip->name(), c.linkage);
  }
  EXPECT_NE(AssetManager::getSound("snd_a.mp3", "pkg_b"), nullptr);
  EXPECT_NE(AssetManager::getImage("img_a.png", "pkg_b"), nullptr);
  // Names of another kind are not found by a getter of one kind.
  EXPECT_EQ(AssetManager::getSound("img_a.png", "pkg_a"), nullptr);
  EXPECT_EQ(AssetManager::getImage("snd_a.mp3", "pkg_a"), nullptr);
  EXPECT_TRUE(isPlaceholder(AssetManager::getMovieClip("snd_a.mp3", "pkg_a")));
}

TEST_F(AssetManagerTest, AFailedPackageFindsNothing) {
  // 64 zero bytes are no zip, so this load fails while pkg_a's definitions stay in the library.
  install.write("broken", testpkg::Bytes(64, 0));
  load("pkg_a");
  load("broken");
  EXPECT_EQ(AssetManager::getSound("snd_a.mp3", "broken"), nullptr);
  EXPECT_TRUE(isPlaceholder(AssetManager::getMovieClip("clip_a_mc", "broken")));
}

TEST_F(AssetManagerTest, EveryCallMakesANewObjectAndClipsOfOneNamePlayApart) {
  load("pkg_a");
  auto first = AssetManager::getMovieClip("clip_a_mc", "pkg_a");
  auto second = AssetManager::getMovieClip("clip_a_mc", "pkg_a");
  ASSERT_NE(first, second);
  // Frames count from 1: the first clip stops on its last frame, while the second steps from 1 to
  // 2 and keeps playing. A shared playhead or stop would show in either.
  first->gotoAndStop(3);
  second->advanceFrame();
  EXPECT_EQ(first->currentFrame(), 3);
  EXPECT_EQ(second->currentFrame(), 2);
  EXPECT_TRUE(second->isPlaying());

  auto imageA = AssetManager::getImage("img_a.png", "pkg_a");
  auto imageB = AssetManager::getImage("img_a.png", "pkg_a");
  EXPECT_NE(imageA, imageB);
  EXPECT_EQ(imageA->picture(), imageB->picture());  // light views of one picture
  EXPECT_NE(AssetManager::getSound("snd_a.mp3", "pkg_a"), AssetManager::getSound("snd_a.mp3", "pkg_a"));
}

TEST_F(AssetManagerTest, AMissingClipIsAFiftyUnitSquareOfARandomColourAndADebugLine) {
  // Draws the number the first placeholder will use, then seeds again so that getMovieClip() draws
  // the same one. Any other draw between the second seed and that call would break the colour
  // check.
  rt::Random::seed(7);
  const double fraction = rt::Random::fraction();
  rt::Random::seed(7);
  auto first = AssetManager::getMovieClip("nada_mc", "pkg_a");
  auto second = AssetManager::getMovieClip("nada_mc", "pkg_a");
  // The line is written per call, even for a name already reported.
  EXPECT_EQ(debugLines.lines(), (std::vector<std::string>{"MC NO ENCONTRADO: nada_mc", "MC NO ENCONTRADO: nada_mc"}));
  ASSERT_TRUE(isPlaceholder(first) && isPlaceholder(second));
  EXPECT_NE(first, second);
  const auto bounds = first->getBounds(first.get());
  EXPECT_DOUBLE_EQ(bounds.x, 0);
  EXPECT_DOUBLE_EQ(bounds.y, 0);
  EXPECT_DOUBLE_EQ(bounds.width, 50);
  EXPECT_DOUBLE_EQ(bounds.height, 50);
  auto fillOf = [](const rt::MovieClipPtr& clip) {
    const auto& items = std::dynamic_pointer_cast<rt::Shape>(clip->getChildAt(0))->items();
    EXPECT_EQ(items.size(), 1u);
    EXPECT_DOUBLE_EQ(items[0].style.fillAlpha, 1);
    return *items[0].style.fill;
  };
  // The fraction scales to a 24-bit colour and is cut to a whole number: 0.5 would give 8388607,
  // or 0x7fffff.
  EXPECT_EQ(fillOf(first), rt::Color::fromRgb(static_cast<std::uint32_t>(fraction * 16777215)));
  // The second placeholder takes a later number from the same seeded sequence, so the result is
  // repeatable.
  EXPECT_FALSE(fillOf(first) == fillOf(second));
}

TEST_F(AssetManagerTest, LoadsStartedTogetherBothReport) {
  AssetManager::loadAssets("pkg_a");
  AssetManager::loadAssets("pkg_b");
  ASSERT_TRUE(testpkg::tickUntil(clock, loop, [&] { return events.size() == 2; }));
  // The entries don't name their package, so the checks below are what show that both arrived.
  EXPECT_EQ(events, (std::vector<std::string>{kLoaded, kLoaded}));
  EXPECT_TRUE(AssetManager::isAssetLoaded("pkg_a") && AssetManager::isAssetLoaded("pkg_b"));
}

}  // namespace

namespace {

// A package of one small picture, "<package>.png".
testpkg::Bytes pictureOnly(const std::string& package) {
  return testpkg::zipped(
      manifest(package, "\"" + package + R"(.png":{"kind":"picture","file":"p.png","width":8,"height":8})"),
      {{"p.png", testpkg::pngBytes(16)}});
}

// A screen of one package lets the small pictures of the others (but "app_assets") go; a screen
// of a package whose pictures went has them decoded again off the loop before it is shown.
TEST_F(AssetManagerTest, PreparingForAPackageRestsTheOthersPicturesAndWakesItsOwnOffTheLoop) {
  for (const char* package : {"app_assets", "macro1_assets", "macro2_assets"}) {
    install.write(package, pictureOnly(package));
    load(package);
  }
  const auto app = AssetManager::library().picture("app_assets.png");
  const auto one = AssetManager::library().picture("macro1_assets.png");
  const auto two = AssetManager::library().picture("macro2_assets.png");
  ASSERT_TRUE(app && one && two);
  // Taken while the picture is still decoded, to compare with the pixels it has after waking.
  const rt::SurfacePtr original = rt::toArgb(one->pixels());
  // Both counters are read after the loads, so later differences come from the prepareFor() calls
  // and the checks between them.
  const std::uint64_t held = rt::Picture::decodedBytesHeld();
  const std::uint64_t loopDecodes = rt::Picture::decodesOnDemand();
  bool ready = false;

  // With nothing to decode, the callback runs before prepareFor() returns.
  AssetManager::prepareFor("macro2_assets", [&] { ready = true; });
  EXPECT_TRUE(ready) << "its own pictures were there";
  EXPECT_TRUE(one->resting());
  EXPECT_FALSE(two->resting());
  EXPECT_FALSE(app->resting());
  // One picture was released: 16 × 16 pixels of 4 bytes, 1024 in all. The stored size counts, not
  // the declared 8 by 8, which would give 256.
  EXPECT_EQ(held - rt::Picture::decodedBytesHeld(), 16u * 16u * 4u);

  ready = false;
  AssetManager::prepareFor("macro1_assets", [&] { ready = true; });
  EXPECT_FALSE(ready) << "they decode on a worker";
  ASSERT_TRUE(testpkg::tickUntil(clock, loop, [&] { return ready; }));
  EXPECT_FALSE(one->resting());
  EXPECT_TRUE(testsupport::samePixels(*one->pixels(), *original));
  EXPECT_TRUE(two->resting());
  // Unchanged, so neither waking the picture nor reading its pixels above decoded it on demand.
  EXPECT_EQ(rt::Picture::decodesOnDemand(), loopDecodes);

  // A screen naming no package shows what the one before it showed.
  ready = false;
  // Nothing is rested or woken here: macro1's picture stays decoded and macro2's stays at rest, as
  // the previous call left them.
  AssetManager::prepareFor("", [&] { ready = true; });
  EXPECT_TRUE(ready);
  EXPECT_FALSE(one->resting());
  EXPECT_TRUE(two->resting());
}

}  // namespace
