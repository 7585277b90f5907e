#pragma once
#include <string>
#include <vector>

#include "kit/Params.h"

// Reads fields of a parameter record without trusting their types: a missing or mistyped field
// reads as empty.
class ParamReader {
 public:
  static std::string text(const Params& params, const char* key);
  // A number field; 0 when missing or not a number.
  static double number(const Params& params, const char* key);
  // The text items of a list field, in order.
  static std::vector<std::string> texts(const Params& params, const char* key);
};
