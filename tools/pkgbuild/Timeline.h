#pragma once

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace pkgbuild {

struct Keyframe {
  int frame = 0;
  std::string symbol;  // empty: an empty keyframe
  std::string instance;
  std::string tween;
  std::string mask;
};

// Reads what a clip's layers show, skipping whatever is malformed (the checker reports that).
class Timeline {
 public:
  // Every symbol any keyframe shows.
  static std::set<std::string> symbolsOf(const nlohmann::json& clip);
  // Instance name -> the symbols shown under it.
  static std::map<std::string, std::set<std::string>> instancesOf(const nlohmann::json& clip);
};

}  // namespace pkgbuild
