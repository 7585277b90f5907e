#pragma once
#include "kit/buttons/ButtonListeners.h"
#include "windows/OrvanWindowMC.h"

// The settings over a paused game: music and sound switches (the same ones as the header's), and
// three ways out: go on playing, see the instructions again, or leave the game.
class WindowConfigMC : public OrvanWindowMC {
 public:
  static constexpr const char* RESULT_CONTINUAR = "continuar";
  static constexpr const char* RESULT_INSTRUCCIONES = "instrucciones";
  static constexpr const char* RESULT_SALIR = "salir";

  void open() override;
  void enable() override;
  void disable() override;

 private:
  void closeWith(const char* result);
  void toggleMusica();
  void toggleSonido();
  void refreshOffMarks();

  ButtonListeners buttons_;
};
