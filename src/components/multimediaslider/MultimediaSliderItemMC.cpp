#include "components/multimediaslider/MultimediaSliderItemMC.h"

#include "kit/PavikFunctions.h"
#include "managers/AssetManager.h"

void MultimediaSliderItemMC::setSize(double width, double height) {
  width_ = width;
  height_ = height;
  if (auto base = getChildByName("base_mc")) {
    base->setWidth(width);
    base->setHeight(height);
  }
}

void MultimediaSliderItemMC::setShowBase(bool show) {
  if (auto base = getChildByName("base_mc")) base->setVisible(show);
}

void MultimediaSliderItemMC::load() {
  if (loaded_) return;
  loaded_ = true;
  picture_ = AssetManager::getImage(image, assetSwf);
  if (!picture_) return;
  picture_->setSmoothing(true);
  PavikFunctions::displayObjectResize(*picture_, width_, height_, fullImage_);
  // Centred by what it draws, so a picture whose corner is not at its origin is centred too.
  const rt::Rect drawn = picture_->localBounds();
  picture_->setPosition((width_ - picture_->width()) / 2 - drawn.x * picture_->scaleX(),
                        (height_ - picture_->height()) / 2 - drawn.y * picture_->scaleY());
  addChild(picture_);
}
