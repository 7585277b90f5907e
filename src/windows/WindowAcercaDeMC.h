#pragma once
#include "kit/buttons/ButtonListeners.h"
#include "windows/OrvanWindowMC.h"

// About the game, with its version, closed by a continue button.
class WindowAcercaDeMC : public OrvanWindowMC {
 public:
  void open() override;
  void enable() override;
  void disable() override;

 private:
  ButtonListeners buttons_;
};
