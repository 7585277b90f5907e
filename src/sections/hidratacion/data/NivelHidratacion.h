#pragma once
#include <vector>

// The hand-made level: every piece, in the order it is placed. A piece's position is its top-left
// corner in world coordinates.
class NivelHidratacion {
 public:
  enum class Pieza {
    PostesArriba,  // posts on the top layer
    PostesAbajo,   // posts on the bottom layer
    Pasto,         // grass platform
    Flotante,      // floating platform
    PiedraAguaBig,
    PiedraAguaSmall,
    PiedraPastoBig,
    Gota,
    CactusChico,
    CactusGrande,
    Flor,
  };

  struct Fila {
    Pieza pieza;
    double x;
    double y;
    unsigned largo = 0;  // middle pieces of a grass or floating platform
  };

  static const std::vector<Fila>& filas();
};
