#pragma once
#include <string>

#include "runtime/Bitmap.h"
#include "runtime/MovieClip.h"

// One page of the picture slider: a background box and, once loaded, one picture fitted into the
// page and centred on it.
class MultimediaSliderItemMC : public rt::MovieClip {
 public:
  std::string image;
  std::string assetSwf;

  void setSize(double width, double height);
  double pageWidth() const { return width_; }
  double pageHeight() const { return height_; }

  // Only the first call asks the packages for the picture; a missing one leaves the page empty.
  void load();
  // The page's picture from the packages, placed in the page as load() shows it; null when missing.
  rt::BitmapPtr fittedPicture() const;
  bool isLoaded() const { return loaded_; }
  const rt::BitmapPtr& picture() const { return picture_; }

  // True: the whole picture fits inside the page; false: it covers the page.
  void setShowFullImage(bool whole) { fullImage_ = whole; }
  void setShowBase(bool show);

  // Hooks for pages that react to being shown and hidden.
  virtual void enable() {}
  virtual void disable() {}
  virtual void dispose() {}

 private:
  bool loaded_ = false;
  rt::BitmapPtr picture_;
  double width_ = 0;
  double height_ = 0;
  bool fullImage_ = true;
};
