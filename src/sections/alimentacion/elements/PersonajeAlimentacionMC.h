#pragma once
#include <memory>
#include <string>

#include "runtime/Container.h"
#include "runtime/MovieClip.h"
#include "sections/alimentacion/elements/PersonajeAlimentacionLenguaMC.h"

// The frog. It never moves; it shows one clip at a time (idle, fidget, aiming, disgust, losing),
// runs the tongue through a shot and announces when the tongue arrives.
class PersonajeAlimentacionMC : public rt::Container {
 public:
  static constexpr const char* ANIMACION_REPOSO = "juego1_sapo_reposo_mc";
  static constexpr const char* ANIMACION_INACTIVO = "juego1_sapo_inactivo_mc";
  static constexpr const char* ANIMACION_DISPARO_1 = "juego1_sapo_izq2_mc";
  static constexpr const char* ANIMACION_DISPARO_2 = "juego1_sapo_izq1_mc";
  static constexpr const char* ANIMACION_DISPARO_3 = "juego1_sapo_up_mc";
  static constexpr const char* ANIMACION_DISPARO_4 = "juego1_sapo_der1_mc";
  static constexpr const char* ANIMACION_DISPARO_5 = "juego1_sapo_der2_mc";
  static constexpr const char* ANIMACION_ERROR = "juego1_sapo_negativo_mc";
  static constexpr const char* ANIMACION_PIERDE = "juego1_sapo_pierde_mc";

  static constexpr const char* STATUS_NULL = "";
  static constexpr const char* STATUS_REPOSO = "reposo";
  static constexpr const char* STATUS_INACTIVO = "inactivo";
  static constexpr const char* STATUS_DISPARANDO = "disparando";
  static constexpr const char* STATUS_ERROR = "error";
  static constexpr const char* STATUS_ENDING = "ending";
  static constexpr const char* STATUS_ENDED = "ended";

  // The tongue leaves from this marker on every frame of every clip.
  static constexpr const char* MARKER_LENGUA = "lengua_mc";

  std::string status = STATUS_NULL;
  // Set by the game before init.
  std::shared_ptr<PersonajeAlimentacionLenguaMC> lengua;

  void init();
  void restart();
  bool puedeDisparar() const;
  void disparar(const std::string& animation, rt::Point target);
  void playError();
  void playEnd();
  void nextFrame();

  const rt::MovieClipPtr& currentAnimation() const { return currentAnimation_; }
  const std::string& currentAnimationName() const { return currentAnimationName_; }
  unsigned frsCount() const { return frsCount_; }

 private:
  void goIdle();
  void fidget();
  void putAnimation(const std::string& name);
  void stepAnimation();
  // Runs the tongue one frame on; with `announce`, its arrival is sent.
  void stepLengua(bool announce);
  void placeLengua();

  unsigned frsCount_ = 0;
  unsigned frsIdle_ = 200;
  rt::MovieClipPtr currentAnimation_;
  std::string currentAnimationName_;
  int currentAnimationFrames_ = 0;
  int animSpeed_ = 1;
};
