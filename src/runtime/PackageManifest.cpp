/*
 * Turns the text of a manifest into a PackageManifest, or into one message that says what broke
 * the rules and where. parse wraps each JSON object in a Fields, and the reader functions pull
 * typed values out of it: readSymbol picks a reader by 'kind', readClip goes on to readLayer and
 * readKeyframe, and readShape to readShapeItem and readStyle. The first broken rule throws
 * ManifestError, which unwinds through the readers to parse. Clips, shapes and texts come out
 * complete, while pictures, sounds and fonts carry the names of files that are not opened here.
 */
#include "runtime/PackageManifest.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace rt {

namespace {

using nlohmann::json;

constexpr int kMaxFrames = 1000000;

// Thrown by Fields::fail and caught in PackageManifest::parse, so the readers in between need no
// error returns.
struct ManifestError {
  std::string message;
};

// Reads the fields of one JSON object, naming where it is in every complaint.
class Fields {
 public:
  Fields(const json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) fail("must be an object");
  }

  [[noreturn]] void fail(const std::string& problem) const { throw ManifestError{where_ + ": " + problem}; }

  bool has(const char* key) const { return object_.contains(key); }
  // The key must exist: on a missing one the JSON library throws its own exception, which parse
  // does not catch while it reads the fields. Ask has() first.
  const json& at(const char* key) const { return object_.at(key); }

  // A missing optional field and an empty text both come back as "", so callers that must tell
  // them apart ask has() themselves. Required means only that the field is present; "" still
  // passes.
  std::string text(const char* key, bool required) const {
    if (!has(key)) {
      if (required) missing(key);
      return {};
    }
    if (!at(key).is_string()) fail(std::string("field '") + key + "' must be text");
    return at(key).get<std::string>();
  }

  // The fallback stands in for a missing field only; a field that is present with the wrong type
  // is an error.
  double number(const char* key, double fallback) const {
    if (!has(key)) return fallback;
    const json& v = at(key);
    if (!v.is_number() || !std::isfinite(v.get<double>())) fail(std::string("field '") + key + "' must be a number");
    return v.get<double>();
  }

  double positive(const char* key) const {
    if (!has(key)) missing(key);
    // The fallback of 0 is never used, because missing() has already thrown.
    const double v = number(key, 0);
    if (v <= 0) fail(std::string("field '") + key + "' must be above 0");
    return v;
  }

  int integer(const char* key, int low, int high) const {
    if (!has(key)) missing(key);
    return wholeNumber(at(key), std::string("field '") + key + "'", low, high);
  }

  // The type is judged before the value, so 3.0 is refused: the JSON library stores it as a
  // floating-point number. The range is compared as long long, before the cast to int can cut
  // anything off: 5000000000 fails against a high of 1000000 instead of wrapping.
  int wholeNumber(const json& v, const std::string& what, int low, int high) const {
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high) {
      fail(what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<int>(v.get<long long>());
  }

  bool boolean(const char* key, bool fallback) const {
    if (!has(key)) return fallback;
    if (!at(key).is_boolean()) fail(std::string("field '") + key + "' must be true or false");
    return at(key).get<bool>();
  }

  // Like listField, needs a key that is known to be present; callers check has() and so decide
  // themselves whether its absence is an error.
  const json& objectField(const char* key) const {
    if (!at(key).is_object()) fail(std::string("field '") + key + "' must be an object");
    return at(key);
  }

  const json& listField(const char* key) const {
    if (!at(key).is_array()) fail(std::string("field '") + key + "' must be a list");
    return at(key);
  }

  const std::string& where() const { return where_; }

 private:
  [[noreturn]] void missing(const char* key) const { fail(std::string("field '") + key + "' is missing"); }

  // A reference, not a copy: the parsed JSON must outlive each Fields made from it. parse keeps
  // the root alive until every reader has returned.
  const json& object_;
  std::string where_;
};

// No name gives no easing, which is a valid keyframe without a tween; an unknown name is an error.
// The function needs no return at its end because fail does not return.
std::optional<Easing> easingNamed(const std::string& name, const Fields& f) {
  if (name.empty()) return std::nullopt;
  if (name == "linear") return Easing::linear();
  if (name == "quadOut") return Easing::quadOut();
  if (name == "quadIn") return Easing::quadIn();
  if (name == "sineInOut") return Easing::sineInOut();
  f.fail("unknown tween '" + name + "'");
}

Keyframe readKeyframe(const Fields& f, int frames) {
  Keyframe k;
  k.frame = f.integer("frame", 1, frames);
  k.empty = f.boolean("empty", false);
  // The two flags must differ. Equal means either 'empty' together with a symbol, or neither of
  // them, and both are refused.
  if (k.empty == f.has("symbol")) f.fail("a keyframe shows either a 'symbol' or is 'empty': true");
  if (k.empty) return k;
  k.symbol = f.text("symbol", true);
  k.instance = f.text("instance", false);
  k.className = f.text("class", false);
  // Fields left out give the neutral transform: no offset, full scale, no rotation, full alpha.
  k.transform = {f.number("x", 0),      f.number("y", 0),        f.number("scaleX", 1),
                 f.number("scaleY", 1), f.number("rotation", 0), f.number("alpha", 1)};
  k.tween = easingNamed(f.text("tween", false), f);
  k.mask = f.text("mask", false);
  return k;
}

TimelineLayer readLayer(const Fields& f, int frames) {
  TimelineLayer layer;
  // A layer without keyframes is valid and stays empty.
  if (!f.has("keyframes")) return layer;
  const json& keys = f.listField("keyframes");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Keyframe k = readKeyframe(Fields(keys[i], f.where() + ".keyframes[" + std::to_string(i) + "]"), frames);
    // Frames must strictly increase, so a repeated frame is refused too: 1, 5, 5 fails at the
    // third keyframe, and so does 1, 5, 3.
    if (!layer.keyframes.empty() && k.frame <= layer.keyframes.back().frame) {
      f.fail("keyframes must come in increasing frame order");
    }
    layer.keyframes.push_back(std::move(k));
  }
  return layer;
}

