#pragma once
#include <memory>
#include <vector>

#include "kit/buttons/ButtonListeners.h"
#include "sections/OrvanSectionMC.h"

class MobileButtonMC;

// The start screen: the title sign swings in with the play button on it; two small buttons
// switch music and sound effects.
class SectionInicioMC : public OrvanSectionMC {
 public:
  static constexpr int SIGN_REST_FRAME = 32;

  void init() override;
  void open() override;
  void enable() override;
  void disable() override;

 protected:
  void onConstructed() override;

 private:
  void play();
  void toggleMusica();
  void toggleSonido();
  void refreshOffMarks();
  void placeEdges() override;

  ButtonListeners buttons_;
};
