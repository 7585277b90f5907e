#pragma once
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"

// The curtain between screens: closes over the screen being left, can show a loading indicator
// while a package loads, then opens on the new screen. Steps its animation one frame per tick.
class SectionTransitionMC : public rt::MovieClip {
 public:
  static constexpr const char* ON_TRANSITION_MIDDLE = "onTransitionMiddle";
  static constexpr const char* ON_TRANSITION_OUT = "onTransitionOut";
  static constexpr const char* ON_CARGANDO_IN = "onCargandoIn";
  static constexpr const char* ON_CARGANDO_OUT = "onCargandoOut";
  static constexpr int CARGANDO_IN_FRAME = 35;
  static constexpr int CARGANDO_OUT_FRAME = 52;


  void open();
  void openCargando();
  void closeCargando();
  void close();

  rt::MovieClip* animation() const { return animation_.get(); }

 protected:
  void onConstructed() override;

 private:
  void startStepping();
  void stepForward();
  void stepBackward();
  void stopStepping();
  void send(const char* type);
  std::shared_ptr<rt::MovieClip> cargando() const;

  rt::MovieClipPtr animation_;
  int frames_ = 0;
  rt::Connection tick_;
};
