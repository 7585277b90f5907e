#pragma once
#include <cstdint>

#include "kit/buttons/ButtonListeners.h"
#include "windows/OrvanWindowMC.h"

// The end of every game: its title, a short message, the points just made and the best score,
// with the icon of the kind of points; the child plays again or goes on.
class WindowFinJuegoMC : public OrvanWindowMC {
 public:
  static constexpr std::uint32_t PUNTOS_TYPE_FRUTAS = 1;
  static constexpr std::uint32_t PUNTOS_TYPE_GOTAS = 2;
  static constexpr const char* RESULT_REINTENTAR = "reintentar";
  static constexpr const char* TITULO_DEFAULT = "NOMBRE DE JUEGO";
  static constexpr int DIGITS = 5;

  void open() override;
  void enable() override;
  void disable() override;

 private:
  void fillFromParams();

  ButtonListeners buttons_;
};
