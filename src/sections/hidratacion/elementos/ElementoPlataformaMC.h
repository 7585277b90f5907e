#pragma once
#include "sections/hidratacion/elementos/ElementoMC.h"

// Something the puma runs on. Its geometry is on screen, so it includes the current scroll.
class ElementoPlataformaMC : public ElementoMC {
 public:
  // The walking line lies this far below the platform's top edge.
  static constexpr double WALK_OFFSET_Y = 32;

  explicit ElementoPlataformaMC(Params config = nullptr) : ElementoMC(std::move(config)) { type_ = TYPE_PLATAFORMA; }

  double plataformaX1() const { return screenX(); }
  double plataformaX2() const { return plataformaX1() + width(); }
  double plataformaY() const { return screenY() + WALK_OFFSET_Y; }

 protected:
  // The number of middle pieces of a platform laid from pieces; missing means none.
  unsigned largo() const;
  // Lays one piece now: platforms made of pieces show them from construction on.
  void addPiece(const rt::PicturePtr& picture, double px, bool mirrored);
};
