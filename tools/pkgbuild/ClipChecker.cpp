/*
 * Walks the JSON of timeline clips and adds a diagnostic for what it finds wrong. check() hands
 * one clip to a short-lived ClipReader, which goes through the fields in order and notes, layer by
 * layer, which instance is shown over which frames and which masks are asked for. Only when the
 * layers are read does it resolve mask names and look for instance names that clash. checkCycles()
 * is separate: it follows references between the package's symbols depth-first and stops at the
 * first circle.
 */
#include "ClipChecker.h"

#include <map>
#include <set>
#include <vector>

#include "Fields.h"
#include "Timeline.h"

namespace pkgbuild {

namespace {

// One keyframe's named instance and the frames it stays on show, first and last both included.
struct Held {
  std::string instance;
  std::string symbol;
  int layer;
  int first;
  int last;
};

// Reads a single clip once; held_ and masks_ only ever grow, so a reader is not meant for a second
// read().
class ClipReader {
 public:
  ClipReader(const SourcePackage& package, Fields& clip, const std::string& name)
      : package_(package), clip_(clip), name_(name) {}

  void read() {
    clip_.allowOnly({"kind", "frames", "labels", "class", "actions", "layers"});
    clip_.className("class");
    auto frames = clip_.integer("frames", true, 1, 1000000);
    // The frame count is the upper bound for labels, actions and keyframes, so without a valid one
    // nothing further can be judged.
    if (!frames) return;
    frames_ = *frames;
    readLabels();
    readActions();
    readLayers();
    // Both checks need every layer's spans in held_: a mask may name an instance on a layer that
    // comes later in the list.
    checkMasks();
    checkOverlaps();
  }

 private:
  void readLabels() {
    auto it = clip_.object().find("labels");
    if (it == clip_.object().end()) return;
    if (!it->is_object()) return clip_.problem("field 'labels' must be an object of label: frame");
    for (const auto& [label, frame] : it->items()) {
      if (label.empty()) clip_.problem("a label must have a name");
      if (!frame.is_number_integer() || frame.get<int>() < 1 || frame.get<int>() > frames_) {
        clip_.problem("label \"" + label + "\" must be a frame from 1 to " + std::to_string(frames_));
      }
    }
  }

  void readActions() {
    auto it = clip_.object().find("actions");
    if (it == clip_.object().end()) return;
    if (!it->is_object()) return clip_.problem("field 'actions' must be an object of \"frame\": \"stop\"");
    for (const auto& [frame, action] : it->items()) {
      // At most seven digits keep std::stoi from throwing or overflowing. Other text, such as "-3"
      // or "1e2", becomes 0 and fails the range check below.
      bool digits = !frame.empty() && frame.size() < 8 && frame.find_first_not_of("0123456789") == std::string::npos;
      int number = digits ? std::stoi(frame) : 0;
      if (number < 1 || number > frames_) {
        clip_.problem("action frame \"" + frame + "\" must be a frame from 1 to " + std::to_string(frames_));
      }
      if (action != "stop") clip_.problem("action of frame " + frame + " must be \"stop\"");
    }
  }

  void readLayers() {
    auto it = clip_.object().find("layers");
    if (it == clip_.object().end()) return;
    if (!it->is_array()) return clip_.problem("field 'layers' must be a list");
    for (size_t i = 0; i < it->size(); ++i) readLayer((*it)[i], static_cast<int>(i));
  }

  void readLayer(const nlohmann::json& layer, int index) {
    std::string where = "layers[" + std::to_string(index) + "]";
    Fields l = clip_.nested(layer, where);
    if (!layer.is_object()) return l.problem("a layer must be an object with 'keyframes'");
    l.allowOnly({"keyframes"});
    auto it = layer.find("keyframes");
    if (it == layer.end() || !it->is_array() || it->empty()) {
      return l.problem("field 'keyframes' must be a list of at least one keyframe");
    }
    std::vector<Keyframe> keys;
    for (size_t k = 0; k < it->size(); ++k) {
      Fields f = clip_.nested((*it)[k], where + ".keyframes[" + std::to_string(k) + "]");
      // Frames must rise strictly within a layer. The first keyframe is compared with 0, so frame
      // 1 is allowed.
      auto key = readKeyframe((*it)[k], f, keys.empty() ? 0 : keys.back().frame);
      if (!key) return;  // later keyframes would only repeat the problem
      keys.push_back(*key);
    }
    // A second pass, because a keyframe's tween and its last frame both depend on the keyframe
    // after it.
    for (size_t k = 0; k < keys.size(); ++k) {
      Fields f = clip_.nested((*it)[k], where + ".keyframes[" + std::to_string(k) + "]");
      checkTween(keys, k, f);
      // A keyframe lasts until the frame before the next one, or to the end of the clip. In a clip
      // of 24 frames, keyframes at 1 and 10 give the spans 1 to 9 and 10 to 24.
      int last = k + 1 < keys.size() ? keys[k + 1].frame - 1 : frames_;
      if (!keys[k].instance.empty()) held_.push_back({keys[k].instance, keys[k].symbol, index, keys[k].frame, last});
      if (!keys[k].mask.empty()) masks_.push_back({keys[k].mask, index, f});
    }
  }

