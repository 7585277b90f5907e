/*
 * Fits one picture into a page of fixed size: setSize and the fit mode must be set before load,
 * which places the picture once and never refits it.
 */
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
  // Set before the lookup, so a missing picture is not asked for again.
  loaded_ = true;
  picture_ = fittedPicture();
  if (picture_) addChild(picture_);
}

rt::BitmapPtr MultimediaSliderItemMC::fittedPicture() const {
  rt::BitmapPtr picture = AssetManager::getImage(image, assetSwf);
  if (!picture) return nullptr;
  picture->setSmoothing(true);
  PavikFunctions::displayObjectResize(*picture, width_, height_, fullImage_);
  // Centred by what it draws, so a picture whose corner is not at its origin is centred too.
  const rt::Rect drawn = picture->localBounds();
  // With a 600 wide page, a picture drawn 400 wide, drawn.x -10 and scale 2, x is 100 + 20 = 120.
  picture->setPosition((width_ - picture->width()) / 2 - drawn.x * picture->scaleX(),
                       (height_ - picture->height()) / 2 - drawn.y * picture->scaleY());
  return picture;
}
