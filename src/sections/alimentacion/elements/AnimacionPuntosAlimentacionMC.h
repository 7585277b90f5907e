#pragma once
#include "runtime/MovieClip.h"

// A points or praise clip put where a healthy food was caught: it plays once on the spot and
// then asks to be removed.
class AnimacionPuntosAlimentacionMC : public rt::MovieClip {
 public:
  static constexpr const char* ANIM_PUNTOS = "animacionAlimentacionPuntos_mc";
  static constexpr const char* ANIM_MUY_BIEN = "alimentacionComboMuyBien_mc";
  static constexpr const char* ANIM_GENIAL = "alimentacionComboGenial_mc";
  static constexpr const char* ANIM_EXCELENTE = "alimentacionComboExcelente_mc";

  AnimacionPuntosAlimentacionMC();
  void nextFrame();
  bool isPraise() const;

 protected:
  void onConstructed() override;
};
