#include "sections/alimentacion/elements/BonusAlimentacionMC.h"

#include <algorithm>
#include <cmath>

#include "sections/common/GameBaseMC.h"

// The glow stays hidden until the bar is first full: before the first tick it would otherwise
// show over an empty bar.
void BonusAlimentacionMC::onConstructed() {
  GameBaseMC::stopAll(*this);
  barra_ = find<rt::MovieClip>("barraHolder_mc/barra_mc");
  glow_ = child<rt::MovieClip>("glow_mc");
  if (glow_) glow_->setVisible(false);
  setPercent(0);
}

void BonusAlimentacionMC::setPercent(double value) {
  percent_ = value;
  frGo_ = 1 + static_cast<int>(std::floor((BARRA_FRAMES - 1) * percent_));
  if (percent_ == 1 && glow_) glow_->setVisible(true);
}

void BonusAlimentacionMC::nextFrame() {
  stepBarra();
  stepGlow();
}

void BonusAlimentacionMC::stepBarra() {
  if (!barra_) return;
  int f = barra_->currentFrame();
  if (f < frGo_) {
    f = std::min({BARRA_FRAMES, frGo_, f + speedCrece_});
  } else if (f > frGo_) {
    f = std::max({1, frGo_, f - speedDecrece_});
  }
  GameBaseMC::showFrame(*barra_, f);
}

// Steps two frames a tick and wraps; once the bar is no longer full it runs on to frame 1 and hides.
void BonusAlimentacionMC::stepGlow() {
  if (!glow_) return;
  const int c = glow_->currentFrame();
  const int next = 1 + (c + 1) % glow_->totalFrames();
  if (percent_ == 1 || c > 1) {
    GameBaseMC::showFrame(*glow_, next);
  } else {
    glow_->setVisible(false);
  }
}
