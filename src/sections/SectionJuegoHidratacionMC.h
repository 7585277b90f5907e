#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Params.h"
#include "runtime/EventDispatcher.h"
#include "sections/OrvanSectionMC.h"

class JuegoHidratacionMC;

// The screen that hosts the runner: the header for a game of drops, the instructions the first
// time ever, pause and settings while playing, and the end-of-game window.
class SectionJuegoHidratacionMC : public OrvanSectionMC {
 public:
  static constexpr const char* TITULO = "TRAVALIO";
  static constexpr const char* TEXTO_MEJOR = "Muy bien, tu hidratación está cada vez mejor. ¡Seguí así!";
  static constexpr const char* TEXTO_ANIMO = "Vas por buen camino, volvé a intentarlo para mejorar tu hidratación.";
  static constexpr const char* GAME_SYMBOL = "juego2_juego_mc";

  SectionJuegoHidratacionMC();

  void init() override;
  void enable() override;
  void disable() override;

  const std::shared_ptr<JuegoHidratacionMC>& juego() const { return juego_; }
  const std::vector<std::string>& instrucciones() const { return instrucciones_; }

 protected:
  void placeEdges() override;

 private:
  void instructionsStep();
  void showInstructions(std::function<void()> whenClosed);
  void startGame();
  void pause();
  void settings();
  void onSettingsClosed(const Params& result);
  void resume();
  void onGameEnded();
  void onFinJuegoClosed(const Params& result);
  bool mayPause() const;
  // Opens a window and runs `whenClosed` with its result; at once, with no result, when there is
  // no such window.
  void openWindowThen(const std::string& name, const Params& params, std::function<void(const Params&)> whenClosed);

  std::vector<std::string> instrucciones_{"instrucciones_2_1.png", "instrucciones_2_2.png", "instrucciones_2_3.png"};
  std::shared_ptr<JuegoHidratacionMC> juego_;
  rt::Connections gameListeners_;
  rt::Connection windowClosed_;
};
