#pragma once
#include <memory>

#include "kit/buttons/ButtonListeners.h"
#include "runtime/EventDispatcher.h"
#include "windows/OrvanWindowMC.h"

class MultimediaSliderMC;
class RoundedShapeMC;

// A topic's teaching pages over the dimmed screen, inside a frame with rounded corners; turned with
// the arrows or by dragging, closed by its button or by a press on the dimming around it.
class WindowContenidoEducativoMC : public OrvanWindowMC {
 public:
  static constexpr double FRAME_WIDTH = 602;
  static constexpr double FRAME_HEIGHT = 416;
  static constexpr double FRAME_CORNER = 20;
  static constexpr double ARROW_INSIDE_FRAME = 12;
  static constexpr double ARROW_OUTSIDE_FRAME = 27;


  void open() override;
  void enable() override;
  void disable() override;
  void close() override;

  const std::shared_ptr<MultimediaSliderMC>& slider() const { return slider_; }
  const std::shared_ptr<RoundedShapeMC>& frameMask() const { return frameMask_; }

 protected:
  void onConstructed() override;

 private:
  void listenToCover();

  std::shared_ptr<MultimediaSliderMC> slider_;
  std::shared_ptr<RoundedShapeMC> frameMask_;
  ButtonListeners buttons_;
  rt::Connection coverPress_;
};
