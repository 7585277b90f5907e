#pragma once
#include "runtime/Container.h"

namespace rt {

// The root of the shown display tree: its coordinates are screen pixels.
class Stage : public Container {
 public:
  Stage();
  ~Stage() override;
};

}  // namespace rt
