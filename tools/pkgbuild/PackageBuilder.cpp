/*
 * Builds a package in stages: load the sources, check them, produce the entries, write the
 * archive. All stages report into one Diagnostics, and build() stops after the checks or after
 * producing if it holds anything. Producer turns each symbol into a manifest record and, for
 * pictures, sounds and fonts, adds the files that the record names. The checks must come first,
 * because Producer reads required fields without testing for them.
 */
#include "PackageBuilder.h"

#include <cmath>
#include <set>

#include "AudioEncoder.h"
#include "ClipChecker.h"
#include "FileKind.h"
#include "PictureSource.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "RequiredChecker.h"
#include "SourcePackage.h"
#include "SvgDocument.h"
#include "SymbolChecker.h"
#include "ZipWriter.h"

namespace pkgbuild {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kJpegQuality = 90;
constexpr double kSvgScale = 2.0;  // part pictures are drawn at twice their design size

// Circles concern the package as a whole, so they are looked for once here.
void checkPackage(const SourcePackage& package, Diagnostics& out) {
  SymbolChecker(package, out).checkAll();
  ClipChecker(package, out).checkCycles();
  RequiredChecker(package, out).checkAll();
}

struct DesignSize {
  double width;
  double height;
};

// The given width and height, one of them from the other by the natural aspect, or the natural size.
DesignSize designSize(const json& d, double naturalWidth, double naturalHeight) {
  bool w = d.contains("width"), h = d.contains("height");
  if (w && h) return {d["width"].get<double>(), d["height"].get<double>()};
  // With a natural size of 200 by 100 and a given width of 50, the height becomes 50 * 100 / 200 =
  // 25.
  if (w) return {d["width"].get<double>(), d["width"].get<double>() * naturalHeight / naturalWidth};
  if (h) return {d["height"].get<double>() * naturalWidth / naturalHeight, d["height"].get<double>()};
  return {naturalWidth, naturalHeight};
}

// Good for one produce() call, which moves the entries out. A symbol that fails adds a diagnostic
// and is left out, while the others are still produced, so one run can report several failures.
class Producer {
 public:
  Producer(const SourcePackage& package, Diagnostics& out) : package_(package), out_(out) {}

  std::vector<ZipEntry> produce() {
    json symbols = json::object();
    for (const auto& [name, symbol] : package_.symbols) {
      auto produced = produceSymbol(name, symbol);
      if (produced) symbols[name] = *produced;
    }
    json manifest = {{"package", package_.name}, {"symbols", symbols}};
    std::string text = manifest.dump(1);
    // The manifest can be written only after the symbols, since it holds their stored file names,
    // yet it is put first in the archive.
    entries_.insert(entries_.begin(), ZipEntry{"manifest.json", {text.begin(), text.end()}, true});
    return std::move(entries_);
  }

 private:
  std::optional<json> produceSymbol(const std::string& name, const SourceSymbol& symbol) {
    const json& d = symbol.definition;
    std::string kind = d["kind"].get<std::string>();
    if (kind == "picture") return picture(name, symbol);
    if (kind == "sound") return sound(name, symbol);
    if (kind == "font") return font(symbol);
    return d;  // shapes, texts and clips go in as written
  }

