/*
 * Checks the symbols of a loaded package one by one and adds the problems found to the shared
 * diagnostics, leaving the package unchanged. checkAll judges the name, then the kind, and passes
 * the definition to the check for that kind; clips go to ClipChecker. Single fields are read
 * through Fields, which reports wrong values itself, so the checks here add what one field cannot
 * show: fields that need or exclude each other, and source files that must exist and be of the
 * right type. A check returns early when later steps would need a value that failed.
 */
#include "SymbolChecker.h"

#include <cctype>
#include <cstdlib>

#include "ClipChecker.h"
#include "Fields.h"
#include "FileKind.h"
#include "PictureSource.h"
#include "RecipeParser.h"
#include "SourcePath.h"
#include "SvgDocument.h"

namespace pkgbuild {

namespace {

namespace fs = std::filesystem;

// Checks path data written with the absolute commands M, L, C, Q and Z; returns the problem or "".
std::string pathDataProblem(const std::string& d) {
  // The offset is shared by both lambdas and the main loop, so each of them goes on where the last
  // one stopped.
  size_t i = 0;
  auto skipSeparators = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  auto readNumber = [&]() -> bool {
    skipSeparators();
    if (i >= d.size()) return false;
    const char* start = d.c_str() + i;
    char* end = nullptr;
    // strtod stops at the first character that cannot belong to the number, so "10-5" is read as
    // 10 and then -5. If it consumed nothing, there was no number here.
    std::strtod(start, &end);
    if (end == start) return false;
    i += static_cast<size_t>(end - start);
    return true;
  };
  bool first = true;
  while (true) {
    skipSeparators();
    if (i >= d.size()) break;
    char c = d[i];
    // How many numbers must follow the command; -1 stays for a character that is none of the five.
    int count = -1;
    switch (c) {
      case 'M': count = 2; break;
      case 'L': count = 2; break;
      case 'C': count = 6; break;
      case 'Q': count = 4; break;
      case 'Z': count = 0; break;
      default: break;
    }
    if (count < 0) {
      if (std::isalpha(static_cast<unsigned char>(c))) {
        return std::islower(static_cast<unsigned char>(c))
                   ? std::string("relative command '") + c + "': write absolute commands (M L C Q Z)"
                   : std::string("unsupported command '") + c + "' (only M L C Q Z)";
      }
      // Numbers are not taken as a repeat of the last command: in "M0 0 10 10" the M takes two,
      // and the 1 at offset 5 ends up here.
      return "a number without a command at offset " + std::to_string(i);
    }
    if (first && c != 'M') return "path data must begin with M";
    first = false;
    ++i;
    for (int n = 0; n < count; ++n) {
      // A letter that comes too early stops the reading: "L 10 Z" finds one number, then Z, and
      // reports that 'L' needs 2.
      if (!readNumber()) return std::string("'") + c + "' needs " + std::to_string(count) + " numbers";
    }
  }
  if (first) return "path data is empty";
  return "";
}

}  // namespace

void SymbolChecker::checkAll() {
  for (const auto& [name, symbol] : package_.symbols) {
    // A bad name does not end the checks of this symbol; its definition is still looked at, so one
    // run reports both.
    checkName(name, symbol);
    if (!symbol.definition.is_object()) {
      out_.add(symbol.file, name, "a definition must be an object with a 'kind'");
      continue;
    }
    Fields f(symbol.definition, out_, symbol.file, name);
    auto kind = f.oneOf("kind", {"picture", "shape", "text", "sound", "font", "clip"}, true);
    // oneOf has already reported a missing or unknown kind, so the symbol is just skipped.
    if (!kind) continue;
    if (*kind == "picture") checkPicture(name, symbol);
    if (*kind == "shape") checkShape(name, symbol);
    if (*kind == "text") checkText(name, symbol);
    if (*kind == "sound") checkSound(name, symbol);
    if (*kind == "font") checkFont(name, symbol);
    // Only the clip by itself is checked here; ClipChecker::checkCycles, which follows clips into
    // each other, is not part of this loop.
    if (*kind == "clip") ClipChecker(package_, out_).check(name, symbol);
  }
}

void SymbolChecker::checkName(const std::string& name, const SourceSymbol& symbol) {
  bool control = false;
  // The unsigned type matters: as signed chars, bytes from 0x80 up, such as those of accented
  // letters in UTF-8, would be negative and count as control characters.
  for (unsigned char c : name) control = control || c < 0x20;
  if (name.empty() || control || std::isspace(static_cast<unsigned char>(name.front())) ||
      std::isspace(static_cast<unsigned char>(name.back()))) {
    out_.add(symbol.file, name, "a name must not be empty, nor begin or end with a space, nor hold control characters");
    return;
  }
  // Only a name with a slash is private and has to carry the package's prefix.
  if (name.find('/') == std::string::npos) return;
  std::string prefix = package_.name + "/";
  // In a package "macro1", "macro1/fondo" passes, while "otro/fondo" has the wrong prefix and
  // "macro1/" has nothing after it.
  if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) {
    out_.add(symbol.file, name, "a private name must be \"" + prefix + "<part>\"");
    return;
  }
  // The name also names the symbol's files inside the package.
  std::string part = "/" + name.substr(prefix.size()) + "/";
  // With a slash added at both ends, one search finds a bad segment at the start, middle or end:
  // ".." becomes "/../" and "a/" becomes "/a//", while "a..b" passes.
  for (const char* bad : {"//", "/./", "/../", "\\"}) {
    if (part.find(bad) != std::string::npos) {
      out_.add(symbol.file, name, "a private part must not hold empty, \".\" or \"..\" segments or backslashes");
      return;
    }
  }
}