  // Returns nullopt only when the frame itself is unusable, which ends the layer. Other problems
  // are reported and the keyframe is still returned, so the order of the following ones can be
  // checked.
  std::optional<Keyframe> readKeyframe(const nlohmann::json& key, Fields& f, int previousFrame) {
    if (!key.is_object()) {
      f.problem("a keyframe must be an object");
      return std::nullopt;
    }
    f.allowOnly({"frame", "symbol", "empty", "instance", "class", "x", "y", "scaleX", "scaleY", "rotation", "alpha",
                 "tween", "mask"});
    auto frame = f.integer("frame", true, 1, frames_);
    if (!frame) return std::nullopt;
    if (*frame <= previousFrame) {
      f.problem("keyframe at frame " + std::to_string(*frame) + " does not come after the one at frame " +
                std::to_string(previousFrame));
      return std::nullopt;
    }
    Keyframe k;
    k.frame = *frame;
    auto empty = f.boolean("empty");
    if (empty && !*empty) f.problem("write \"empty\": true or leave it out");
    // Compares presence, not value: having both fields or neither is the error. The keyframe
    // returned here has no instance, so it adds nothing to held_.
    if (f.has("symbol") == f.has("empty")) {
      f.problem("a keyframe shows either a \"symbol\" or is \"empty\": true");
      return k;
    }
    if (f.has("empty")) {
      // 'frame' and 'empty' are both known to be present here, so a size of two means there is
      // nothing else.
      if (key.size() != 2) f.problem("an empty keyframe holds only 'frame' and 'empty'");
      return k;
    }
    k.symbol = f.text("symbol", true).value_or("");
    if (!k.symbol.empty() && !package_.symbols.count(k.symbol)) {
      f.problem("symbol \"" + k.symbol + "\" is not defined in this package");
    }
    if (k.symbol == name_) f.problem("a clip cannot hold itself");
    k.instance = f.text("instance", false).value_or("");
    if (f.has("instance") && k.instance.empty()) f.problem("field 'instance' must not be empty");
    f.className("class");
    // The values are dropped; the calls are made for the problems they report.
    for (const char* field : {"x", "y", "scaleX", "scaleY", "rotation"}) f.number(field, false);
    f.number("alpha", false, 0, 1);
    k.tween = f.oneOf("tween", {"linear", "quadOut", "quadIn", "sineInOut"}, false).value_or("");
    k.mask = f.text("mask", false).value_or("");
    return k;
  }

  // Needs the layer's full list of keyframes, since a tween is judged by the one that follows.
  void checkTween(const std::vector<Keyframe>& keys, size_t k, Fields& f) {
    if (keys[k].tween.empty()) return;
    if (k + 1 == keys.size()) return f.problem("a tween on a layer's last keyframe has nowhere to go");
    const Keyframe& next = keys[k + 1];
    // The test for an empty symbol stops two keyframes without a symbol from counting as the same
    // object.
    if (next.symbol != keys[k].symbol || next.instance != keys[k].instance || next.symbol.empty()) {
      f.problem("a tween moves one object: the next keyframe must show the same symbol and instance");
    }
  }

  void checkMasks() {
    for (auto& [mask, layer, f] : masks_) {
      bool found = false;
      // The layer must differ, so an instance cannot serve as a mask for its own layer.
      for (const auto& h : held_) found = found || (h.instance == mask && h.layer != layer);
      if (!found) f.problem("mask \"" + mask + "\" is not an instance on another layer of this clip");
    }
  }

  // One instance name on two layers at the same frame would make a lookup by name ambiguous.
  void checkOverlaps() {
    for (size_t a = 0; a < held_.size(); ++a) {
      for (size_t b = a + 1; b < held_.size(); ++b) {
        const Held& x = held_[a];
        const Held& y = held_[b];
        // Two inclusive spans meet when each starts no later than the other ends. Frames 1 to 9
        // and 9 to 12 share frame 9; 1 to 9 and 10 to 12 share none.
        if (x.instance == y.instance && x.layer != y.layer && x.first <= y.last && y.first <= x.last) {
          clip_.problem("instance \"" + x.instance + "\" is on layers " + std::to_string(x.layer) + " and " +
                        std::to_string(y.layer) + " at once");
          return;
        }
      }
    }
  }

  // Keeps its own copy of the keyframe's Fields, so a mask that cannot be resolved later is still
  // reported at the keyframe that named it.
  struct MaskUse {
    std::string mask;
    int layer;
    Fields fields;
  };

  const SourcePackage& package_;
  Fields& clip_;
  const std::string& name_;
  int frames_ = 0;
  std::vector<Held> held_;
  std::vector<MaskUse> masks_;
};

}  // namespace

void ClipChecker::check(const std::string& name, const SourceSymbol& symbol) {
  Fields clip(symbol.definition, out_, symbol.file, name);
  ClipReader(package_, clip, name).read();
}

void ClipChecker::checkCycles() {
  // Shared by all starting symbols, so one that is done is not walked again. A name not seen yet
  // reads as 0.
  std::map<std::string, int> state;  // 1: being visited, 2: done
  for (const auto& [name, symbol] : package_.symbols) {
    std::vector<std::string> path;
    // A walk cut short leaves its symbols marked as being visited, and a further start could take
    // them for a new circle.
    if (!visit(name, path, state)) return;
  }
}

// Returns false once a circle is reported, and each caller passes that straight up. Names that the
// package does not define count as harmless here; readKeyframe() reports them.
bool ClipChecker::visit(const std::string& name, std::vector<std::string>& path, std::map<std::string, int>& state) {
  auto it = package_.symbols.find(name);
  if (it == package_.symbols.end() || state[name] == 2) return true;
  // Pushed before the circle test so that the chain ends with the repeated name: if a holds b and
  // b holds a, the path reads "a > b > a".
  path.push_back(name);
  if (state[name] == 1) {
    std::string chain;
    for (const auto& p : path) chain += (chain.empty() ? "" : " > ") + p;
    out_.add(it->second.file, name, "clips hold each other in a circle: " + chain);
    return false;
  }
  state[name] = 1;
  for (const auto& child : Timeline::symbolsOf(it->second.definition)) {
    if (!visit(child, path, state)) return false;
  }
  state[name] = 2;
  path.pop_back();
  return true;
}

}  // namespace pkgbuild
