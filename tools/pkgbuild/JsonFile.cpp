/*
 * Parses JSON while a callback follows the nesting, because a repeated key can no longer be seen
 * in the finished value. read() loads the text and leaves the rest to parse().
 */
#include "JsonFile.h"

#include <fstream>
#include <set>
#include <sstream>

namespace pkgbuild {

namespace {

// One open object or array; key is the step it adds to a path, "[]" for an array.
struct Level {
  bool isObject = false;
  std::set<std::string> keys;
  std::string key;
};

}  // namespace

std::optional<JsonFile> JsonFile::parse(const std::string& text, std::string& error) {
  JsonFile file;
  std::vector<Level> levels;
  auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    switch (event) {
      case E::object_start: levels.push_back({true, {}, {}}); break;
      case E::array_start: levels.push_back({false, {}, "[]"}); break;
      case E::object_end:
      case E::array_end:
        if (!levels.empty()) levels.pop_back();
        break;
      case E::key: {
        Level& level = levels.back();
        level.key = parsed.get<std::string>();
        // In {"a": {"b": 1, "b": 2}} the second "b" fails to insert, and the open levels give the
        // path a, b.
        if (!level.keys.insert(level.key).second) {
          std::vector<std::string> path;
          for (const auto& l : levels) path.push_back(l.key);
          file.repeatedKeys.push_back(path);
        }
        break;
      }
      case E::value: break;
    }
    // True keeps the value; false would drop it from the result.
    return true;
  };
  try {
    file.value = nlohmann::json::parse(text, watch);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return file;
}

std::optional<JsonFile> JsonFile::read(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "file not found";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), error);
}

}  // namespace pkgbuild
