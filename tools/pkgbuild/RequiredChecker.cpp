/*
 * Compares the names a package is required to define with the symbols it does define, and reports
 * each gap with its line in the required list. A name that is missing or is not a clip gets one
 * message and its children are skipped; otherwise each child path is followed through the nested
 * clips.
 */
#include "RequiredChecker.h"

#include "Timeline.h"

namespace pkgbuild {

namespace {

bool isClip(const nlohmann::json& definition) {
  // The null default and the JSON comparison let a missing or non-string kind count as "not a
  // clip" instead of throwing.
  return definition.is_object() && definition.value("kind", nlohmann::json()) == "clip";
}

}  // namespace

void RequiredChecker::checkAll() {
  for (const auto& required : package_.required) {
    std::string where = " (line " + std::to_string(required.line) + ")";
    auto it = package_.symbols.find(required.name);
    if (it == package_.symbols.end()) {
      out_.add(package_.requiredFile, required.name, "required but not defined in the package" + where);
      continue;
    }
    if (required.children.empty()) continue;
    if (!isClip(it->second.definition)) {
      out_.add(package_.requiredFile, required.name, "children are listed but it is not a clip" + where);
      continue;
    }
    for (const auto& child : required.children) {
      if (!holds(required.name, child, 0)) {
        out_.add(package_.requiredFile, required.name, "the clip holds no child \"" + child + "\"" + where);
      }
    }
  }
}

// `path` is "a/b/c": the clip holds an instance "a" showing a clip that holds "b/c".
bool RequiredChecker::holds(const std::string& clip, const std::string& path, int depth) const {
  auto it = package_.symbols.find(clip);
  if (it == package_.symbols.end() || !isClip(it->second.definition) || depth > 64) return false;
  auto slash = path.find('/');
  std::string first = path.substr(0, slash);
  auto instances = Timeline::instancesOf(it->second.definition);
  auto found = instances.find(first);
  if (found == instances.end()) return false;
  if (slash == std::string::npos) return true;
  // An instance can show several symbols; one that holds the rest of the path is enough. For
  // "a/b/c" the next call looks for "b/c". Each call uses up one segment, and the depth limit
  // rejects paths of more than 65.
  for (const auto& symbol : found->second) {
    if (holds(symbol, path.substr(slash + 1), depth + 1)) return true;
  }
  return false;
}

}  // namespace pkgbuild
