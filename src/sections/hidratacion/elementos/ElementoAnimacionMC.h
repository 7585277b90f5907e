#pragma once
#include <string>

#include "runtime/MovieClip.h"
#include "sections/hidratacion/elementos/ElementoMC.h"

// A clip played through once, frame by frame as the game asks; it keeps its last frame.
class ElementoAnimacionMC : public ElementoMC {
 public:
  static constexpr const char* ANIM_GOTAS = "gotas";
  static constexpr const char* CLIP_GOTAS = "juego2_gotas_mc";
  static constexpr double GOTAS_WIDTH = 120;

  explicit ElementoAnimacionMC(Params config);

  bool ended = false;
  void nextFrame();
  const rt::MovieClipPtr& clip() const { return clip_; }

 private:
  std::string kind_;
  rt::MovieClipPtr clip_;
  unsigned totalFrames_ = 0;
  unsigned frameCount_ = 0;
};
