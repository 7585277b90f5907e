/*
 * Gives typed access to the fields of one JSON object. A getter looks the key up through find(),
 * tests type and range, and on failure reports through problem() and returns nullopt. An optional
 * field that is absent also gives nullopt but no report, so callers that must tell the two apart
 * use has(). A Fields refers to the JSON object and the diagnostics without owning them, so both
 * must outlive it.
 */
#include "Fields.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace pkgbuild {

Fields::Fields(const nlohmann::json& object, Diagnostics& out, std::string file, std::string entry, std::string where)
    : object_(object), out_(out), file_(std::move(file)), entry_(std::move(entry)), where_(std::move(where)) {}

// The new position replaces the current one instead of extending it, so callers pass the full
// path, such as "layers[1].keyframes[0]".
Fields Fields::nested(const nlohmann::json& object, const std::string& where) const {
  return Fields(object, out_, file_, entry_, where);
}

void Fields::problem(const std::string& message) {
  out_.add(file_, entry_, where_.empty() ? message : where_ + ": " + message);
}

std::string Fields::label(const char* key) const { return std::string("field '") + key + "'"; }

void Fields::allowOnly(std::initializer_list<const char*> known) {
  for (const auto& [key, value] : object_.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) problem("unknown field '" + key + "'");
  }
}

bool Fields::has(const char* key) const { return object_.contains(key); }

// The pointer leads into the object itself. A field set to null counts as present and then fails
// the caller's type test.
const nlohmann::json* Fields::find(const char* key, bool required) {
  auto it = object_.find(key);
  if (it == object_.end()) {
    if (required) problem(label(key) + " is missing");
    return nullptr;
  }
  return &*it;
}

std::optional<double> Fields::number(const char* key, bool required, double min, double max) {
  const auto* v = find(key, required);
  if (!v) return std::nullopt;
  // The type test comes first because get<double>() throws on a value that is not a number. Both
  // limits are allowed values.
  if (!v->is_number() || v->get<double>() < min || v->get<double>() > max) {
    std::ostringstream message;
    message << label(key) << " must be a number from " << min << " to " << max;
    problem(message.str());
    return std::nullopt;
  }
  return v->get<double>();
}

std::optional<int> Fields::integer(const char* key, bool required, int min, int max) {
  const auto* v = find(key, required);
  if (!v) return std::nullopt;
  // A float without a fraction counts as whole: 3.0 is accepted, 3.5 is not.
  bool whole = v->is_number_integer() || (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>());
  // Compared as double before the cast, so 3000000000 is refused as out of range and never
  // squeezed into an int.
  if (!whole || v->get<double>() < min || v->get<double>() > max) {
    problem(label(key) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return std::nullopt;
  }
  return static_cast<int>(v->get<double>());
}

std::optional<bool> Fields::boolean(const char* key) {
  const auto* v = find(key, false);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) {
    problem(label(key) + " must be true or false");
    return std::nullopt;
  }
  return v->get<bool>();
}

std::optional<std::string> Fields::text(const char* key, bool required) {
  const auto* v = find(key, required);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    problem(label(key) + " must be a string");
    return std::nullopt;
  }
  return v->get<std::string>();
}

std::optional<std::string> Fields::oneOf(const char* key, std::initializer_list<const char*> values, bool required) {
  auto v = text(key, required);
  if (!v) return std::nullopt;
  std::string list;
  for (const char* value : values) {
    if (*v == value) return v;
    // The list is complete only if no value matched, which is the only case that prints it.
    list += (list.empty() ? "" : ", ") + std::string(value);
  }
  problem(label(key) + " is \"" + *v + "\"; expected one of " + list);
  return std::nullopt;
}

void Fields::colour(const char* key, bool required) {
  auto v = text(key, required);
  if (!v) return;
  bool ok = v->size() == 7 && (*v)[0] == '#';
  // The cast matters for bytes above 127: a negative char is not a valid argument for the cctype
  // functions.
  for (size_t i = 1; ok && i < v->size(); ++i) ok = std::isxdigit(static_cast<unsigned char>((*v)[i]));
  if (!ok) problem(label(key) + " is \"" + *v + "\"; a colour is written \"#RRGGBB\"");
}

void Fields::point(const char* key) {
  const auto* v = find(key, false);
  if (!v) return;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    problem(label(key) + " must be [x, y]");
  }
}

void Fields::className(const char* key) {
  auto v = text(key, false);
  if (!v) return;
  // Testing for an empty string first keeps index 0 valid. "Ball_2" passes, "2Ball" does not.
  bool ok = !v->empty() && !std::isdigit(static_cast<unsigned char>((*v)[0]));
  for (char c : *v) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!ok) problem(label(key) + " is \"" + *v + "\"; a class name is a C++ identifier");
}

}  // namespace pkgbuild
