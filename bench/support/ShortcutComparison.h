#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/RenderContext.h"

namespace bench {

// One stretch of ticks measured in turns with each combination of the renderer's shortcuts, all
// in one process and interleaved round by round, so that every figure meets the same load and the
// same state of the game: the median CPU per tick of each (the game's thread and the rest of the
// process together) and its ratio to the drawing without shortcuts.
class ShortcutComparison {
 public:
  explicit ShortcutComparison(rt::RenderContext& context) : context_(context) {}

  // `turn()` readies the stretch, warms it up (the picture textures are remade when the crop
  // changes) and returns its CPU per tick in ms; it runs once per combination and round.
  void run(int rounds, const std::function<double()>& turn);
  // The table, headed by `what`; the shortcuts are left on.
  void print(const std::string& what) const;

 private:
  struct Setting {
    const char* name;
    rt::RenderContext::Shortcuts shortcuts;
    std::vector<double> msPerTick;
  };
  static double median(std::vector<double> values);

  rt::RenderContext& context_;
  std::vector<Setting> settings_{
      {"crop and unscaled near size (the game's)", {true, true}, {}},
      {"crop only", {true, false}, {}},
      {"unscaled near size only", {false, true}, {}},
      {"neither", {false, false}, {}},
  };
};

}  // namespace bench
