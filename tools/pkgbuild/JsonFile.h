#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pkgbuild {

// A JSON file read strictly. The standard parser keeps the last of two equal keys without a word;
// here every repeated key is reported with the path of objects it sits in.
struct JsonFile {
  nlohmann::json value;
  std::vector<std::vector<std::string>> repeatedKeys;  // path of keys, the repeated key last

  // nullopt when the file cannot be read or parsed; `error` says why.
  static std::optional<JsonFile> read(const std::filesystem::path& path, std::string& error);
  static std::optional<JsonFile> parse(const std::string& text, std::string& error);
};

}  // namespace pkgbuild