void SymbolChecker::checkPicture(const std::string& name, const SourceSymbol& symbol) {
  Fields f(symbol.definition, out_, symbol.file, name);
  f.allowOnly({"kind", "svg", "element", "png", "jpg", "width", "height", "scale", "format", "origin", "smoothing"});
  // Each has() counts as 0 or 1, so the sum is the number of sources given. The steps below rely
  // on there being exactly one.
  int sources = f.has("svg") + f.has("png") + f.has("jpg");
  if (sources != 1) {
    f.problem("a picture needs exactly one source: \"svg\", \"png\" or \"jpg\"");
    return;
  }
  if (f.has("element") && !f.has("svg")) f.problem("'element' needs an \"svg\" source");
  if (f.has("scale") && f.has("svg")) f.problem("'scale' is for PNG and JPEG sources; SVG is drawn at twice its size");
  // The values returned are not needed; the calls are made so that a wrong type or range is
  // reported.
  f.number("width", false, 0.5, 4096);
  f.number("height", false, 0.5, 4096);
  f.number("scale", false, 0.1, 16);
  f.point("origin");
  f.boolean("smoothing");
  auto format = f.oneOf("format", {"png", "jpg"}, false);
  auto sourceKey = f.has("svg") ? "svg" : f.has("png") ? "png" : "jpg";
  auto file = f.text(sourceKey, true);
  auto element = f.text("element", false);
  // A present but invalid 'element' must stop here: going on with an empty optional would check
  // the whole SVG instead of the element.
  if (!file || (f.has("element") && !element)) return;

  // The name's ending decides the format, so 'format' may only confirm it: "fondo.jpg" with "png"
  // is reported, and "fondo" with "png" is accepted.
  std::string expected = PictureSource::formatForName(name);
  if (format && *format != expected) {
    f.problem("format \"" + *format + "\" does not match the name's ending (" + expected + ")");
  }
  std::string problem;
  auto path = SourcePath::resolve(package_.dir, *file, problem);
  if (!path) {
    f.problem(std::string(sourceKey) + " \"" + *file + "\": " + problem);
    return;
  }
  if (f.has("svg")) {
    auto svg = SvgDocument::open(path->string(), problem);
    if (!svg) {
      f.problem("svg \"" + *file + "\" cannot be read: " + problem);
    } else if (element) {
      if (!svg->hasElement(*element)) {
        f.problem("svg \"" + *file + "\" has no element with id \"" + *element + "\"");
      } else if (!svg->elementSize(*element, problem)) {
        f.problem("element \"" + *element + "\" of \"" + *file + "\": " + problem);
      }
    } else if (!svg->size() && !(f.has("width") && f.has("height"))) {
      // Width and height are both needed to stand in for the missing size. This branch is for
      // whole files only, as an element is measured by its ink bounds.
      f.problem("svg \"" + *file + "\" declares no size: give it width and height or give them here");
    } else if (auto size = svg->size(); size && (size->width > 4096 || size->height > 4096)) {
      f.problem("svg \"" + *file + "\" is larger than 4096 design units");
    }
    return;
  }
  auto bytes = FileKind::read(*path);
  // The first bytes decide, not the file's ending, so a JPEG saved as "foto.png" is reported under
  // the "png" key.
  bool ok = f.has("png") ? FileKind::isPng(bytes) : FileKind::isJpeg(bytes);
  if (!ok) f.problem(std::string(sourceKey) + " \"" + *file + "\" is not a " + (f.has("png") ? "PNG" : "JPEG") + " file");
}

