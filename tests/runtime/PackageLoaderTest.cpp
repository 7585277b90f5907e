/*
 * Loads small packages, built in memory as zip archives, and checks that a package joins the
 * library whole or not at all. A load passes through reading, when it comes from a file, then
 * taking apart on a worker or in slices on the loop, and ends in a completion called from a loop
 * tick, so the tests must keep ticking until it comes. One good manifest and its files serve as
 * the base: some tests load them as they are, others damage a copy or drop the loader half way.
 * The last test plays the clips of packages found in the working folder.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "runtime/Clock.h"
#include "runtime/Debug.h"
#include "runtime/EditableText.h"
#include "runtime/FontRegistry.h"
#include "runtime/Loop.h"
#include "runtime/PackageArchive.h"
#include "runtime/PackageLoader.h"
#include "runtime/Shape.h"
#include "runtime/Surface.h"
#include "support/DebugLines.h"
#include "support/PngBytes.h"
#include "support/ScratchFolder.h"
#include "support/ZipBytes.h"

namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;
using Files = std::map<std::string, Bytes>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A PNG written by SDL2_image: one colour, one transparent column on the right.
Bytes png(int w, int h, Uint32 argb) {
  auto s = rt::makeArgbSurface(w, h);
  SDL_Rect filled{0, 0, w - 1, h};
  SDL_FillRect(s.get(), &filled, argb);
  Bytes bytes = testsupport::pngBytes(s.get());
  // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_FALSE(bytes.empty()) << IMG_GetError();
  return bytes;
}

using testsupport::zipOf;

// Holds a symbol of each kind the tests look at. The damage cases reach into it by symbol name and
// by position, such as the second keyframe of the first layer, so reordering the layers, keyframes
// or shape items changes what those cases break.
json goodManifest() {
  return json::parse(R"({
    "package": "demo",
    "symbols": {
      "img.png": {"kind": "picture", "file": "pictures/img.png", "width": 4, "height": 3,
                  "origin": [-2, -1], "smoothing": false, "hitMask": "masks/img.png"},
      "box": {"kind": "shape", "items": [{"type": "rect", "x": 0, "y": 0, "w": 10, "h": 5, "fill": "#FF8800"},
                                          {"type": "path", "d": "M 0 0 L 4 0 L 4 4 Z", "stroke": "#000000"}]},
      "snd.mp3": {"kind": "sound", "file": "sounds/snd.wav"},
      "title_txt": {"kind": "text", "width": 300, "height": 40, "text": "¡Hola, niñas!", "size": 28,
                    "color": "#203040", "align": "center", "bold": true},
      "name_txt": {"kind": "text", "width": 200, "height": 30, "size": 20, "color": "#000000", "editable": true,
                   "maxChars": 12, "restrict": "a-z"},
      "font": {"kind": "font", "file": "fonts/face.ttf", "family": "LoaderTestFamily", "bold": false},
      "scene_mc": {"kind": "clip", "frames": 3, "labels": {"end": 3}, "actions": {"3": "stop"},
                   "layers": [{"keyframes": [{"frame": 1, "symbol": "img.png", "instance": "img_mc", "x": 5,
                                              "tween": "quadOut"},
                                             {"frame": 3, "symbol": "img.png", "instance": "img_mc", "x": 9}]},
                              {"keyframes": [{"frame": 1, "empty": true}, {"frame": 2, "symbol": "box"}]}]}
    }
  })");
}

// Keyed by the path inside the archive. The picture has twice the pixels of its declared 4 by 3
// size, so a test can tell the declared size from the file's. The map's fixed order also lets the
// seeded random test pick the same files on each run.
Files goodFiles() {
  return {{"manifest.json", bytesOf(goodManifest().dump())},
          {"pictures/img.png", png(8, 6, 0xFF2080C0)},
          {"masks/img.png", png(4, 3, 0xFFFFFFFF)},
          {"sounds/snd.wav", bytesOf("RIFF....WAVE, as far as the loader cares")},
          {"fonts/face.ttf", bytesOf("font bytes go to the font registry as they are")}};
}

// Ticks until `finished` holds. The worker takes real time, so this spins (it never sleeps) up
// to a bound.
bool tickUntil(rt::Loop& loop, const std::function<bool()>& finished) {
  // The yield gives the worker a chance to run between ticks. `finished` is asked once more after
  // the loop, so it must bear being called again after it has held.
  for (int i = 0; i < 5'000'000 && !finished(); ++i) {
    loop.tick();
    std::this_thread::yield();
  }
  return finished();
}

// A clock on which every look costs `costMs`: work timed by it takes time.
class CostlyClock : public rt::Clock {
 public:
  explicit CostlyClock(double costMs) : costMs_(costMs) {}
  // Adds the cost before returning, so two readings in a row always differ by at least costMs. The
  // time is mutable because reading a clock is const in the interface.
  double nowMs() const override { return now_ += costMs_; }
  void waitMs(double ms) override { now_ += ms; }

 private:
  double costMs_;
  mutable double now_ = 0;
};

// The manual clock moves only when told, so ticks need no real waiting; the only real time spent
// is the worker's.
class PackageLoaderTest : public ::testing::Test {
 protected:
  // Loads bytes through the loader (taken apart on the loop when `loopMs` is given, as where
  // there are no threads); the result once it is in.
  std::optional<rt::PackageLoadResult> loadBytes(Bytes bytes, rt::Library& into, std::optional<double> loopMs = {}) {
    // The completion writes into this local, and the loader also lives only as long as this call.
    // That is sound because the ticking below ends with the result in, or gives up; then the
    // loader goes out of scope before the local does, and the caller gets an empty optional.
    std::optional<rt::PackageLoadResult> result;
    rt::PackageLoader loader(into);
    if (loopMs) loader.setLoopDecodingMs(*loopMs);
    loader.loadBytes(std::move(bytes), [&](const rt::PackageLoadResult& r) { result = r; });
    EXPECT_TRUE(tickUntil(loop, [&] { return result.has_value(); }));
    return result;
  }

  // Declared before the loop that refers to it, so it is built first and destroyed last.
  rt::ManualClock clock;
  rt::Loop loop{clock, 30};
  testsupport::DebugLines debugLines;
  testsupport::ScratchFolder scratch{"package-loader"};
};

// The pitch is in bytes and may include padding, so it is divided by the four bytes of a pixel to
// step between rows. Right only for 32-bit surfaces, and the coordinates are not checked.
Uint32 pixel(const SDL_Surface* s, int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }

TEST_F(PackageLoaderTest, GoodPackageJoinsWithProgressReadAcrossTicks) {
  const Bytes file = zipOf(goodFiles());
  const auto path = scratch.write("clips-good.pkg", file);

  rt::Library lib;
  rt::PackageLoader loader(lib);
  // Small slices make the reading take many ticks, so that the progress and the still empty
  // library can be watched on the way.
  loader.setSliceBytes(200);
  std::optional<rt::PackageLoadResult> result;
  loader.load(path.string(), [&](const rt::PackageLoadResult& r) { result = r; });
  EXPECT_TRUE(loader.isLoading());
  std::vector<std::uint64_t> progress;
  ASSERT_TRUE(tickUntil(loop, [&] {
    // Notes a value only when it differs from the last, so the length of the list counts the steps
    // in which the file came in.
    if (progress.empty() || progress.back() != loader.bytesLoaded()) progress.push_back(loader.bytesLoaded());
    if (!result) {
      EXPECT_FALSE(lib.has("scene_mc"));  // nothing joins before the end
    }
    return result.has_value();
  }));

  ASSERT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->package, "demo");
  EXPECT_FALSE(loader.isLoading());
  EXPECT_EQ(loader.bytesTotal(), file.size());
  EXPECT_EQ(loader.bytesLoaded(), file.size());
  // One slice per tick: the file came in several steps.
  EXPECT_GE(progress.size(), file.size() / 200);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  auto picture = lib.picture("img.png");
  ASSERT_TRUE(picture);
  // The size is the manifest's 4 by 3, not the 8 by 6 pixels of the PNG.
  EXPECT_EQ(picture->width(), 4);
  EXPECT_EQ(picture->height(), 3);
  EXPECT_EQ(picture->origin().x, -2);
  EXPECT_FALSE(picture->smoothing());
  ASSERT_TRUE(picture->pixels());
  EXPECT_EQ(pixel(picture->pixels(), 0, 0), 0xFF2080C0u);
  // With the origin at (-2, -1) this point lies half a unit inside the top left corner, on the
  // mask's opaque part.
  EXPECT_TRUE(picture->hitsAt({-1.5, -0.5}));

  auto shape = std::dynamic_pointer_cast<rt::Shape>(lib.create("box"));
  ASSERT_TRUE(shape);
  ASSERT_EQ(shape->items().size(), 2u);
  EXPECT_EQ(shape->items()[0].style.fill, rt::Color::fromRgb(0xFF8800));
  EXPECT_EQ(shape->items()[1].kind, rt::ShapeItem::Kind::Path);
  // The manifest gives this path a stroke colour but no width, so this is the default.
  EXPECT_EQ(shape->items()[1].style.strokeWidth, 4);

  ASSERT_TRUE(lib.sound("snd.mp3"));
  EXPECT_EQ(*lib.sound("snd.mp3"), goodFiles().at("sounds/snd.wav"));

  auto title = std::dynamic_pointer_cast<rt::TextField>(lib.create("title_txt"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "¡Hola, niñas!");
  EXPECT_EQ(title->size(), 28);
  // The manifest's "editable" decides which class is created; the title has no such entry and must
  // not be an input field.
  EXPECT_TRUE(std::dynamic_pointer_cast<rt::EditableText>(lib.create("name_txt")));
  EXPECT_FALSE(std::dynamic_pointer_cast<rt::EditableText>(title));
  EXPECT_TRUE(rt::FontRegistry::shared().has("LoaderTestFamily", false));

  auto scene = lib.createClip("scene_mc");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->totalFrames(), 3);
  EXPECT_EQ(scene->frameOfLabel("end"), 3);
  ASSERT_TRUE(scene->getChildByName("img_mc"));
  EXPECT_EQ(scene->getChildByName("img_mc")->x(), 5);
  // The tween runs from x 5 at frame 1 to x 9 at frame 3, so frame 2 is halfway. Quad-out gives 1
  // - (1 - 0.5)² = 0.75 there, hence x 8. The box of the second layer appears at this frame too,
  // which makes two children.
  scene->advanceFrame();
  EXPECT_EQ(scene->getChildByName("img_mc")->x(), 5 + 4 * 0.75);  // quad-out, halfway
  EXPECT_EQ(scene->numChildren(), 2u);
  // The first of these two steps reaches frame 3, where the stop action holds the clip; without it
  // the second would go round to frame 1.
  scene->advanceFrame();
  scene->advanceFrame();
  EXPECT_EQ(scene->currentFrame(), 3);  // stopped by the definition
}

TEST_F(PackageLoaderTest, MissingFileFailsOnALaterTick) {
  rt::Library lib;
  rt::PackageLoader loader(lib);
  std::optional<rt::PackageLoadResult> result;
  loader.load("/nonexistent/folder/none.pkg", [&](const rt::PackageLoadResult& r) { result = r; });
  // The failure must not be reported from inside load() itself, so a caller can finish its own
  // set-up before the completion runs.
  EXPECT_FALSE(result);
  loop.tick();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_NE(result->error.find("none.pkg"), std::string::npos);
}

// Only a regular file is opened (a pipe would hold up the loop, a folder is not a package), the
// places are tried in order, and the message names every one looked in.
TEST_F(PackageLoaderTest, EveryPlaceIsTriedAndNamedWhenNoneHoldsThePackage) {
  namespace fs = std::filesystem;
  const fs::path root = scratch.path();
  for (const char* place : {"folder", "pipe", "missing", "good"}) fs::create_directories(root / place);
  // A folder bearing the package's own name, so the path exists but is not a regular file.
  fs::create_directories(root / "folder" / "demo.pkg");
  // Opening a pipe for reading waits until someone writes to it, and here nobody does, so a loader
  // that opened it would hang the test.
  ASSERT_EQ(mkfifo((root / "pipe" / "demo.pkg").c_str(), 0600), 0);
  const Bytes file = zipOf(goodFiles());
  std::ofstream(root / "good" / "demo.pkg", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  const std::vector<fs::path> nowhere = {root / "folder" / "demo.pkg", root / "pipe" / "demo.pkg", root / "missing" / "demo.pkg"};

  auto loadFrom = [this](const std::vector<fs::path>& places, rt::Library& lib) {
    std::optional<rt::PackageLoadResult> result;
    rt::PackageLoader loader(lib);
    loader.load(places, [&](const rt::PackageLoadResult& r) { result = r; });
    EXPECT_TRUE(tickUntil(loop, [&] { return result.has_value(); }));
    return result.value_or(rt::PackageLoadResult{});
  };
  rt::Library lib;
  const auto failed = loadFrom(nowhere, lib);
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find("cannot open the package file 'demo.pkg'"), std::string::npos) << failed.error;
  for (const auto& place : nowhere) EXPECT_NE(failed.error.find(place.string()), std::string::npos) << place;

  // The good place comes last, so the load succeeds only if each of the three unusable places
  // before it is passed over.
  std::vector<fs::path> withGood = nowhere;
  withGood.push_back(root / "good" / "demo.pkg");
  EXPECT_TRUE(loadFrom(withGood, lib).ok);
  EXPECT_TRUE(lib.has("scene_mc"));
}

// One thing wrong with the good package: in its manifest, or in its files.
struct Damage {
  // Names the case in the messages when a check fails.
  const char* what;
  // Either function may be null. This one runs first and its manifest is written back over
  // manifest.json; toFiles runs after it and sees the finished set of files.
  std::function<void(json&)> toManifest;
  std::function<void(Files&)> toFiles;
};

TEST_F(PackageLoaderTest, DamagedPackagesFailWholeWithAMessage) {
  auto symbol = [](json& m, const char* name) -> json& { return m["symbols"][name]; };
  // Frames count from 1 to 3 in the good clip. So a label at 4 and a keyframe at 9 lie past the
  // end, and moving the second keyframe to frame 1 puts it level with the first, which is no
  // longer in rising order.
  const Damage cases[] = {
      {"manifest is not JSON", nullptr, [](Files& f) { f["manifest.json"] = bytesOf("{\"package\": \"demo\", "); }},
      {"manifest is a list", [](json& m) { m = json::array({1, 2}); }, nullptr},
      {"no manifest", nullptr, [](Files& f) { f.erase("manifest.json"); }},
      {"no symbols", [](json& m) { m.erase("symbols"); }, nullptr},
      {"unknown kind", [&](json& m) { symbol(m, "box")["kind"] = "hologram"; }, nullptr},
      {"picture file missing", nullptr, [](Files& f) { f.erase("pictures/img.png"); }},
      {"picture is not a PNG", nullptr, [](Files& f) { f["pictures/img.png"] = bytesOf("\x89PNG\r\n\x1a\n garbage"); }},
      {"hit mask is not a PNG", nullptr, [](Files& f) { f["masks/img.png"] = bytesOf("nothing"); }},
      {"sound file missing", nullptr, [](Files& f) { f.erase("sounds/snd.wav"); }},
      {"picture without a size", [&](json& m) { symbol(m, "img.png").erase("width"); }, nullptr},
      {"frames is text", [&](json& m) { symbol(m, "scene_mc")["frames"] = "3"; }, nullptr},
      {"zero frames", [&](json& m) { symbol(m, "scene_mc")["frames"] = 0; }, nullptr},
      {"label past the end", [&](json& m) { symbol(m, "scene_mc")["labels"]["late"] = 4; }, nullptr},
      {"action other than stop", [&](json& m) { symbol(m, "scene_mc")["actions"]["2"] = "jump"; }, nullptr},
      {"action frame not a number", [&](json& m) { symbol(m, "scene_mc")["actions"]["two"] = "stop"; }, nullptr},
      {"keyframe past the end", [&](json& m) { symbol(m, "scene_mc")["layers"][0]["keyframes"][1]["frame"] = 9; }, nullptr},
      {"keyframes out of order", [&](json& m) { symbol(m, "scene_mc")["layers"][0]["keyframes"][1]["frame"] = 1; }, nullptr},
      {"keyframe shows nothing", [&](json& m) { symbol(m, "scene_mc")["layers"][0]["keyframes"][0].erase("symbol"); }, nullptr},
      {"unknown tween", [&](json& m) { symbol(m, "scene_mc")["layers"][0]["keyframes"][0]["tween"] = "bounce"; }, nullptr},
      {"x is text", [&](json& m) { symbol(m, "scene_mc")["layers"][0]["keyframes"][0]["x"] = "5"; }, nullptr},
      {"layer is a number", [&](json& m) { symbol(m, "scene_mc")["layers"][1] = 7; }, nullptr},
      {"bad colour", [&](json& m) { symbol(m, "box")["items"][0]["fill"] = "orange"; }, nullptr},
      {"text without a size", [&](json& m) { symbol(m, "title_txt").erase("size"); }, nullptr},
      {"unknown alignment", [&](json& m) { symbol(m, "title_txt")["align"] = "justify"; }, nullptr},
      {"font file missing", nullptr, [](Files& f) { f.erase("fonts/face.ttf"); }},
      {"relative path command", [&](json& m) { symbol(m, "box")["items"][1]["d"] = "m 0 0 l 4 4"; }, nullptr},
      {"clip holds itself", [&](json& m) { symbol(m, "scene_mc")["layers"][1]["keyframes"][1]["symbol"] = "scene_mc"; }, nullptr},
      // Refused from the size the archive declares, before it is unpacked and parsed.
      {"manifest over its limit", [&](json& m) { m["padding"] = std::string(4u << 20, ' '); }, nullptr},
  };
  for (const Damage& d : cases) {
    // Fresh copies for each case, so that one damage never carries over into the next.
    json manifest = goodManifest();
    Files files = goodFiles();
    if (d.toManifest) {
      d.toManifest(manifest);
      files["manifest.json"] = bytesOf(manifest.dump());
    }
    if (d.toFiles) d.toFiles(files);
    // On a worker, and on the loop a symbol a tick.
    for (const std::optional<double> loopMs : {std::optional<double>(), std::optional<double>(0)}) {
      // A new library for each way of loading, so what is found in it can only come from this
      // load.
      rt::Library lib;
      auto result = loadBytes(zipOf(files), lib, loopMs);
      ASSERT_TRUE(result) << d.what;
      EXPECT_FALSE(result->ok) << d.what;
      EXPECT_FALSE(result->error.empty()) << d.what;
      // Symbols that are intact must be absent too. On the loop, some of them may be read in ticks
      // before the damaged one is met, and they have to be held back until the whole package is
      // known to be good.
      for (const char* name : {"img.png", "box", "snd.mp3", "title_txt", "font", "scene_mc"}) EXPECT_FALSE(lib.has(name)) << d.what;
    }
  }
}

// Where there are no threads, a package is taken apart on the loop: each tick reads symbols
// until its share of time has passed, so a package of many pictures spreads over many ticks,
// nothing joins before the last, and a loader dropped half way leaves nothing behind.
TEST_F(PackageLoaderTest, OnTheLoopEachTickReadsOnlyItsShare) {
  constexpr int kPictures = 24;
  json manifest = {{"package", "many"}, {"symbols", json::object()}};
  Files files;
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = "pic" + std::to_string(i) + ".png";
    manifest["symbols"][name] = {{"kind", "picture"}, {"file", name}, {"width", 8}, {"height", 6}};
    // The index is the colour, so picture 5 is 0xFF000005, and a picture joined under the wrong
    // name shows up in the pixel check below.
    files[name] = png(8, 6, 0xFF000000u | static_cast<Uint32>(i));
  }
  files["manifest.json"] = bytesOf(manifest.dump());
  const Bytes bytes = zipOf(files);

  // Every look at the clock costs 5 ms: a share of 10 ms reads two or three pictures a tick,
  // the whole package at once would take far longer than a tick.
  CostlyClock costlyClock(5);
  rt::Loop costly(costlyClock, 30);
  rt::Library lib;
  auto loader = std::make_unique<rt::PackageLoader>(lib);
  loader->setLoopDecodingMs(10);
  // A copy taken beforehand: the record belongs to the class and not to one loader, so slices from
  // earlier loads are already in it and only the difference counts.
  const auto before = rt::PackageLoader::loopDecodingRecord();
  std::optional<rt::PackageLoadResult> result;
  loader->loadBytes(bytes, [&](const rt::PackageLoadResult& r) { result = r; });
  int ticks = 0;
  // The bound of ten ticks a picture ends the test if the load never completes.
  while (!result && ticks < 10 * kPictures) {
    EXPECT_FALSE(lib.has("pic0.png"));
    costly.tick();
    ++ticks;
  }
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->ok) << result->error;
  for (int i = 0; i < kPictures; ++i) {
    auto picture = lib.picture("pic" + std::to_string(i) + ".png");
    ASSERT_TRUE(picture && picture->pixels()) << i;
    EXPECT_EQ(pixel(picture->pixels(), 0, 0), 0xFF000000u | static_cast<Uint32>(i));
  }
  // At three pictures a tick at the most, 24 pictures need 8 ticks or more.
  EXPECT_GE(ticks, kPictures / 3);
  const auto& record = rt::PackageLoader::loopDecodingRecord();
  EXPECT_GE(record.slices - before.slices, static_cast<std::uint64_t>(kPictures / 3));
  EXPECT_EQ(record.longerThanATick, before.longerThanATick);
  EXPECT_LE(record.longestMs, costly.tickMs());

  rt::Library other;
  bool called = false;
  loader->loadBytes(bytes, [&](const rt::PackageLoadResult&) { called = true; });
  // Three ticks read about nine of the 24 pictures, so the loader is dropped in the middle of its
  // work. The ticks after that would deliver a completion if one were still pending.
  for (int i = 0; i < 3; ++i) costly.tick();
  loader.reset();
  for (int i = 0; i < 10 * kPictures; ++i) costly.tick();
  EXPECT_FALSE(called);
}

// What a loaded library holds, written out, to tell a package read right from one read wrong.
std::string contentsOf(const rt::Library& lib) {
  // Stays empty for a library that holds none of these symbols, which is how the random test sees
  // that nothing joined. The sound is written out byte for byte and the picture by its sizes, one
  // pixel and a hit test; the last four symbols count only by being there.
  std::string out;
  if (auto p = lib.picture("img.png"); p && p->pixels()) {
    const SDL_Surface* s = p->pixels();
    out += "picture " + std::to_string(s->w) + "x" + std::to_string(s->h) + " " + std::to_string(pixel(s, 1, 1)) +
           " " + std::to_string(p->width()) + " " + std::to_string(p->hitsAt({-1.5, -0.5}));
  }
  if (auto s = lib.sound("snd.mp3")) out += " sound " + std::string(s->begin(), s->end());
  if (auto c = lib.createClip("scene_mc")) out += " clip " + std::to_string(c->totalFrames()) + " " + std::to_string(c->numChildren());
  for (const char* name : {"box", "title_txt", "name_txt", "font"}) {
    if (lib.has(name)) out += std::string(" ") + name;
  }
  return out;
}

// Where `part` lies in `whole`.
std::size_t offsetOf(const Bytes& whole, const Bytes& part) {
  // Finds a file only if the archive stores it uncompressed, byte for byte. The failed expectation
  // tells when it does not.
  auto it = std::search(whole.begin(), whole.end(), part.begin(), part.end());
  EXPECT_NE(it, whole.end());
  return static_cast<std::size_t>(it - whole.begin());
}

TEST_F(PackageLoaderTest, RandomlyDamagedBytesNeverCrashAndNeverJoinWrongContents) {
  const Files files = goodFiles();
  const Bytes good = zipOf(files);
  rt::Library reference;
  ASSERT_TRUE(loadBytes(good, reference)->ok);
  const std::string expected = contentsOf(reference);

  // A fixed seed, so a failing round can be run again with the same damage.
  std::mt19937 random(20240611);
  // Gives 0 to n - 1. `n` must not be 0, since n - 1 would wrap round to a huge number. For the
  // cut this means that at least the last byte is missing.
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 60; ++round) {
    // Cut short anywhere: always a failure.
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(below(good.size())));
    rt::Library a;
    auto r = loadBytes(cut, a);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok) << "cut to " << cut.size();
    EXPECT_FALSE(a.has("scene_mc"));

    // A changed byte inside a file's stored bytes: its checksum no longer matches.
    const auto& [name, data] = *std::next(files.begin(), static_cast<std::ptrdiff_t>(below(files.size())));
    Bytes inFile = good;
    const std::size_t at = offsetOf(good, data) + below(data.size());
    // XOR with 1 to 255 and never with 0, so the byte is sure to change.
    inFile[at] ^= static_cast<std::uint8_t>(1 + below(255));
    rt::Library b;
    r = loadBytes(inFile, b);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok) << name << " byte " << at;
    EXPECT_EQ(contentsOf(b), "");

    // A few changed bytes anywhere (headers too): a failure, or, where the reader ignores those
    // bytes, exactly the package's real contents.
    Bytes anywhere = good;
    // One to three changes. Two may fall on the same byte and cancel out, which is one more way
    // for the load to succeed, so success is allowed here as long as the contents are right.
    for (int n = 1 + static_cast<int>(below(3)); n > 0; --n) anywhere[below(anywhere.size())] ^= static_cast<std::uint8_t>(1 + below(255));
    rt::Library c;
    r = loadBytes(anywhere, c);
    ASSERT_TRUE(r);
    if (r->ok) {
      EXPECT_EQ(contentsOf(c), expected) << "round " << round;
    } else {
      EXPECT_EQ(contentsOf(c), "");
    }
  }
}

TEST_F(PackageLoaderTest, DestroyingTheLoaderMidLoadCancelsIt) {
  const Bytes good = zipOf(goodFiles());
  const auto path = scratch.write("clips-cancel.pkg", good);
  rt::Library lib;
  bool called = false;
  // One flag serves the three parts of the test: whichever cancelled or replaced load calls back,
  // the checks on `called` notice.
  auto never = [&](const rt::PackageLoadResult&) { called = true; };

  // While the file is being read.
  auto reading = std::make_unique<rt::PackageLoader>(lib);
  // Two ticks of 64 bytes each stay well short of the whole file, so the loader is dropped while
  // it is still reading.
  reading->setSliceBytes(64);
  reading->load(path.string(), never);
  loop.tick();
  loop.tick();
  EXPECT_GT(reading->bytesLoaded(), 0u);
  EXPECT_LT(reading->bytesLoaded(), good.size());
  reading.reset();

  // While the worker takes it apart: its completion arrives to nobody.
  for (int i = 0; i < 20; ++i) {
    // Repeated because how far the worker has got when the loader goes depends on the scheduler
    // and differs from one round to the next.
    auto decoding = std::make_unique<rt::PackageLoader>(lib);
    decoding->loadBytes(good, never);
    loop.tick();  // the worker starts
    decoding.reset();
  }
  // Gives completions still on their way the ticks in which they would be delivered.
  for (int i = 0; i < 100; ++i) loop.tick();
  EXPECT_FALSE(called);
  EXPECT_FALSE(lib.has("scene_mc"));

  // A new load replaces the one under way; a loader may be dropped in its own completion.
  auto loader = std::make_unique<rt::PackageLoader>(lib);
  // This load is under way when the next one starts on the same loader, so its callback must stay
  // silent.
  loader->loadBytes(good, never);
  loop.tick();
  bool ok = false;
  loader->loadBytes(good, [&](const rt::PackageLoadResult& r) {
    // Read before the reset, since the result may not outlive the loader that passed it in.
    // Dropping the loader here also sets the pointer that the wait below looks at.
    ok = r.ok;
    loader.reset();
  });
  EXPECT_TRUE(tickUntil(loop, [&] { return loader == nullptr; }));
  EXPECT_TRUE(ok);
  EXPECT_FALSE(called);
  EXPECT_TRUE(lib.has("scene_mc"));
}

// The packages our builder made in the build folder load into one namespace without a clash,
// and every clip in them builds and plays through all its frames.
TEST_F(PackageLoaderTest, PackagesTheBuilderMakesLoadAndPlay) {
  const char* packages[] = {"boot", "app_assets", "application", "macro1_assets", "macro2_assets"};
  // Only the first package decides whether to skip. If it is there and another is not, that one
  // reads as no bytes, its load fails, and the test fails with it.
  if (!std::filesystem::exists("boot.pkg")) GTEST_SKIP() << "no packages built in " << std::filesystem::current_path();
  rt::Library lib;
  std::vector<std::pair<std::string, int>> clips;
  for (const char* name : packages) {
    const std::string file = std::string(name) + ".pkg";
    std::ifstream in(file, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto result = loadBytes(bytes, lib);
    ASSERT_TRUE(result && result->ok) << file << ": " << (result ? result->error : "no result");
    EXPECT_EQ(result->package, name);

    std::string error;
    // The archive is opened again beside the loader to take the clip names and frame counts from
    // the manifest itself, so that the library is checked against its source and not against
    // itself.
    auto archive = rt::PackageArchive::open(bytes, error);
    ASSERT_TRUE(archive) << error;
    auto manifest = archive->read("manifest.json", error);
    ASSERT_TRUE(manifest) << error;
    const json symbols = json::parse(*manifest)["symbols"];
    for (const auto& [symbol, d] : symbols.items()) {
      if (d["kind"] == "clip") clips.emplace_back(symbol, d["frames"].get<int>());
    }
  }
  // A name clash is looked for in the debug output, because a load may report success all the
  // same.
  for (const auto& line : debugLines.lines()) EXPECT_EQ(line.find("defined already"), std::string::npos) << line;
  ASSERT_FALSE(clips.empty());
  for (const auto& [symbol, frames] : clips) {
    auto clip = lib.createClip(symbol);
    ASSERT_TRUE(clip) << symbol;
    EXPECT_EQ(clip->totalFrames(), frames) << symbol;
    for (int f = 0; f < frames; ++f) {
      // Called before each step because a stop action in the clip would otherwise hold it. As many
      // steps as frames lead back to the start: with 3 frames, 1 to 2 to 3 to 1.
      clip->play();
      clip->advanceFrame();
    }
    EXPECT_EQ(clip->currentFrame(), 1) << symbol;  // all the way round
  }
}

}  // namespace
