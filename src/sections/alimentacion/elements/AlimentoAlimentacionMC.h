#pragma once
#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/Geometry.h"
#include "runtime/MovieClip.h"

// A flying food: it crosses the field at a constant speed while its picture spins, or, once
// eaten, flies into the frog's mouth shrinking and fading. It announces when it leaves.
class AlimentoAlimentacionMC : public rt::Container {
 public:
  static constexpr const char* ALIMENTO_BOTELLA_KIDS = "botellaKids";
  static constexpr const char* ALIMENTO_CEREALES = "cereales";
  static constexpr const char* ALIMENTO_CHOCLO = "choclo";
  static constexpr const char* ALIMENTO_HUEVOS = "huevos";
  static constexpr const char* ALIMENTO_LECHE = "leche";
  static constexpr const char* ALIMENTO_LECHUGA = "lechuga";
  static constexpr const char* ALIMENTO_NARANJA = "naranja";
  static constexpr const char* ALIMENTO_PAN = "pan";
  static constexpr const char* ALIMENTO_PERA = "pera";
  static constexpr const char* ALIMENTO_PESCADO = "pescado";
  static constexpr const char* ALIMENTO_POLLO = "pollo";
  static constexpr const char* ALIMENTO_QUESO = "queso";
  static constexpr const char* ALIMENTO_SANDIA = "sandia";
  static constexpr const char* ALIMENTO_MANDARINA = "mandarina";
  static constexpr const char* ALIMENTO_MANZANA = "manzana";
  static constexpr const char* ALIMENTO_TALLARINES = "tallarines";
  static constexpr const char* ALIMENTO_TOMATE = "tomate";
  static constexpr const char* ALIMENTO_YOGUR = "yogur";
  static constexpr const char* ALIMENTO_ZANAHORIA = "zanahoria";
  static constexpr const char* ALIMENTO_ALFAJOR = "alfajor";
  static constexpr const char* ALIMENTO_BEBIDA = "bebida";
  static constexpr const char* ALIMENTO_CARAMELOS = "caramelos";
  static constexpr const char* ALIMENTO_GOLOSINAS = "golosinas";
  static constexpr const char* ALIMENTO_HAMBURGUESA = "hamburguesa";
  static constexpr const char* ALIMENTO_PANCHO = "pancho";
  static constexpr const char* ALIMENTO_SNACK = "snack";

  static const std::vector<std::string> V_ALIMENTOS_CORRECTOS;
  static const std::vector<std::string> V_ALIMENTOS_INCORRECTOS;

  static constexpr const char* STATUS_VOLANDO = "volando";
  static constexpr const char* STATUS_COMIDO = "comido";

  static constexpr double MIN_SPEED_MIN_SPEED_X = 5;
  static constexpr double MIN_SPEED_MAX_SPEED_X = 20;
  static constexpr double MAX_SPEED_MIN_SPEED_X = 40;
  static constexpr double MAX_SPEED_MAX_SPEED_X = 60;
  static constexpr double MIN_ROTATION_SPEED = 5;
  static constexpr double MAX_ROTATION_SPEED = 40;
  static constexpr unsigned FRAMES_COMIDO = 5;
  static constexpr unsigned FRAMES_BONUS = 20;
  static constexpr double DISTANCE_HIT = 100;
  static constexpr double ANCHO_ALIMENTO = 100;
  // Share of unhealthy foods: a draw at or below it gives one.
  static constexpr double PROBABILIDAD_INCORRECTO = 0.2;

  // The field's bounds for foods, set by the game when it lays itself out.
  static inline double LEFT_MARGIN = 0;
  static inline double RIGHT_MARGIN = 1024;
  static inline double TOP_MARGIN = 0;
  static inline double BOTTOM_MARGIN = 768;

  std::string status = STATUS_VOLANDO;
  bool correcto = true;

  // p is the game's speed fraction: 0 at the first level, 1 at the last.
  void init(double p);
  void nextFrame();
  bool testHit(rt::Point target) const;
  // Starts the flight into the mouth from where the food is now, also when already being eaten.
  void comer(bool bonus = false, unsigned delay = 0);

  const std::string& alimentoId() const { return alimentoId_; }
  double speedX() const { return speedX_; }
  const rt::MovieClipPtr& animation() const { return animation_; }

 private:
  void fly();
  void stepEating();
  void leave();

  std::string alimentoId_;
  rt::MovieClipPtr animation_;
  double speedX_ = 0;
  double speedRotation_ = 0;
  int dir_ = 1;
  double currFr_ = 0;
  double scaleIni_ = 1;
  bool bonusAnim_ = false;
  unsigned framesComidos_ = FRAMES_COMIDO;
  unsigned framesDelay_ = 0;
  rt::Point posComido_;
  rt::Point posDestino_;
};