  std::optional<json> picture(const std::string& name, const SourceSymbol& symbol) {
    const json& d = symbol.definition;
    PictureSource source = PictureSource::of(name, d);
    fs::path path = package_.dir / source.file;
    std::string error;
    std::optional<Raster> raster;
    std::vector<uint8_t> original;
    DesignSize size{0, 0};
    if (source.kind == PictureSource::Kind::Svg) {
      auto svg = SvgDocument::open(path.string(), error);
      std::optional<Size> natural;
      if (svg) natural = source.element.empty() ? svg->size() : svg->elementSize(source.element, error);
      // A document without a size of its own takes the one the definition gives (the checker insists).
      if (svg && !natural) natural = Size{d.value("width", 1.0), d.value("height", 1.0)};
      if (natural) {
        size = designSize(d, natural->width, natural->height);
        // The SVG's own size is rounded up to whole pixels, so the picture is exactly twice its design size.
        if (!d.contains("width")) size.width = pixels(size.width) / kSvgScale;
        if (!d.contains("height")) size.height = pixels(size.height) / kSvgScale;
        raster = svg->render(source.element, pixels(size.width), pixels(size.height), error);
      }
    } else {
      original = FileKind::read(path);
      raster = Raster::decode(original, error);
      if (raster) {
        // Scale is pixels per design unit: 200 pixels at scale 2 make a width of 100.
        double scale = d.value("scale", 1.0);
        size = designSize(d, raster->width() / scale, raster->height() / scale);
      }
    }
    if (!raster) {
      out_.add(symbol.file, name, "\"" + source.file + "\" cannot be drawn: " + error);
      return std::nullopt;
    }
    // A file already in the wanted format is stored byte for byte, which avoids the loss of a
    // second JPEG encoding. It was still decoded above, to prove that it can be read and to get
    // its size.
    bool keepOriginal = (source.kind == PictureSource::Kind::Png && source.format == "png") ||
                        (source.kind == PictureSource::Kind::Jpg && source.format == "jpg");
    std::vector<uint8_t> bytes = keepOriginal ? original : source.format == "jpg" ? raster->jpeg(kJpegQuality) : raster->png();
    if (bytes.empty()) {
      out_.add(symbol.file, name, "the picture could not be encoded as " + source.format);
      return std::nullopt;
    }
    json result = {{"kind", "picture"},
                   {"file", add("pictures", name, "." + source.format, std::move(bytes))},
                   {"width", size.width},
                   {"height", size.height},
                   {"origin", d.value("origin", json::array({0, 0}))},
                   {"smoothing", d.value("smoothing", true)}};
    if (source.format == "png") {
      // The mask is made at design size, not at the doubled pixel size; a width of 33.5 gives 34.
      auto mask = raster->hitMaskPng(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
      result["hitMask"] = add("masks", name, ".png", std::move(mask));
    }
    return result;
  }

  // The small amount taken off keeps rounding noise from adding a pixel: 67.0000000001 gives 67,
  // not 68. The lower bound of 1 avoids an empty picture.
  static int pixels(double design) { return std::max(1, static_cast<int>(std::ceil(design * kSvgScale - 1e-6))); }

  std::optional<json> sound(const std::string& name, const SourceSymbol& symbol) {
    const json& d = symbol.definition;
    if (d.contains("file")) {
      std::string file = d["file"].get<std::string>();
      std::string ending = FileKind::endsWith(file, ".wav") ? ".wav" : ".ogg";
      return json{{"kind", "sound"}, {"file", add("sounds", name, ending, FileKind::read(package_.dir / file))}};
    }
    // The recipe code reports failure by exception; it is turned into a diagnostic here so that
    // the remaining symbols are still produced.
    try {
      auto recipe = synth::RecipeParser::parseFile((package_.dir / d["recipe"].get<std::string>()).string());
      auto audio = synth::Renderer::render(recipe);
      return json{{"kind", "sound"}, {"file", add("sounds", name, ".ogg", synth::AudioEncoder::ogg(audio))}};
    } catch (const std::exception& e) {
      out_.add(symbol.file, name, std::string("recipe: ") + e.what());
      return std::nullopt;
    }
  }

  std::optional<json> font(const SourceSymbol& symbol) {
    const json& d = symbol.definition;
    std::string file = d["file"].get<std::string>();
    // With 'system' the bytes come from that path, but the stored name is still made from 'file'.
    fs::path source = d.contains("system") ? fs::path(d["system"].get<std::string>()) : package_.dir / file;
    std::string stored = add("fonts", fs::path(file).stem().string(), fs::path(file).extension().string(),
                             FileKind::read(source), true);
    return json{{"kind", "font"}, {"file", stored}, {"family", d["family"]}, {"bold", d.value("bold", false)}};
  }

  // Stores a file under a name made from the symbol's, with its real ending; returns the stored name.
  std::string add(const std::string& folder, const std::string& name, const std::string& ending,
                  std::vector<uint8_t> bytes, bool compress = false) {
    std::string base = name;
    for (const char* known : {".png", ".jpg", ".mp3", ".ogg", ".wav"}) {
      // Each known ending has four characters. A symbol "ball.png" stored as JPEG becomes
      // "pictures/ball.jpg", not "pictures/ball.png.jpg".
      if (FileKind::endsWith(base, known)) base.resize(base.size() - 4);
    }
    std::string stored = folder + "/" + base + ending;
    // insert() both tests and claims the name. If "ball.jpg" and "ball.png" are both stored as
    // PNG, the second becomes "pictures/ball~2.png".
    for (int n = 2; !used_.insert(stored).second; ++n) stored = folder + "/" + base + "~" + std::to_string(n) + ending;
    entries_.push_back({stored, std::move(bytes), compress});
    return stored;
  }

  const SourcePackage& package_;
  Diagnostics& out_;
  std::vector<ZipEntry> entries_;
  std::set<std::string> used_;
};

}  // namespace

// Runs the same loading and checks as build() but stops before Producer, so failures that only
// show while producing are not in its result.
Diagnostics PackageBuilder::check(const fs::path& dir) {
  Diagnostics out;
  SourcePackage package = SourcePackage::load(dir, out);
  checkPackage(package, out);
  return out;
}

Diagnostics PackageBuilder::build(const fs::path& dir, const fs::path& out) {
  Diagnostics diagnostics;
  std::error_code ec;
  // Comes before loading so that every early return below leaves the same state. A file that does
  // not exist is no error, and the error code form does not throw.
  fs::remove(out, ec);
  SourcePackage package = SourcePackage::load(dir, diagnostics);
  checkPackage(package, diagnostics);
  if (!diagnostics.empty()) return diagnostics;
  auto entries = Producer(package, diagnostics).produce();
  // Tested again because Producer adds its own diagnostics, and its entries then lack the failed
  // symbols.
  if (!diagnostics.empty()) return diagnostics;
  // Written beside the target and renamed at the end, so a half-written archive does not appear
  // under the final name.
  fs::path temporary = out;
  temporary += ".part";
  std::string error;
  if (!ZipWriter::write(temporary.string(), entries, error)) {
    diagnostics.add(out.string(), "", "cannot be written: " + error);
    fs::remove(temporary, ec);
    return diagnostics;
  }
  fs::rename(temporary, out, ec);
  if (ec) diagnostics.add(out.string(), "", "cannot be written: " + ec.message());
  return diagnostics;
}

}  // namespace pkgbuild
