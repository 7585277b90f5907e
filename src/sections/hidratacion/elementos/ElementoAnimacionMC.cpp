/*
 * Steps a clip one frame per nextFrame call and raises ended once the frames run out.
 */
#include "sections/hidratacion/elementos/ElementoAnimacionMC.h"

#include "managers/AssetManager.h"

ElementoAnimacionMC::ElementoAnimacionMC(Params config) : ElementoMC(std::move(config)), kind_(kind()) {
  type_ = TYPE_ANIMACION;
  if (kind_ != ANIM_GOTAS) return;
  setWidth(GOTAS_WIDTH);
  clip_ = AssetManager::getMovieClip(CLIP_GOTAS, AssetManager::MACRO2_ASSETS);
  clip_->stop();
  totalFrames_ = static_cast<unsigned>(clip_->totalFrames());
  addChild(clip_);
}

// A clip of 3 frames shows 1, 2, 3 and ends on the fourth call. Other kinds have 0 frames, so the
// first call ends them without touching the null clip.
void ElementoAnimacionMC::nextFrame() {
  ++frameCount_;
  if (frameCount_ <= totalFrames_) {
    clip_->gotoAndStop(static_cast<int>(frameCount_));
  } else {
    ended = true;
  }
}
