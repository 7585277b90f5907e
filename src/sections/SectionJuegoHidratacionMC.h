#pragma once
#include <memory>

#include "sections/common/SectionJuegoMC.h"

class JuegoHidratacionMC;

// The screen that hosts the runner: a header for a game of drops, and the end-of-game window
// straight after a game, with no extra life.
class SectionJuegoHidratacionMC : public SectionJuegoMC {
 public:
  static constexpr const char* TITULO = "TRAVALIO";
  static constexpr const char* TEXTO_ANIMO = "Vas por buen camino, volvé a intentarlo para mejorar tu hidratación.";
  // A run still standing when the time is up is won, as the instructions promise.
  static constexpr const char* TEXTO_GANADO = "¡Ganaste! Llegaste al final sin caerte al agua.";
  static constexpr const char* TEXTO_GANADO_MEJOR = "¡Ganaste! Llegaste al final y es tu mejor puntaje.";
  static constexpr const char* GAME_SYMBOL = "juego2_juego_mc";

  SectionJuegoHidratacionMC();

  void init() override;

  const std::shared_ptr<JuegoHidratacionMC>& juego() const { return juego_; }

 protected:
  void placeEdges() override;
  GameBaseMC* game() const override;
  std::string textoFin(bool mejor) const override;

 private:
  std::shared_ptr<JuegoHidratacionMC> juego_;
};
