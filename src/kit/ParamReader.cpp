/*
 * Looks up a key in a JSON record and checks the value's type before converting it, because get()
 * throws on a mismatch.
 */
#include "kit/ParamReader.h"

namespace {
// The result points into params, so it is good only while that record lives unchanged; it is null
// when params is not an object or lacks the key.
const Params* field(const Params& params, const char* key) {
  if (!params.is_object()) return nullptr;
  const auto it = params.find(key);
  return it == params.end() ? nullptr : &*it;
}
}  // namespace

std::string ParamReader::text(const Params& params, const char* key) {
  const Params* value = field(params, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

double ParamReader::number(const Params& params, const char* key) {
  const Params* value = field(params, key);
  return value && value->is_number() ? value->get<double>() : 0;
}

std::vector<std::string> ParamReader::texts(const Params& params, const char* key) {
  std::vector<std::string> out;
  const Params* value = field(params, key);
  if (!value || !value->is_array()) return out;
  for (const auto& item : *value) {
    // Other items are dropped and the rest close up: ["a", 1, "b"] gives "a" and "b".
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}
