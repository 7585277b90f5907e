#pragma once
#include "sections/hidratacion/elementos/ElementoMC.h"

// Something the puma eats or drinks. Once eaten it rises while it fades out, then it is gone.
class ElementoComidaMC : public ElementoMC {
 public:
  static constexpr unsigned STATUS_NORMAL = 0;
  static constexpr unsigned STATUS_ANIM_COMIDO = 1;
  static constexpr unsigned STATUS_COMIDO = 2;
  static constexpr unsigned FADE_FRAMES = 10;
  static constexpr double FADE_STEP = 0.1;
  static constexpr double RISE_STEP = 5;

  explicit ElementoComidaMC(Params config = nullptr) : ElementoMC(std::move(config)) { type_ = TYPE_COMIDA; }

  unsigned status = STATUS_NORMAL;
  unsigned puntos = 10;

  // From a point on screen to the centre of what it shows.
  double distancia(double px, double py) const;
  void comer() { status = STATUS_ANIM_COMIDO; }
  void nextFrame();

 protected:
  // The drawn height its centre is taken from.
  virtual double drawnHeight() const { return 0; }

 private:
  unsigned fadeFrames_ = 0;
};
