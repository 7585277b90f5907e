/*
 * Keeps a level element's picture apart from its bitmap: pictureInView stores the picture and
 * width at once, build makes the bitmap, and unbuild drops it.
 */
#include "sections/hidratacion/elementos/ElementoMC.h"

#include "sections/hidratacion/data/HidratacionAssets.h"

std::string ElementoMC::kind(const char* fallback) const {
  if (cfg.is_object()) {
    const auto found = cfg.find("type");
    // A missing, non-text or empty type gives the fallback.
    if (found != cfg.end() && found->is_string() && !found->get<std::string>().empty()) return found->get<std::string>();
  }
  return fallback;
}

double ElementoMC::layerX() const { return parent() ? parent()->x() : 0; }
double ElementoMC::layerY() const { return parent() ? parent()->y() : 0; }

void ElementoMC::pictureInView(rt::PicturePtr picture, double px, double py) {
  picture_ = std::move(picture);
  picturePosition_ = {px, py};
  setWidth(HidratacionAssets::ancho(picture_));
}

void ElementoMC::build() {
  // A second build without an unbuild between, or an element with no picture, adds nothing.
  if (view_ || !picture_) return;
  view_ = HidratacionAssets::vista(picture_);
  view_->setPosition(picturePosition_.x, picturePosition_.y);
  addChild(view_);
}

void ElementoMC::unbuild() {
  if (view_) removeChild(view_.get());
  view_.reset();
}
