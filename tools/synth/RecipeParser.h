#pragma once

#include <stdexcept>
#include <string>

#include "Recipe.h"

namespace synth {

// A recipe that cannot be read; the message names the file and line.
class RecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the recipe language described in RECIPES.md.
class RecipeParser {
 public:
  static Recipe parse(const std::string& text, const std::string& sourceName);
  static Recipe parseFile(const std::string& path);
};

}  // namespace synth
