#pragma once
#include <memory>

#include "kit/windows/WindowMC.h"

// The pattern every window of the application follows: hidden when made, its panel
// ("content_mc") drops in from above the visible area on open and leaves upwards on close.
class OrvanWindowMC : public WindowMC {
 public:
  void open() override;
  void close() override;

  std::shared_ptr<rt::Container> content() const { return child<rt::Container>("content_mc"); }
  // A control inside the panel, by name.
  template <class T>
  std::shared_ptr<T> control(const char* name) const {
    auto panel = content();
    return panel ? panel->child<T>(name) : nullptr;
  }

 protected:
  void onConstructed() override;

 private:
  double restingY_ = 0;
};