void SymbolChecker::checkShape(const std::string& name, const SourceSymbol& symbol) {
  Fields f(symbol.definition, out_, symbol.file, name);
  f.allowOnly({"kind", "items"});
  auto it = symbol.definition.find("items");
  if (it == symbol.definition.end() || !it->is_array() || it->empty()) {
    f.problem("field 'items' must be a list of at least one item");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& item = (*it)[i];
    // The index goes into the label, so a problem in the third item is reported at "items[2]".
    Fields g = f.nested(item, "items[" + std::to_string(i) + "]");
    if (!item.is_object()) {
      g.problem("an item must be an object");
      continue;
    }
    auto type = g.oneOf("type", {"rect", "ellipse", "path"}, true);
    if (!type) continue;
    if (*type == "path") {
      // The allowed fields are checked only once the type is known, because they differ: a path
      // has 'd' and no box, and only a rect has 'radius'.
      g.allowOnly({"type", "d", "fill", "fillAlpha", "stroke", "strokeWidth"});
      if (auto d = g.text("d", true)) {
        std::string problem = pathDataProblem(*d);
        if (!problem.empty()) g.problem("field 'd': " + problem);
      }
    } else {
      if (*type == "rect") {
        g.allowOnly({"type", "x", "y", "w", "h", "radius", "fill", "fillAlpha", "stroke", "strokeWidth"});
        g.number("radius", false, 0);
      } else {
        g.allowOnly({"type", "x", "y", "w", "h", "fill", "fillAlpha", "stroke", "strokeWidth"});
      }
      g.number("x", true);
      g.number("y", true);
      g.number("w", true, 0);
      g.number("h", true, 0);
    }
    g.colour("fill", false);
    g.colour("stroke", false);
    g.number("fillAlpha", false, 0, 1);
    g.number("strokeWidth", false, 0, 1000);
    // This asks whether the fields are present, not whether they are valid, so a wrong colour is
    // not reported a second time as missing.
    if (!g.has("fill") && !g.has("stroke")) g.problem("an item with neither fill nor stroke draws nothing");
  }
}

