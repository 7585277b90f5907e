#pragma once
#include <string>

#include "runtime/MovieClip.h"
#include "runtime/Scheduler.h"

// A speech bubble with a short text and an arrow, sliding in next to a point and fading out,
// by itself after a set time or when asked.
class TooltipMC : public rt::MovieClip {
 public:
  static constexpr double MIN_WIDTH = 30;
  static constexpr double SLIDE = 30;
  static constexpr double ARROW_ABOVE_OFFSET = 60;

  ~TooltipMC() override;

  void open(const std::string& text, bool arrowBelow = true, double x = 0, double y = 0, double seconds = 0);
  void close();

  double bg_width() const { return bgWidth_; }
  void set_bg_width(double value);

 protected:
  void onConstructed() override;

 private:
  void cancelSelfClose();

  double bgWidth_ = 0;
  rt::TimerId selfClose_ = 0;
};
