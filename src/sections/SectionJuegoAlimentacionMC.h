#pragma once
#include <memory>

#include "runtime/EventDispatcher.h"
#include "sections/common/SectionJuegoMC.h"

class JuegoAlimentacionMC;

// The screen of the feeding game: besides what every game screen does, its header shows lives,
// losing the foreground pauses, and the end of a game first offers an extra life.
class SectionJuegoAlimentacionMC : public SectionJuegoMC {
 public:
  static constexpr const char* FONDO = "juego1_fondo_mc";
  static constexpr const char* JUEGO = "juego1_juego_mc";
  static constexpr const char* TITULO = "ZUMBELO";
  static constexpr const char* TEXTO_OTRO = "Vas por buen camino, volvé a intentarlo para mejorar tu alimentación.";

  SectionJuegoAlimentacionMC();

  bool vidaExtraUsada = false;

  void init() override;

  const std::shared_ptr<JuegoAlimentacionMC>& juego() const { return juego_; }

 protected:
  void placeEdges() override;
  GameBaseMC* game() const override;
  void addGameListeners(rt::Connections& listeners) override;
  void onGameEnded() override;

 private:
  void placeParts();
  void onVidasChanged();
  void takeVidaExtra();

  std::shared_ptr<JuegoAlimentacionMC> juego_;
};