std::shared_ptr<const ClipDefinition> readClip(const Fields& f) {
  auto clip = std::make_shared<ClipDefinition>();
  // Read first, because the frame count is the upper limit for the labels, the actions and the
  // keyframes below.
  clip->frames = f.integer("frames", 1, kMaxFrames);
  clip->className = f.text("class", false);
  if (f.has("labels")) {
    for (const auto& [label, frame] : f.objectField("labels").items()) {
      clip->labels[label] = f.wholeNumber(frame, "label '" + label + "'", 1, clip->frames);
    }
  }
  if (f.has("actions")) {
    for (const auto& [frameText, action] : f.objectField("actions").items()) {
      // JSON keys are text, so the frame number is parsed out of the key. With exceptions turned
      // off, a key such as "abc" gives a discarded value, which is no integer, and wholeNumber
      // then refuses it with the usual message.
      const json frame = json::parse(frameText, nullptr, false);
      const int n = f.wholeNumber(frame, "action frame '" + frameText + "'", 1, clip->frames);
      if (action != "stop") f.fail("the action of frame " + frameText + " must be \"stop\"");
      clip->stopFrames.insert(n);
    }
  }
  if (f.has("layers")) {
    const json& layers = f.listField("layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
      clip->layers.push_back(readLayer(Fields(layers[i], f.where() + ".layers[" + std::to_string(i) + "]"), clip->frames));
    }
  }
  return clip;
}

PackageManifest::PictureFile readPicture(const Fields& f) {
  PackageManifest::PictureFile p;
  p.file = f.text("file", true);
  p.hitMask = f.text("hitMask", false);
  p.info.width = f.positive("width");
  // Width and height are both required and above 0, so a picture from a manifest always has a
  // declared size and never takes it from its pixels.
  p.info.height = f.positive("height");
  p.info.smoothing = f.boolean("smoothing", true);
  // Without the field, the origin keeps the default of PictureInfo.
  if (f.has("origin")) {
    const json& o = f.listField("origin");
    if (o.size() != 2 || !o[0].is_number() || !o[1].is_number()) f.fail("field 'origin' must be [x, y]");
    p.info.origin = {o[0].get<double>(), o[1].get<double>()};
  }
  return p;
}

ShapeStyle readStyle(const Fields& f) {
  ShapeStyle style;
  // The pair ties each key to the member it fills. A colour that is left out stays unset, which is
  // not an error; one that is present must parse.
  for (auto [key, colour] : {std::pair{"fill", &style.fill}, std::pair{"stroke", &style.stroke}}) {
    if (!f.has(key)) continue;
    *colour = Color::fromHex(f.text(key, true));
    if (!*colour) f.fail(std::string("field '") + key + "' must be a colour \"#RRGGBB\"");
  }
  style.fillAlpha = f.number("fillAlpha", 1);
  // The default depends on the stroke colour read just above: 4 when there is one, 0 when there is
  // none. A 'strokeWidth' in the manifest wins either way.
  style.strokeWidth = f.number("strokeWidth", style.stroke ? 4 : 0);
  return style;
}

ShapeItem readShapeItem(const Fields& f) {
  ShapeItem item;
  item.style = readStyle(f);
  const std::string type = f.text("type", true);
  if (type == "path") {
    item.kind = ShapeItem::Kind::Path;
    // A path carries its own coordinates, so it returns before the box fields are looked at; x, y,
    // w and h on a path are ignored.
    auto path = Shape::parsePath(f.text("d", true));
    if (!path) f.fail("field 'd' is not path data of absolute commands M L C Q Z");
    item.path = std::move(*path);
    return item;
  }
  if (type == "rect") {
    item.kind = ShapeItem::Kind::Rect;
    item.radius = f.number("radius", 0);
  } else if (type == "ellipse") {
    item.kind = ShapeItem::Kind::Ellipse;
  } else {
    f.fail("unknown item type '" + type + "'");
  }
  // Shared by rectangles and ellipses. Fields left out count as 0, so an item without 'w' or 'h'
  // is accepted with an empty box.
  item.box = {f.number("x", 0), f.number("y", 0), f.number("w", 0), f.number("h", 0)};
  return item;
}

