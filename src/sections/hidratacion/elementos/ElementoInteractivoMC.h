#pragma once
#include <string>

#include "runtime/Geometry.h"
#include "runtime/MovieClip.h"
#include "sections/hidratacion/elementos/ElementoMC.h"

class PersonajeHidratacionMC;

// A cactus that hurts the puma once, or a flower that throws it up high once.
class ElementoInteractivoMC : public ElementoMC {
 public:
  static constexpr const char* ELEMENT_CACTUS_CHICO = "cactusChico";
  static constexpr const char* ELEMENT_CACTUS_GRANDE = "cactusGrande";
  static constexpr const char* ELEMENT_FLOR = "flor";
  static constexpr const char* CLIP_FLOR = "juego2_flor_mc";
  static constexpr double FLOR_WIDTH = 190;

  explicit ElementoInteractivoMC(Params config);

  // Where a kind is hit, as an offset from its top-left corner and a size; empty for other kinds.
  static rt::Rect hitRectOf(const std::string& kind);

  bool activo = true;
  double energiaResult = 0;

  // Whether the puma hit a cactus now; a flower it falls on throws it up and answers false.
  bool checkCollition(PersonajeHidratacionMC& personaje);
  // A used flower plays its clip through once.
  void nextFrame();

  void build() override;
  void unbuild() override;

  const rt::Rect& hitRectangle() const { return rect_; }
  bool esFlor() const { return kind_ == ELEMENT_FLOR; }

 private:
  bool overlaps(const rt::Rect& box) const;

  std::string kind_;
  rt::Point margin_;
  rt::Rect rect_;
  rt::MovieClipPtr clip_;
};
