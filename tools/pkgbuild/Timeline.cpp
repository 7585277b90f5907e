/*
 * Collects what a clip's keyframes show. A shared walker descends from layers to keyframes and
 * hands each keyframe object to a callback; two collectors use it to gather symbols, either as one
 * set or grouped by instance name.
 */
#include "Timeline.h"

namespace pkgbuild {

namespace {

// A missing or wrongly typed level is passed over without an error, so callers may pass JSON that
// has not been checked.
template <typename Visit>
void forEachKeyframe(const nlohmann::json& clip, Visit visit) {
  if (!clip.is_object()) return;
  auto layers = clip.find("layers");
  if (layers == clip.end() || !layers->is_array()) return;
  for (const auto& layer : *layers) {
    if (!layer.is_object()) continue;
    auto keys = layer.find("keyframes");
    if (keys == layer.end() || !keys->is_array()) continue;
    for (const auto& key : *keys) {
      if (key.is_object()) visit(key);
    }
  }
}

std::string stringField(const nlohmann::json& key, const char* name) {
  auto it = key.find(name);
  return it != key.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

std::set<std::string> Timeline::symbolsOf(const nlohmann::json& clip) {
  std::set<std::string> symbols;
  forEachKeyframe(clip, [&](const nlohmann::json& key) {
    std::string symbol = stringField(key, "symbol");
    if (!symbol.empty()) symbols.insert(symbol);
  });
  return symbols;
}

std::map<std::string, std::set<std::string>> Timeline::instancesOf(const nlohmann::json& clip) {
  std::map<std::string, std::set<std::string>> instances;
  forEachKeyframe(clip, [&](const nlohmann::json& key) {
    std::string instance = stringField(key, "instance");
    // An empty symbol is kept here, unlike in symbolsOf: an instance whose keyframe names no
    // symbol gets "" in its set.
    if (!instance.empty()) instances[instance].insert(stringField(key, "symbol"));
  });
  return instances;
}

}  // namespace pkgbuild
