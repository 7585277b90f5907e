#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Diagnostics.h"

namespace pkgbuild {

// Reads the fields of one JSON object of a symbol definition, reporting each wrong or unknown field
// with the file, the symbol and where in the symbol it is ("layers[1].keyframes[0]").
class Fields {
 public:
  Fields(const nlohmann::json& object, Diagnostics& out, std::string file, std::string entry, std::string where = "");

  // Reports every field not in `known`.
  void allowOnly(std::initializer_list<const char*> known);
  bool has(const char* key) const;
  void problem(const std::string& message);

  std::optional<double> number(const char* key, bool required, double min = -1e9, double max = 1e9);
  std::optional<int> integer(const char* key, bool required, int min, int max);
  std::optional<bool> boolean(const char* key);
  std::optional<std::string> text(const char* key, bool required);
  std::optional<std::string> oneOf(const char* key, std::initializer_list<const char*> values, bool required);
  void colour(const char* key, bool required);
  void point(const char* key);
  // A C++ class name bound to a symbol.
  void className(const char* key);

  const nlohmann::json& object() const { return object_; }
  Fields nested(const nlohmann::json& object, const std::string& where) const;

 private:
  const nlohmann::json* find(const char* key, bool required);
  std::string label(const char* key) const;

  const nlohmann::json& object_;
  Diagnostics& out_;
  std::string file_;
  std::string entry_;
  std::string where_;
};

}  // namespace pkgbuild
