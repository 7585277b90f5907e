#pragma once
#include <array>
#include <cstddef>

// The loading screen's number through start-up's phases: each phase fills its own slice of the
// overall percent (preloading 0 to 20, the progress store 20 to 30, the application package 30 to
// 90, the social network 90 to 100).
class LoadingProgress {
 public:
  static constexpr std::array<double, 5> v_percents = {0, 20, 30, 90, 100};
  static constexpr std::size_t LAST_PHASE = v_percents.size() - 2;

  std::size_t phase() const { return phase_; }
  // A phase past the last one stays on the last, so the slice read is always in the table.
  void setPhase(std::size_t phase);
  void nextPhase() { setPhase(phase_ + 1); }
  // The overall percent for a percent of the current phase (limited to 0..100).
  double overallPercent(double phasePercent) const;

 private:
  std::size_t phase_ = 0;
};
