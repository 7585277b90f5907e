#pragma once
#include "runtime/EventDispatcher.h"
#include "sections/OrvanSectionMC.h"

// The loading screen of start-up: an animation and a percentage that climbs one step per frame
// towards the target the start-up phases set.
class SectionMainLoaderMC : public OrvanSectionMC {
 public:
  static constexpr const char* ON_PERCENT_COMPLETE = "onPercentComplete";


  double percent() const { return percent_; }
  void setPercent(double value);
  double tmpPercent() const { return tmpPercent_; }
  void setTmpPercent(double value);

  // A short message in place of the percentage, for a start-up that cannot go on; the child
  // presses to try again.
  void showProblem(const std::string& text);
  void hideProblem();

  void open() override;
  void close() override;

 protected:
  void onConstructed() override;

 private:
  void chase();
  void stopChase();

  double percent_ = 0;
  double tmpPercent_ = 0;
  rt::Connection tick_;
  bool completeSent_ = false;
};
