#pragma once
#include <cstdint>
#include <functional>

// What the header bar shows while a screen is on show; each screen fills its own.
struct HeaderConfig {
  static constexpr std::uint32_t PUNTOS_TYPE_FRUTAS = 1;
  static constexpr std::uint32_t PUNTOS_TYPE_GOTAS = 2;

  bool showHeader = true;
  bool showVolver = false;
  bool showBtnAcercaDe = false;
  bool showBtnMusica = false;
  bool showBtnSonido = false;
  bool showPuntos = false;
  bool showBestScore = false;
  bool showVidas = false;
  bool showPause = false;
  bool showConfig = false;
  std::uint32_t puntosType = PUNTOS_TYPE_FRUTAS;

  // Set by the screen.
  std::function<void()> functionVolver;
  std::function<void()> functionConfig;
  std::function<void()> functionPause;
  std::function<void()> functionAcercaDe;
  // Set by the header while the record is applied.
  std::function<void()> functionPuntos;
  std::function<void()> functionVidas;

  double puntos = 0;
  double bestScore = 0;
  std::uint32_t vidas = 0;
};