void SymbolChecker::checkText(const std::string& name, const SourceSymbol& symbol) {
  Fields f(symbol.definition, out_, symbol.file, name);
  f.allowOnly({"kind", "width", "height", "text", "font", "size", "color", "bold", "outline", "outlineWidth", "align",
               "multiline", "wordWrap", "autoSize", "editable", "maxChars", "restrict", "selectable"});
  f.number("width", true, 1, 16384);
  f.number("height", true, 1, 16384);
  f.number("size", true, 1, 1000);
  f.colour("color", true);
  f.colour("outline", false);
  // The width is required exactly when an outline colour is given, and the next check covers the
  // reverse, so the two come together or not at all.
  f.number("outlineWidth", f.has("outline"), 0.5, 100);
  if (f.has("outlineWidth") && !f.has("outline")) f.problem("\"outlineWidth\" needs an \"outline\" colour");
  f.text("text", false);
  f.text("font", false);
  f.text("restrict", false);
  f.oneOf("align", {"left", "center", "right"}, false);
  f.oneOf("autoSize", {"none", "left"}, false);
  f.integer("maxChars", false, 0, 100000);
  for (const char* flag : {"bold", "multiline", "wordWrap", "editable", "selectable"}) f.boolean(flag);
}

void SymbolChecker::checkSound(const std::string& name, const SourceSymbol& symbol) {
  Fields f(symbol.definition, out_, symbol.file, name);
  f.allowOnly({"kind", "recipe", "file"});
  // Equal answers mean that both are given or neither is; past this point exactly one key is
  // present.
  if (f.has("recipe") == f.has("file")) {
    f.problem("a sound needs exactly one of \"recipe\" and \"file\"");
    return;
  }
  const char* key = f.has("recipe") ? "recipe" : "file";
  auto file = f.text(key, true);
  if (!file) return;
  std::string problem;
  auto path = SourcePath::resolve(package_.dir, *file, problem);
  if (!path) {
    f.problem(std::string(key) + " \"" + *file + "\": " + problem);
    return;
  }
  if (f.has("recipe")) {
    try {
      // The parsed recipe is dropped; what counts is whether parsing throws, and the error's text
      // becomes the reported problem.
      synth::RecipeParser::parseFile(path->string());
    } catch (const synth::RecipeError& e) {
      f.problem(std::string("recipe: ") + e.what());
    }
    return;
  }
  auto bytes = FileKind::read(*path);
  // The ending selects which signature the bytes must carry, so a WAV file named "x.ogg" is
  // reported as not being an Ogg file.
  bool ogg = FileKind::endsWith(*file, ".ogg"), wav = FileKind::endsWith(*file, ".wav");
  if (!ogg && !wav) {
    f.problem("file \"" + *file + "\": a sound file is .ogg (Ogg Vorbis) or .wav");
  } else if (ogg ? !FileKind::isOgg(bytes) : !FileKind::isWav(bytes)) {
    f.problem("file \"" + *file + "\" is not " + (ogg ? "an Ogg" : "a WAV") + " file");
  }
}

void SymbolChecker::checkFont(const std::string& name, const SourceSymbol& symbol) {
  Fields f(symbol.definition, out_, symbol.file, name);
  f.allowOnly({"kind", "file", "system", "family", "bold"});
  f.text("family", true);
  f.boolean("bold");
  auto file = f.text("file", true);
  auto system = f.text("system", false);
  // 'file' is required even beside 'system', but only one of them is opened below: the system path
  // if given, else the file in the package folder.
  if (!file || (f.has("system") && !system)) return;
  fs::path source;
  if (system) {
    source = *system;
    std::error_code ec;
    // The error_code overload makes a failed lookup return false instead of throwing. A relative
    // path gets the same "not found" report.
    if (!source.is_absolute() || !fs::is_regular_file(source, ec)) {
      f.problem("system font \"" + *system + "\" not found");
      return;
    }
  } else {
    std::string problem;
    auto path = SourcePath::resolve(package_.dir, *file, problem);
    if (!path) {
      f.problem("file \"" + *file + "\": " + problem);
      return;
    }
    source = *path;
  }
  // Both ways end here, so a system font has to pass the same test of its first bytes as one from
  // the package.
  if (!FileKind::isFont(FileKind::read(source))) f.problem("\"" + source.string() + "\" is not a TrueType or OpenType font");
}

}  // namespace pkgbuild
