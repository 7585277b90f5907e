#pragma once
#include "kit/buttons/ButtonListeners.h"
#include "runtime/Tweener.h"
#include "windows/OrvanWindowMC.h"

// Offers one saved extra life while a clock fills in 5 seconds; if the clock fills first the
// window closes by itself and the game is over.
class WindowVidaExtraMC : public OrvanWindowMC {
 public:
  static constexpr const char* SEGUIR_JUGANDO = "seguirJugando";
  static constexpr double TIEMPO_OFERTA = 5;
  static constexpr int RELOJ_FRAMES = 200;

  ~WindowVidaExtraMC() override;

  void open() override;
  void enable() override;
  void disable() override;

  double restante() const { return restante_; }
  // Seconds left; the clock shows how much of the offer has gone.
  void setRestante(double seconds);

  bool setProperty(std::string_view property, double value) override;
  std::optional<double> getProperty(std::string_view property) const override;

 protected:
  void onConstructed() override;

 private:
  void startCountdown();
  void stopCountdown();

  double restante_ = TIEMPO_OFERTA;
  rt::TweenId countdown_ = 0;
  ButtonListeners buttons_;
};
