#pragma once
#include <memory>

#include "kit/Params.h"
#include "runtime/Bitmap.h"
#include "runtime/Container.h"
#include "runtime/Picture.h"

// A piece of the level in one of the game's scrolling layers. Its logical width, not what it
// draws, is what the view test, a platform's span and a drop's centre use.
class ElementoMC : public rt::Container {
 public:
  static constexpr unsigned TYPE_NULL = 0;
  static constexpr unsigned TYPE_PLATAFORMA = 1;
  static constexpr unsigned TYPE_FONDO = 2;
  static constexpr unsigned TYPE_COMIDA = 3;
  static constexpr unsigned TYPE_INTERACTIVO = 4;
  static constexpr unsigned TYPE_ANIMACION = 5;

  explicit ElementoMC(Params config = nullptr) : cfg(std::move(config)) {}

  unsigned type() const { return type_; }
  // Hides the drawn width on purpose: nothing is ever scaled.
  double width() const { return width_; }
  void setWidth(double w) { width_ = w; }

  // Takes its picture when it comes into view, and lets it go when it has left.
  virtual void build();
  virtual void unbuild();

  // Where its layer puts it on screen.
  double screenX() const { return x() + layerX(); }
  double screenY() const { return y() + layerY(); }

  Params cfg;

 protected:
  unsigned type_ = TYPE_NULL;
  // The kind string of the configuration record, or `fallback`.
  std::string kind(const char* fallback = "") const;
  // The one picture of the kinds that show it only while in view; their logical width is its
  // width (0 when the package lacks it).
  void pictureInView(rt::PicturePtr picture, double px = 0, double py = 0);

 private:
  double layerX() const;
  double layerY() const;
  double width_ = 0;
  rt::PicturePtr picture_;
  rt::Point picturePosition_;
  rt::BitmapPtr view_;
};

using ElementoPtr = std::shared_ptr<ElementoMC>;
