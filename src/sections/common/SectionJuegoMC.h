#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/AppData.h"
#include "kit/Params.h"
#include "runtime/EventDispatcher.h"
#include "sections/OrvanSectionMC.h"

class GameBaseMC;

// What the game screens share: the instructions the first time a game is ever played, pausing,
// the settings window, and the end of a game: the recording, the end-of-game window, then a new
// game or the trivia question. Each screen tells which game it hosts and where it leads.
class SectionJuegoMC : public OrvanSectionMC {
 public:
  // The praise for a new best score, for every game: it praises the playing, which is what a
  // score measures. Its last two words never part.
  static constexpr const char* TEXTO_MEJOR = "Muy bien, cada vez jugás mejor. ¡Seguí\u00A0así!";

  struct Juego {
    std::string nombre;  // the game's name in the progress store
    std::string seccion;  // this screen's own name, opened again for a new game
    std::string tema;  // the topic screen that the settings window's exit leads to
    bool AppData::State::*instruccionesVistas;  // the progress store's flag for this game's instructions
    std::vector<std::string> instrucciones;  // the pages, in the screen's package
    std::string titulo, textoMejor, textoOtro;  // for the end-of-game window
    std::optional<std::uint32_t> puntosType;  // the end window's points icon, when not the default
  };

  void enable() override;
  void disable() override;
  void close() override;

  const Juego& juegoDatos() const { return datos_; }
  Params instruccionesParams() const;

 protected:
  explicit SectionJuegoMC(Juego datos);

  // The game the screen hosts; null until the screen has made it.
  virtual GameBaseMC* game() const = 0;
  // A screen's own listeners, added to the shared ones whenever the game's are attached.
  virtual void addGameListeners(rt::Connections&) {}
  // The game has ended; by default the end-of-game window follows at once.
  virtual void onGameEnded();
  // The end window's message: the praise after a new best score, the encouragement otherwise.
  virtual std::string textoFin(bool mejor) const;

  // Attaching again replaces, never doubles.
  void attachGameListeners();
  void resume();
  void showFinJuego();
  void onPuntosChanged();
  // Pauses behind the "pause" window, unless a navigation is under way or the game is not playing.
  void pauseStep();

  using WindowClosed = std::function<void(const Params& result)>;
  // Opens the window; `then` hears its result once it has closed (at once, with no result, when
  // there is no such window).
  void openWindowThen(const std::string& name, const Params& params, WindowClosed then);

 private:
  void instruccionesStep();
  void startGame();
  bool mayPause() const;
  void configStep();
  void onConfigClosed(const Params& result);

  Juego datos_;
  rt::Connections gameListeners_;
  rt::Connection windowClosed_;
};
