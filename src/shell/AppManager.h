#pragma once
#include <memory>
#include <string>

#include "kit/ServiceState.h"

class Main;
class TooltipMC;

// Starts the navigation once start-up is over and owns the one current tooltip.
class AppManager {
 public:
  static inline Main* mainInstance = nullptr;

  static void init();
  static void showTooltip(const std::string& text, bool arrowBelow = true, double x = 0, double y = 0,
                          double seconds = 0);
  static void closeTooltip();
  static const std::shared_ptr<TooltipMC>& currentTooltip() { return state().tooltip; }

  static void reset();

  // The tooltip on show; the running application owns it.
  struct State {
    std::shared_ptr<TooltipMC> tooltip;
  };

 private:
  static State& state() { return ServiceState<State>::current(); }
};
