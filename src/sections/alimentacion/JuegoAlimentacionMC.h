#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "sections/alimentacion/CampoAlimentacion.h"
#include "sections/common/GameBaseMC.h"

class AlimentoAlimentacionMC;
class AnimacionPuntosAlimentacionMC;
class BonusAlimentacionMC;
class PersonajeAlimentacionLenguaMC;
class PersonajeAlimentacionMC;
class TimerAlimentacionMC;

// The feeding game: foods fly across the field, the child taps where the frog's tongue is to go,
// healthy foods score, unhealthy ones and a run-out shot clock cost lives. One per-frame tick
// advances everything in a fixed order: foods, points animations, bonus bar, frog, shot clock.
class JuegoAlimentacionMC : public GameBaseMC {
 public:
  static constexpr double MIN_SPEED = 1;
  static constexpr double MAX_SPEED = 10;
  static constexpr unsigned FRS_INCREASE_SPEED = 1000;
  static constexpr double MIN_SPEED_MIN_FRS_ALIMENTO = 15;
  static constexpr double MIN_SPEED_MAX_FRS_ALIMENTO = 30;
  static constexpr double MAX_SPEED_MIN_FRS_ALIMENTO = 5;
  static constexpr double MAX_SPEED_MAX_FRS_ALIMENTO = 10;
  static constexpr unsigned MAX_RACHA = 10;
  static constexpr double PUNTOS_ALIMENTO = 10;
  static constexpr unsigned VIDAS_INICIALES = 3;

  // The frog's mouth in the game's coordinates, where swallowed foods fly to.
  static inline rt::Point posLenguaSapo;

  void init() override;
  void extraLife() override;
  // Lays the field, the frog, the bonus bar and the shot clock out from the visible edges.
  void placeEdges();
  const CampoAlimentacion& campo() const { return campo_; }
  // The aiming clip for a press at `lx` across the tap area's own width of 100.
  static const char* aimClipFor(double lx);

  double currentSpeed() const { return currentSpeed_; }
  void setCurrentSpeed(double value);
  double pcSpeed() const { return pcSpeed_; }
  unsigned racha() const { return racha_; }
  void setRacha(unsigned value);
  unsigned continuas() const { return continuas_; }
  unsigned frsCount() const { return frsCount_; }
  unsigned frsAlimento() const { return frsAlimento_; }
  unsigned frsCountAlimento() const { return frsCountAlimento_; }

  const std::shared_ptr<PersonajeAlimentacionMC>& personaje() const { return personaje_; }
  const std::shared_ptr<PersonajeAlimentacionLenguaMC>& lengua() const { return lengua_; }
  const std::shared_ptr<BonusAlimentacionMC>& bonus() const { return bonus_; }
  const std::shared_ptr<TimerAlimentacionMC>& timer() const { return timer_; }
  const rt::DisplayObjectPtr& lenguaArea() const { return lenguaArea_; }
  std::vector<std::shared_ptr<AlimentoAlimentacionMC>> alimentos() const;
  std::vector<std::shared_ptr<AnimacionPuntosAlimentacionMC>> animaciones() const;

 protected:
  void onConstructed() override;
  void addGameListeners() override;
  void removeGameListeners() override;

 private:
  // An item of the field with the listener that hears it leave.
  template <class T>
  struct OnField {
    std::shared_ptr<T> item;
    rt::Connection removal;
  };

  void layOut();
  void nextFrame();
  int advanceItems();
  void spawnAlimento();
  void drawFrsAlimento();
  void pressLenguaArea(rt::Point stagePoint);
  void pressBonus();
  void onDisparoIn(rt::Point target);
  void onTimeOut();
  void gameOver();
  void addAnimacionPuntos(rt::Point where);
  bool praiseOnField() const;
  rt::Point wholeInView(rt::Point where, const rt::Rect& reach) const;
  void removeAlimento(AlimentoAlimentacionMC* alimento);
  void removeAnimacion(AnimacionPuntosAlimentacionMC* animacion);
  rt::Connection listenTo(AlimentoAlimentacionMC& alimento);
  rt::Connection listenTo(AnimacionPuntosAlimentacionMC& animacion);
  bool playing() const { return gameStatus == STATUS_PLAYING; }

  CampoAlimentacion campo_;
  std::shared_ptr<PersonajeAlimentacionMC> personaje_;
  std::vector<OnField<AlimentoAlimentacionMC>> alimentosArray_;
  std::vector<OnField<AnimacionPuntosAlimentacionMC>> puntosArray_;
  unsigned frsCount_ = 0;
  unsigned frsCountAlimento_ = 0;
  unsigned frsAlimento_ = 80;
  double currentSpeed_ = MIN_SPEED;
  double pcSpeed_ = 0;
  unsigned racha_ = 0;
  unsigned continuas_ = 0;

  std::shared_ptr<rt::Container> personajeHolder_;
  std::shared_ptr<rt::Container> alimentosHolder_;
  std::shared_ptr<PersonajeAlimentacionLenguaMC> lengua_;
  std::shared_ptr<BonusAlimentacionMC> bonus_;
  std::shared_ptr<TimerAlimentacionMC> timer_;
  rt::DisplayObjectPtr lenguaArea_;
  rt::Connections gameListeners_;
};
