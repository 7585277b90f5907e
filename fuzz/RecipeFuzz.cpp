// The synthesiser's recipe language: a recipe reads or is refused with a RecipeError, never
// anything worse.
#include <string>

#include "FuzzTarget.h"
#include "RecipeParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    synth::RecipeParser::parse(text, "fuzz.recipe");
  } catch (const synth::RecipeError&) {
  }
  return 0;
}
