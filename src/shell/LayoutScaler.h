#pragma once
#include <memory>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/Shape.h"

// Fits the design area to a display of any shape: the layers of design-unit content scale as one
// and stay centred, the header scales from the corner, the cover under the windows fills the
// display; Globals learns the new metrics and the hub tells everyone.
class LayoutScaler {
 public:
  struct Layers {
    std::vector<std::shared_ptr<rt::DisplayObject>> centred;
    std::shared_ptr<rt::DisplayObject> header;
    std::shared_ptr<rt::Shape> cover;
  };

  explicit LayoutScaler(Layers layers) : layers_(std::move(layers)) {}

  // For a display of W x H pixels; a display of no size changes nothing.
  void apply(double W, double H);
  // Writes the design area's size and scale to the log.
  static void logResolution();

 private:
  Layers layers_;
};