std::shared_ptr<const ShapeDefinition> readShape(const Fields& f) {
  auto shape = std::make_shared<ShapeDefinition>();
  if (!f.has("items")) f.fail("field 'items' is missing");
  const json& items = f.listField("items");
  for (std::size_t i = 0; i < items.size(); ++i) {
    shape->items.push_back(readShapeItem(Fields(items[i], f.where() + ".items[" + std::to_string(i) + "]")));
  }
  return shape;
}

// Maps a text field to an enum value. Only a missing field gives the fallback; a misspelt value
// fails instead of quietly becoming the default.
template <class E>
E oneOf(const Fields& f, const char* key, std::initializer_list<std::pair<const char*, E>> names, E fallback) {
  if (!f.has(key)) return fallback;
  const std::string value = f.text(key, true);
  for (const auto& [name, e] : names) {
    if (value == name) return e;
  }
  f.fail(std::string("field '") + key + "' cannot be '" + value + "'");
}

std::shared_ptr<const TextDefinition> readText(const Fields& f) {
  auto t = std::make_shared<TextDefinition>();
  t->width = f.positive("width");
  t->height = f.positive("height");
  t->text = f.text("text", false);
  // Asked with has() so that a missing field leaves the font the definition starts with, where
  // text() would overwrite it with "".
  if (f.has("font")) t->font = f.text("font", true);
  t->size = f.positive("size");
  auto colour = Color::fromHex(f.text("color", true));
  if (!colour) f.fail("field 'color' must be a colour \"#RRGGBB\"");
  t->color = *colour;
  t->bold = f.boolean("bold", false);
  if (f.has("outline")) {
    auto ring = Color::fromHex(f.text("outline", true));
    if (!ring) f.fail("field 'outline' must be a colour \"#RRGGBB\"");
    t->outlineColor = *ring;
    // Required as soon as 'outline' is given; without 'outline', an 'outlineWidth' is not read at
    // all.
    t->outlineWidth = f.positive("outlineWidth");
  }
  t->align = oneOf(f, "align", {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}},
                   TextAlign::Left);
  t->multiline = f.boolean("multiline", false);
  t->wordWrap = f.boolean("wordWrap", false);
  t->autoSize = oneOf(f, "autoSize", {{"none", AutoSize::None}, {"left", AutoSize::Left}}, AutoSize::None);
  t->editable = f.boolean("editable", false);
  if (f.has("maxChars")) t->maxChars = static_cast<std::size_t>(f.integer("maxChars", 0, 1000000));
  t->restrictChars = f.text("restrict", false);
  t->selectable = f.boolean("selectable", false);
  return t;
}

// Each branch returns a different type, and the return converts it to the matching alternative of
// Entry. PackageReader later picks its work by that alternative, so a new kind needs a branch here
// and an overload there.
PackageManifest::Entry readSymbol(const Fields& f) {
  const std::string kind = f.text("kind", true);
  if (kind == "clip") return readClip(f);
  if (kind == "shape") return readShape(f);
  if (kind == "text") return readText(f);
  if (kind == "picture") return readPicture(f);
  if (kind == "sound") return PackageManifest::SoundFile{f.text("file", true)};
  if (kind == "font") return PackageManifest::FontFile{f.text("file", true), f.text("family", true), f.boolean("bold", false)};
  f.fail("unknown kind '" + kind + "'");
}

}  // namespace

// The two try blocks catch different things: the first takes the JSON library's syntax errors, the
// second the broken rules found by the readers. `error` is written only on failure.
std::optional<PackageManifest> PackageManifest::parse(std::string_view text, std::string& error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    error = std::string("manifest.json is not JSON: ") + e.what();
    return std::nullopt;
  }
  try {
    Fields top(root, "manifest.json");
    PackageManifest manifest;
    manifest.package = top.text("package", true);
    if (!top.has("symbols")) top.fail("field 'symbols' is missing");
    // The JSON library keeps the keys of an object sorted, so the symbols come out in order of
    // name, not in the order they are written in the manifest.
    for (const auto& [name, definition] : top.objectField("symbols").items()) {
      if (name.empty()) top.fail("a symbol without a name");
      manifest.symbols.emplace_back(name, readSymbol(Fields(definition, "symbol '" + name + "'")));
    }
    return manifest;
  } catch (const ManifestError& e) {
    error = e.message;
    return std::nullopt;
  }
}

}  // namespace rt
