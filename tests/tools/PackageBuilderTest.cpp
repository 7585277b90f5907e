/*
 * Runs the package builder on a small folder written to scratch space and checks what comes out.
 * The table of bad cases edits one valid package, builds it, and looks for a diagnostic naming the
 * right file, entry and reason, with no output left behind. The GoodPackage tests build the
 * unedited folder, read the zip back, and compare its manifest, pictures, masks and sound with
 * values worked out from the fixture texts. Both halves share validPackage, so a change to its
 * text can affect the edits as well as the expected numbers.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "PackageBuilder.h"
#include "ToolsTestSupport.h"
#include "support/ScratchFolder.h"

namespace {

using nlohmann::json;
using testsupport::ScratchFolder;

// A 40 x 20 drawing: a dot (ink 18 x 18 with its stroke) at the right, a bar at the left.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect id="bar" x="2" y="4" width="10" height="12" fill="#3366cc"/>
  <circle id="dot" cx="28" cy="10" r="8" fill="#ff8800" stroke="#222222" stroke-width="2"/>
</svg>)";

const char* kRecipe = "instrument tone\n  wave sine\nend\nplay tone A5 at=0 dur=0.05\n";

// A valid package; each bad case replaces or removes one of its files.
std::map<std::string, std::string> validPackage() {
  // The bad cases find their place by searching these texts, so spacing and quotes matter as much
  // as the values. The PNG is not listed because its bytes are made at run time; PackageFolder
  // adds it.
  return {
      {"package.json", R"({
  "package": "pack",
  "include": ["more.json"],
  "symbols": {
    "pack/dot": {"kind": "picture", "svg": "art/part.svg", "element": "dot"},
    "thing_mc": {"kind": "clip", "frames": 10, "labels": {"fin": 10}, "actions": {"10": "stop"},
      "layers": [{"keyframes": [
        {"frame": 1, "symbol": "pack/dot", "instance": "dot_mc", "tween": "quadOut"},
        {"frame": 10, "symbol": "pack/dot", "instance": "dot_mc", "x": 50, "alpha": 0.5}]}]},
    "beep.mp3": {"kind": "sound", "recipe": "sounds/beep.recipe"}
  }
})"},
      {"more.json", R"({"symbols": {
    "photo.jpg": {"kind": "picture", "svg": "art/part.svg"},
    "pack/icon": {"kind": "picture", "png": "art/icon.png", "scale": 2},
    "pack/box": {"kind": "shape", "items": [{"type": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "radius": 2, "fill": "#112233"},
                                           {"type": "path", "d": "M 0 0 L 10 0 Q 12 5 10 10 C 5 12 2 12 0 10 Z", "stroke": "#000000"}]},
    "label_txt": {"kind": "text", "width": 100, "height": 30, "size": 20, "color": "#102030", "align": "center"}
}})"},
      {"art/part.svg", kSvg},
      {"sounds/beep.recipe", kRecipe},
      {"required.txt", "# names the game needs\nthing_mc: dot_mc\nbeep.mp3\n"},
  };
}

// A 6 x 4 PNG made by the builder's own encoder would prove nothing; this one is written by SDL_image.
std::string iconPng() {
  // Six by four pixels at the recipe's scale of 2 make a design size of 3 x 2, which the PNG test
  // expects.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
  std::vector<char> buffer(4096);
  // The stream writes into the fixed buffer and cannot grow it, so the encoded picture has to fit
  // in 4096 bytes.
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The last argument 0 keeps the stream open after saving, so its position can still be read as
  // the length of the PNG.
  IMG_SavePNG_RW(s, rw, 0);
  auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buffer.data(), static_cast<size_t>(size));
}

// A valid package on disk, fresh for each test and changed through set and remove. The folder must
// be called "pack": the builder compares its name with the manifest's "package" field, as one of
// the bad cases shows.
class PackageFolder {
 public:
  PackageFolder() {
    for (const auto& [path, content] : validPackage()) set(path, content);
    set("art/icon.png", iconPng());
  }
  void set(const std::string& path, const std::string& content) { temp_.write("pack/" + path, content); }
  void remove(const std::string& path) { std::filesystem::remove(dir() / path); }
  std::filesystem::path dir() const { return temp_.path() / "pack"; }
  // Lies beside the package folder, not in it, so the output is never among the builder's input
  // files.
  std::filesystem::path out() const { return temp_.path() / "pack.pkg"; }

 private:
  ScratchFolder temp_;
};

// Replaces `from` with `to` in one file of the valid package.
struct Edit {
  std::string file;
  // The first occurrence alone is replaced, so it must be long enough to hit the intended place.
  // If `to` is empty as well, the test deletes the file instead.
  std::string from;
  std::string to;  // with an empty `from`: the file's whole new content
};

// One row of the table: what to break and the diagnostic it must cause. File, entry and message
// have to match in the same diagnostic.
struct BadCase {
  std::string what;
  std::vector<Edit> edits;
  std::string file;     // the file the message must name
  // Compared exactly, so "" requires a diagnostic that names no entry, as for a missing include or
  // a syntax error.
  std::string entry;    // the symbol or line it must name
  std::string message;  // a piece of the explanation
};

// googletest finds this by the argument's type and prints the case's description when a test
// fails.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.what; }

// Returns the changed text and touches no file; the test writes the result to disk.
std::string edited(std::string text, const Edit& e) {
  if (e.from.empty()) return e.to;
  auto at = text.find(e.from);
  // Catches a row that no longer fits the fixture. Without it the package would stay valid and the
  // failure would look like the builder's.
  EXPECT_NE(at, std::string::npos) << "fixture text not found: " << e.from;
  if (at != std::string::npos) text.replace(at, e.from.size(), e.to);
  return text;
}

const std::string kDot = R"("pack/dot": {"kind": "picture", "svg": "art/part.svg", "element": "dot"})";
// Must equal the second keyframe in package.json character for character, since edits search for
// it. It has to stand above the table, because constants in one file are initialised from top to
// bottom.
const std::string kFrame10 = R"({"frame": 10, "symbol": "pack/dot", "instance": "dot_mc", "x": 50, "alpha": 0.5})";

// Each row should break one thing, so a renamed symbol is renamed wherever it is used: the private
// name cases edit the definition and both keyframes, or the keyframes would point at an undefined
// symbol. Some rows sit on a boundary: frame 11 of a clip with 10 frames is one too far, and
// changing the second keyframe's frame from 10 to 1 repeats frame 1, so an equal frame does not
// count as coming after.
const std::vector<BadCase> kBadCases = {
    {"missing picture file", {{"package.json", "art/part.svg", "art/none.svg"}}, "package.json", "pack/dot", "file not found"},
    {"missing recipe file", {{"package.json", "sounds/beep.recipe", "sounds/nope.recipe"}}, "package.json", "beep.mp3", "file not found"},
    {"missing include file", {{"package.json", "\"more.json\"", "\"less.json\""}}, "package.json", "", "include \"less.json\": file not found"},
    {"include leaving the folder", {{"package.json", "\"more.json\"", "\"../more.json\""}}, "package.json", "", "must not leave the package folder"},
    {"JSON syntax error", {{"more.json", "\"symbols\": {", "\"symbols\" {"}}, "more.json", "", "parse error"},
    {"package named unlike its folder", {{"package.json", "\"package\": \"pack\"", "\"package\": \"pak\""}}, "package.json", "", "but the folder is \"pack\""},
    {"unknown kind", {{"more.json", "\"kind\": \"text\"", "\"kind\": \"txt\""}}, "more.json", "label_txt", "field 'kind' is \"txt\""},
    {"definition that is not an object", {{"more.json", "\"label_txt\": {", "\"label_txt\": 3, \"x\": {"}}, "more.json", "label_txt", "must be an object"},
    {"picture with two sources", {{"package.json", "\"element\": \"dot\"", "\"element\": \"dot\", \"png\": \"art/icon.png\""}}, "package.json", "pack/dot", "exactly one source"},
    {"misspelt field", {{"more.json", "\"width\": 100", "\"widht\": 100"}}, "more.json", "label_txt", "unknown field 'widht'"},
    {"number given as text", {{"more.json", "\"size\": 20", "\"size\": \"20\""}}, "more.json", "label_txt", "field 'size' must be a number"},
    {"element id not in the drawing", {{"package.json", "\"element\": \"dot\"", "\"element\": \"spot\""}}, "package.json", "pack/dot", "no element with id \"spot\""},
    {"PNG source that is not a PNG", {{"more.json", "art/icon.png", "art/part.svg"}}, "more.json", "pack/icon", "is not a PNG file"},
    {"JPEG name written as PNG", {{"more.json", "\"svg\": \"art/part.svg\"}", "\"svg\": \"art/part.svg\", \"format\": \"png\"}"}}, "more.json", "photo.jpg", "does not match the name's ending"},
    {"name defined twice in one file", {{"package.json", "\"beep.mp3\":", "\"thing_mc\": {\"kind\": \"sound\", \"recipe\": \"sounds/beep.recipe\"}, \"beep.mp3\":"}}, "package.json", "thing_mc", "defined twice in this file"},
    {"name defined twice across files", {{"more.json", "\"photo.jpg\":", "\"beep.mp3\": {\"kind\": \"sound\", \"recipe\": \"sounds/beep.recipe\"}, \"photo.jpg\":"}}, "more.json", "beep.mp3", "defined twice: also in"},
    {"private name of another package", {{"package.json", "\"pack/dot\": {", "\"other/dot\": {"}, {"package.json", "\"symbol\": \"pack/dot\", \"instance\": \"dot_mc\", \"tween\"", "\"symbol\": \"other/dot\", \"instance\": \"dot_mc\", \"tween\""}, {"package.json", kFrame10, R"({"frame": 10, "symbol": "other/dot", "instance": "dot_mc"})"}}, "package.json", "other/dot", "a private name must be \"pack/<part>\""},
    {"private name climbing out", {{"package.json", "\"pack/dot\": {", "\"pack/../dot\": {"}, {"package.json", "\"symbol\": \"pack/dot\", \"instance\": \"dot_mc\", \"tween\"", "\"symbol\": \"pack/../dot\", \"instance\": \"dot_mc\", \"tween\""}, {"package.json", kFrame10, R"({"frame": 10, "symbol": "pack/../dot", "instance": "dot_mc"})"}}, "package.json", "pack/../dot", "must not hold empty"},
    {"required name not defined", {{"required.txt", "beep.mp3", "beep.mp3\nmissing_mc"}}, "required.txt", "missing_mc", "required but not defined"},
    {"required child not held", {{"required.txt", "dot_mc", "dot_mc nope_mc"}}, "required.txt", "thing_mc", "holds no child \"nope_mc\""},
    {"required nested child not held", {{"required.txt", "dot_mc", "dot_mc/inner_mc"}}, "required.txt", "thing_mc", "holds no child \"dot_mc/inner_mc\""},
    {"required children of a sound", {{"required.txt", "beep.mp3", "beep.mp3: x_mc"}}, "required.txt", "beep.mp3", "not a clip"},
    {"malformed required line", {{"required.txt", "beep.mp3", ": beep.mp3"}}, "required.txt", "line 3", "malformed line"},
    {"no required list", {{"required.txt", "", ""}}, "required.txt", "", "file not found"},
    {"keyframe showing an undefined symbol", {{"package.json", kFrame10, R"({"frame": 10, "symbol": "pack/dott"})"}}, "package.json", "thing_mc", "layers[0].keyframes[1]: symbol \"pack/dott\" is not defined"},
    {"keyframe past the last frame", {{"package.json", "\"frame\": 10, \"symbol\"", "\"frame\": 11, \"symbol\""}}, "package.json", "thing_mc", "field 'frame' must be a whole number from 1 to 10"},
    {"keyframes out of order", {{"package.json", "\"frame\": 10, \"symbol\"", "\"frame\": 1, \"symbol\""}}, "package.json", "thing_mc", "does not come after"},
    {"label past the last frame", {{"package.json", "\"fin\": 10", "\"fin\": 12"}}, "package.json", "thing_mc", "label \"fin\" must be a frame from 1 to 10"},
    {"action that is not stop", {{"package.json", "\"10\": \"stop\"", "\"10\": \"play\""}}, "package.json", "thing_mc", "must be \"stop\""},
    {"mask naming no instance", {{"package.json", "\"x\": 50,", "\"x\": 50, \"mask\": \"cover_mc\","}}, "package.json", "thing_mc", "mask \"cover_mc\" is not an instance"},
    {"tween on the last keyframe", {{"package.json", "\"x\": 50,", "\"x\": 50, \"tween\": \"linear\","}}, "package.json", "thing_mc", "nowhere to go"},
    {"tween to another object", {{"package.json", kFrame10, R"({"frame": 10, "symbol": "pack/dot", "instance": "other_mc"})"}}, "package.json", "thing_mc", "same symbol and instance"},
    {"unknown easing", {{"package.json", "\"quadOut\"", "\"bounce\""}}, "package.json", "thing_mc", "field 'tween' is \"bounce\""},
    {"clips holding each other", {{"more.json", "\"label_txt\":", "\"a_mc\": {\"kind\": \"clip\", \"frames\": 1, \"layers\": [{\"keyframes\": [{\"frame\": 1, \"symbol\": \"b_mc\"}]}]}, \"b_mc\": {\"kind\": \"clip\", \"frames\": 1, \"layers\": [{\"keyframes\": [{\"frame\": 1, \"symbol\": \"a_mc\"}]}]}, \"label_txt\":"}}, "more.json", "a_mc", "in a circle: a_mc > b_mc > a_mc"},
    {"colour written wrongly", {{"more.json", "\"#102030\"", "\"#1020\""}}, "more.json", "label_txt", "a colour is written \"#RRGGBB\""},
    {"text alignment unknown", {{"more.json", "\"center\"", "\"middle\""}}, "more.json", "label_txt", "field 'align' is \"middle\""},
    {"relative path command", {{"more.json", "L 10 0", "l 10 0"}}, "more.json", "pack/box", "items[1]: field 'd': relative command 'l'"},
    {"path command short of numbers", {{"more.json", "Q 12 5 10 10", "Q 12 5 10"}}, "more.json", "pack/box", "'Q' needs 4 numbers"},
    {"shape item drawing nothing", {{"more.json", ", \"fill\": \"#112233\"", ""}}, "more.json", "pack/box", "items[0]: an item with neither fill nor stroke"},
    {"recipe with a mistake", {{"sounds/beep.recipe", "wave sine", "wave sine\n  wobble 3"}}, "package.json", "beep.mp3", "beep.recipe:3: unknown instrument setting 'wobble'"},
    {"sound file of the wrong kind", {{"package.json", "\"recipe\": \"sounds/beep.recipe\"", "\"file\": \"sounds/beep.recipe\""}}, "package.json", "beep.mp3", "a sound file is .ogg (Ogg Vorbis) or .wav"},
};

class BadManifest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadManifest, IsRejectedNamingFileAndEntry) {
  const BadCase& c = GetParam();
  PackageFolder folder;
  // The current text of each file is kept in memory so that several edits to one file add up. The
  // private name cases change package.json three times, and each edit starts from the result of
  // the one before.
  auto files = validPackage();
  for (const auto& e : c.edits) {
    // This has to come before edited, which would take the empty `from` as a request to replace
    // the whole content with nothing and leave an empty file where a missing one is meant.
    if (e.from.empty() && e.to.empty()) {
      folder.remove(e.file);
      continue;
    }
    files[e.file] = edited(files[e.file], e);
    folder.set(e.file, files[e.file]);
  }
  auto diagnostics = pkgbuild::PackageBuilder::build(folder.dir(), folder.out());
  // An empty list means the build succeeded, so here it means the mistake went unnoticed.
  ASSERT_FALSE(diagnostics.empty()) << c.what << ": accepted";
  EXPECT_FALSE(std::filesystem::exists(folder.out())) << c.what << ": a package was written";
  bool found = false;
  // One mistake may lead to several diagnostics, so the whole list is searched and extra ones do
  // no harm.
  for (const auto& d : diagnostics.list()) {
    // Only the last part of the path is compared, so the table can name a file without knowing the
    // scratch folder.
    bool fileMatches = std::filesystem::path(d.file).filename() == c.file;
    found = found || (fileMatches && d.entry == c.entry && d.message.find(c.message) != std::string::npos);
  }
  EXPECT_TRUE(found) << c.what << ": expected " << c.file << " \"" << c.entry << "\" ... " << c.message
                     << "\ngot:\n" << diagnostics.text();
}

INSTANTIATE_TEST_SUITE_P(Table, BadManifest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& testInfo) {
                           std::string name;
                           // googletest allows only letters, digits and underscores in a case
                           // name, and the names must differ: "missing picture file" becomes
                           // "missing_picture_file". The cast is needed because std::isalnum is
                           // undefined for negative values.
                           for (char c : testInfo.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// Decodes a picture file from the package into pixels.
struct Pixels {
  int width = 0, height = 0;
  // Rows follow each other without padding, four bytes a pixel in the order red, green, blue,
  // alpha. In a picture 36 wide, pixel (1, 1) starts at (1 * 36 + 1) * 4 = 148. The accessors
  // check no bounds, so x and y must lie inside the picture.
  std::vector<uint8_t> rgba;
  uint8_t alpha(int x, int y) const { return rgba[(y * width + x) * 4 + 3]; }
  uint8_t red(int x, int y) const { return rgba[(y * width + x) * 4]; }
};

Pixels decode(const std::vector<uint8_t>& bytes) {
  Pixels p;
  // The 1 makes SDL_image close the stream, whether or not loading succeeds.
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  // Bytes that are no readable picture give a size of 0 x 0 and no pixels.
  if (!s) return p;
  // A PNG, a JPEG and a mask may each load in a different pixel format; converting them lets the
  // accessors rely on one byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  p.width = rgba->w;
  p.height = rgba->h;
  // Copied row by row because a surface's pitch may be larger than its width times four, and that
  // padding would shift the later rows.
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
    p.rgba.insert(p.rgba.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  return p;
}

// Builds the valid package before each test and loads the zip into `entries` and the parsed
// `manifest`. A failed assertion in SetUp makes googletest skip the test body, so the tests can
// rely on both being filled.
class GoodPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    auto diagnostics = pkgbuild::PackageBuilder::build(folder.dir(), folder.out());
    ASSERT_TRUE(diagnostics.empty()) << diagnostics.text();
    auto read = tools_test::readZip(folder.out());
    ASSERT_TRUE(read);
    entries = *read;
    ASSERT_TRUE(entries.count("manifest.json"));
    const auto& text = entries["manifest.json"];
    manifest = json::parse(text.begin(), text.end());
  }
  // Finds the bytes of the zip entry that a symbol names under `key`. A missing key, or a name the
  // zip does not hold, gives the shared empty vector. The count check also keeps operator[] from
  // adding an entry that was never in the package.
  const std::vector<uint8_t>& file(const json& symbol, const char* key = "file") {
    static const std::vector<uint8_t> none;
    std::string name = symbol.value(key, "");
    return entries.count(name) ? entries[name] : none;
  }

  PackageFolder folder;
  std::map<std::string, std::vector<uint8_t>> entries;
  json manifest;
};

TEST_F(GoodPackage, HoldsTheManifestAndEveryFileItNames) {
  EXPECT_EQ(manifest["package"], "pack");
  const json& symbols = manifest["symbols"];
  // Three symbols from package.json and four from the included more.json, which shows that the
  // include was merged.
  EXPECT_EQ(symbols.size(), 7u);
  for (const auto& [name, symbol] : symbols.items()) {
    for (const char* key : {"file", "hitMask"}) {
      if (symbol.contains(key)) {
        EXPECT_FALSE(file(symbol, key).empty()) << name << " " << key;
      }
    }
  }
  EXPECT_FALSE(symbols["pack/dot"].contains("svg"));  // the source is replaced by what it produced
  // A clip names no source file, so its definition passes through unchanged. Comparing parsed JSON
  // makes spacing and key order irrelevant.
  EXPECT_EQ(symbols["thing_mc"], json::parse(validPackage()["package.json"])["symbols"]["thing_mc"]);
  EXPECT_EQ(symbols["label_txt"]["align"], "center");
}

TEST_F(GoodPackage, ElementPictureIsDrawnAtTwiceItsDesignSizeWithAHitMask) {
  const json& dot = manifest["symbols"]["pack/dot"];
  EXPECT_DOUBLE_EQ(dot["width"].get<double>(), 18.0);  // r 8 plus half the 2-unit stroke on each side
  EXPECT_DOUBLE_EQ(dot["height"].get<double>(), 18.0);
  EXPECT_EQ(dot["origin"], json::array({0, 0}));
  EXPECT_EQ(dot["smoothing"], true);
  Pixels picture = decode(file(dot));
  // 18 design units at two pixels each.
  EXPECT_EQ(picture.width, 36);
  EXPECT_EQ(picture.height, 36);
  EXPECT_EQ(picture.alpha(18, 18), 255);
  EXPECT_EQ(picture.alpha(1, 1), 0);  // outside the circle
  // The dot's fill has a red value of 255 and the bar's 0x33, or 51, so 200 tells them apart with
  // room for rendering differences.
  EXPECT_GT(picture.red(18, 18), 200);  // the orange fill, not the bar beside it

  // The mask has one pixel per design unit, half the picture's resolution. 255 marks a point that
  // can be hit and 0 one that cannot; both corners checked lie outside the circle of radius 9.
  Pixels mask = decode(file(dot, "hitMask"));
  ASSERT_EQ(mask.width, 18);
  ASSERT_EQ(mask.height, 18);
  EXPECT_EQ(mask.red(9, 9), 255);
  EXPECT_EQ(mask.red(0, 0), 0);
  EXPECT_EQ(mask.red(17, 0), 0);
  EXPECT_EQ(mask.red(9, 0), 255);  // the top of the stroke is opaque
}

TEST_F(GoodPackage, JpegNameIsARealJpegOfTheWholeDrawing) {
  const json& photo = manifest["symbols"]["photo.jpg"];
  const auto& bytes = file(photo);
  ASSERT_GE(bytes.size(), 3u);
  // These three bytes open a JPEG stream, so a PNG stored under a .jpg name would fail here.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_NE(photo["file"].get<std::string>().find(".jpg"), std::string::npos);
  EXPECT_EQ(photo["width"], 40.0);
  EXPECT_EQ(photo["height"], 20.0);
  EXPECT_FALSE(photo.contains("hitMask"));
  Pixels picture = decode(bytes);
  // No element is named, so the whole 40 x 20 drawing is rendered at twice its size.
  EXPECT_EQ(picture.width, 80);
  EXPECT_EQ(picture.height, 40);
  // The corner lies outside both the bar and the dot. JPEG is lossy, so the check asks for nearly
  // white, not exactly 255.
  EXPECT_GT(picture.red(0, 0), 240);  // transparency became white
}

TEST_F(GoodPackage, PngSourceKeepsItsPixelsAndReportsTheirDesignSize) {
  const json& icon = manifest["symbols"]["pack/icon"];
  EXPECT_EQ(icon["width"], 3.0);
  EXPECT_EQ(icon["height"], 2.0);
  std::string original = iconPng();
  // Equal bytes show that the source file was copied, not decoded and encoded again. This relies
  // on iconPng giving the same bytes on each call.
  EXPECT_EQ(file(icon), std::vector<uint8_t>(original.begin(), original.end()));
  Pixels mask = decode(file(icon, "hitMask"));
  EXPECT_EQ(mask.width, 3);
  EXPECT_EQ(mask.height, 2);
}

TEST_F(GoodPackage, SoundFromARecipeIsOggVorbis) {
  const auto& bytes = file(manifest["symbols"]["beep.mp3"]);
  auto decoded = tools_test::decodeOgg(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->rate, 44100);
  // The recipe's 0.05 seconds at 44100 frames a second come to 2205 frames, a little above this
  // limit.
  EXPECT_GT(decoded->frames(), 2000u);
}

TEST_F(GoodPackage, BuildingAgainGivesTheSameBytes) {
  // SetUp has already built the package once. These bytes must be read before the next line, since
  // the second build writes to the same path. Anything that varies between runs, such as the
  // current time stored in the zip, would make the two differ.
  auto first = tools_test::readFile(folder.out());
  ASSERT_TRUE(pkgbuild::PackageBuilder::build(folder.dir(), folder.out()).empty());
  EXPECT_EQ(first, tools_test::readFile(folder.out()));
}

}  // namespace
