#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Params.h"
#include "runtime/EventDispatcher.h"
#include "sections/OrvanSectionMC.h"

class JuegoAlimentacionMC;

// The screen of the feeding game: its header, the instructions the first time ever, pausing
// (also when the application loses the foreground), the settings window, and the end of a game:
// the extra-life offer, the recording, the end-of-game window, then a new game or the trivia.
class SectionJuegoAlimentacionMC : public OrvanSectionMC {
 public:
  static constexpr const char* FONDO = "juego1_fondo_mc";
  static constexpr const char* JUEGO = "juego1_juego_mc";
  static constexpr const char* TITULO = "ZUMBELO";
  static constexpr const char* TEXTO_MEJOR = "Muy bien, tu alimentación está cada vez mejor. ¡Seguí así!";
  static constexpr const char* TEXTO_OTRO = "Vas por buen camino, volvé a intentarlo para mejorar tu alimentación.";

  SectionJuegoAlimentacionMC();

  bool vidaExtraUsada = false;
  const std::vector<std::string> imagesInstrucciones = {"instrucciones_1_1.png", "instrucciones_1_2.png",
                                                        "instrucciones_1_3.png", "instrucciones_1_4.png"};

  void init() override;
  void enable() override;
  void disable() override;
  void close() override;

  const std::shared_ptr<JuegoAlimentacionMC>& juego() const { return juego_; }

 protected:
  void placeEdges() override;

 private:
  using WindowClosed = std::function<void(const Params& result)>;

  void placeParts();
  void instrucciones();
  void startGame();
  void addGameListeners();
  void pauseStep();
  void configStep();
  bool mayPause() const;
  void onVidasChanged();
  void onPuntosChanged();
  void onGameEnded();
  void takeVidaExtra();
  void showFinJuego();
  Params instruccionesParams() const;
  // Disables the screen and opens the window; `then` hears its result once it has closed (at
  // once, with no result, when there is no such window).
  void openWindowThen(const std::string& name, const Params& params, WindowClosed then);

  std::shared_ptr<JuegoAlimentacionMC> juego_;
  rt::Connections gameListeners_;
};
