#pragma once
#include "BuildSettings.h"

// The runner's tuning: positions, speeds, gravity, time and energy limits. Positions are in the
// 1024 x 768 design space with y growing downward; speeds in px per frame, durations in frames.
class HidratacionData {
 public:
  HidratacionData() = delete;

  // One frame per Space press and the hit boxes drawn. A variable, so tests can play both ways.
  static inline bool TESTING = settings::kTesting;

  static constexpr unsigned PERSONAJE_INI_X = 232;
  static constexpr unsigned PERSONAJE_INI_Y = 682;
  static constexpr unsigned PERSONAJE_SPEED_X = 13;
  // From the feet to the point that drinks.
  static constexpr int PERSONAJE_CENTER_X = 0;
  static constexpr int PERSONAJE_CENTER_Y = -45;
  static constexpr unsigned PERSONAJE_DIE_Y = 937;
  static constexpr unsigned AGUA_Y = 705;
  static constexpr double PERSONAJE_JUMP_SPEED_Y = -25;
  static constexpr double PERSONAJE_JUMP_SPEED_Y_FLOR = -35;
  static constexpr double PERSONAJE_GRAVITY = 1.6;
  static constexpr unsigned PERSONAJE_MAX_FRS_CHOQUE = 60;
  static constexpr unsigned MAX_ENERGIA = 20;
  static constexpr unsigned TIEMPO_FRS_TOTAL = 900;
  static constexpr unsigned TIEMPO_COUNT_TOTAL = 60;
  // The game's ticks in a second: the 900 frames last 30 s.
  static constexpr unsigned FRAMES_POR_SEGUNDO = settings::kFrameRate;
  static constexpr unsigned FRAMES_DECREASE_ENERGIA = 10;
  static constexpr double ENERGIA_FRAME = -0.01;

  static inline bool SHOW_MONTANAS = true;

  // The hook run once per game build, before the pictures are taken.
  static void init() {}
};
