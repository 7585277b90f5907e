#pragma once
#include <string>

#include "runtime/Container.h"
#include "runtime/Geometry.h"
#include "runtime/MovieClip.h"
#include "sections/hidratacion/data/HidratacionData.h"

// The puma. It stays where it is put horizontally while the world scrolls under it; the game
// moves it up and down and lands it. It chooses its clip and moves it one frame per game frame.
// Its registration point is the point it stands on.
class PersonajeHidratacionMC : public rt::Container {
 public:
  static constexpr const char* STATUS_NULL = "";
  static constexpr const char* STATUS_REPOSO = "reposo";
  static constexpr const char* STATUS_RUN = "run";
  static constexpr const char* STATUS_UP = "up";
  static constexpr const char* STATUS_DOWN = "down";
  static constexpr const char* STATUS_CHOQUE = "choque";
  static constexpr const char* STATUS_GANASTE = "ganaste";

  static constexpr const char* ANIMACION_REPOSO = "juego2_puma_reposo_mc";
  static constexpr const char* ANIMACION_RUN = "juego2_puma_run_mc";
  static constexpr const char* ANIMACION_UP = "juego2_puma_up_mc";
  static constexpr const char* ANIMACION_DOWN = "juego2_puma_down_mc";
  static constexpr const char* ANIMACION_CHOQUE = "juego2_puma_choque_mc";
  static constexpr const char* ANIMACION_WIN = "juego2_puma_ganaste_mc";

  // The hit box, from the registration point.
  static constexpr rt::Rect HIT_BOX{-36, -84, 83, 70};

  std::string status = STATUS_NULL;
  double speedX = 10;
  double speedY = 0;
  bool onGround = true;
  bool gano = false;
  bool jumping = false;
  bool doubleJump = false;

  void init();
  const rt::Rect& getRectangle() const { return rect_; }
  bool blinking() const { return blinking_; }
  const rt::MovieClipPtr& clip() const { return clip_; }

  void playRun();
  void playJump(double speed = HidratacionData::PERSONAJE_JUMP_SPEED_Y);
  void playDoubleJump(double speed = HidratacionData::PERSONAJE_JUMP_SPEED_Y);
  void playDown();
  void playChoque();
  void playGanaste();
  void nextFrame();

 private:
  void playReposo();
  void show(const char* state, const char* clipName);
  void moveRectangle();
  void blink();
  // Advances a looping clip, or a held one up to its end.
  void advanceClip(bool loop);
  bool clipAtEnd() const;

  rt::MovieClipPtr clip_;
  unsigned totalFrames_ = 1;
  unsigned animationStep_ = 1;
  rt::Rect rect_{0, 0, HIT_BOX.width, HIT_BOX.height};
  bool blinking_ = false;
  unsigned blinkCount_ = 0;
};
