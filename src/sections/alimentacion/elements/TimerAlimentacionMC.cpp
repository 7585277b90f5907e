/*
 * Cycles through hidden, opening, emptying and closing, one step per call. currFr_ is shared by
 * two waits, 70 counted calls while hidden and 100 while emptying, and close() zeroes it, so a
 * shot restarts the wait.
 */
#include "sections/alimentacion/elements/TimerAlimentacionMC.h"

#include <cmath>

#include "kit/PavikFunctions.h"
#include "sections/alimentacion/events/AlimentacionTimerEvent.h"
#include "sections/common/GameBaseMC.h"

void TimerAlimentacionMC::onConstructed() {
  GameBaseMC::showFrame(*this, 1);
  setVisible(false);
  content_ = child<rt::MovieClip>("content_mc");
  setPercent(1);
}

void TimerAlimentacionMC::setPercent(double value) {
  percent_ = value;
  // A percent of 1 gives frame 200, 0.5 gives 1 + floor(99.5) = 100, and 0 gives frame 1.
  if (content_) GameBaseMC::showFrame(*content_, 1 + static_cast<int>(std::floor(percent_ * (GAUGE_FRAMES - 1))));
}

void TimerAlimentacionMC::nextAnimFrame(bool counting) {
  if (counting) ++currFr_;
  if (status_ == STATUS_OUT) {
    if (currFr_ >= FRAMES_OUT) {
      setVisible(true);
      status_ = STATUS_ANIM_IN;
    }
  } else if (status_ == STATUS_ANIM_IN) {
    if (currentFrame() < totalFrames()) {
      GameBaseMC::showFrame(*this, currentFrame() + 1);
    } else {
      status_ = STATUS_IN;
      // The count ran on during the opening; without this the gauge would start partly empty.
      currFr_ = 0;
    }
  } else if (status_ == STATUS_IN) {
    setPercent(1 - PavikFunctions::getLimitedValue(static_cast<double>(currFr_) / FRAMES_IN, 0, 1));
    // The status does not change here, so the time-out is sent on each call until close() is
    // called.
    if (currFr_ >= FRAMES_IN) {
      AlimentacionTimerEvent event(AlimentacionTimerEvent::ON_TIMEOUT);
      dispatchEvent(event);
    }
  } else if (status_ == STATUS_ANIM_OUT) {
    currFr_ = 0;
    if (currentFrame() > 1) {
      GameBaseMC::showFrame(*this, currentFrame() - 1);
    } else {
      setVisible(false);
      setPercent(1);
      status_ = STATUS_OUT;
    }
  }
}

void TimerAlimentacionMC::close() {
  currFr_ = 0;
  if (status_ == STATUS_IN || status_ == STATUS_ANIM_IN) status_ = STATUS_ANIM_OUT;
}
