#pragma once
#include "runtime/Geometry.h"
#include "runtime/MovieClip.h"

// The frog's tongue: drawn along its own +x axis, 300 long at scale 1, with its root at its origin.
// It is stretched from the mouth to the target and run through its frames by the frog.
class PersonajeAlimentacionLenguaMC : public rt::MovieClip {
 public:
  static constexpr int FRAME_IN = 4;   // the tip reaches the target
  static constexpr int FRAME_OUT = 7;  // the last frame; past it the tongue hides
  static constexpr double LENGTH = 300;

  rt::Point orig;
  rt::Point dest;

  PersonajeAlimentacionLenguaMC();

  void show();
  void hide();
  int frame() const { return currentFrame(); }
  void setFrame(int frame);
  // At orig, turned toward dest and stretched to reach it.
  void refreshPosition();

 protected:
  void onConstructed() override;
};
