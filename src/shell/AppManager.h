#pragma once
#include <memory>
#include <string>

#include "kit/ServiceState.h"

namespace rt {
class Container;
}
class TooltipMC;

// Starts the navigation once start-up is over and owns the one current tooltip.
class AppManager {
 public:
  static void init();
  // Where tooltips are shown; none are before it is given.
  static void setTooltipLayer(std::shared_ptr<rt::Container> layer) { state().tooltipLayer = std::move(layer); }
  static void showTooltip(const std::string& text, bool arrowBelow = true, double x = 0, double y = 0,
                          double seconds = 0);
  static void closeTooltip();
  static const std::shared_ptr<TooltipMC>& currentTooltip() { return state().tooltip; }

  static void reset();

  // The tooltip on show and its layer; the running application owns them.
  struct State {
    std::shared_ptr<TooltipMC> tooltip;
    std::weak_ptr<rt::Container> tooltipLayer;
  };

 private:
  static State& state() { return ServiceState<State>::current(); }
};
