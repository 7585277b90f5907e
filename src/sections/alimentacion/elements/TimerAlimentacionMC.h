#pragma once
#include <string>

#include "runtime/MovieClip.h"

// The shot clock: hidden while the child keeps shooting; after a while without a shot it opens
// and empties, and when it is empty it announces the time-out.
class TimerAlimentacionMC : public rt::MovieClip {
 public:
  static constexpr const char* STATUS_OUT = "out";
  static constexpr const char* STATUS_ANIM_IN = "animIn";
  static constexpr const char* STATUS_IN = "in";
  static constexpr const char* STATUS_ANIM_OUT = "animOut";

  static constexpr unsigned FRAMES_OUT = 70;
  static constexpr unsigned FRAMES_IN = 100;
  static constexpr int GAUGE_FRAMES = 200;

  const std::string& status() const { return status_; }
  unsigned currFr() const { return currFr_; }

  // `counting` is true only while the game is playing: while it ends, an opening or closing
  // still plays but the count stands still.
  void nextAnimFrame(bool counting = true);
  void close();

  double percent() const { return percent_; }
  void setPercent(double value);
  const rt::MovieClipPtr& content() const { return content_; }

 protected:
  void onConstructed() override;

 private:
  std::string status_ = STATUS_OUT;
  unsigned currFr_ = 0;
  double percent_ = 1;
  rt::MovieClipPtr content_;
};
