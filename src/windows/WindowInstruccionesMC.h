#pragma once
#include <memory>

#include "kit/buttons/ButtonListeners.h"
#include "windows/OrvanWindowMC.h"

class MultimediaSliderMC;

// A game's instruction pages in a slider, turned with the arrows or by swiping; the play button
// closes the window.
class WindowInstruccionesMC : public OrvanWindowMC {
 public:
  static constexpr double PAGE_WIDTH = 631;
  static constexpr double PAGE_HEIGHT = 262;

  void open() override;
  void enable() override;
  void disable() override;
  void close() override;

  const std::shared_ptr<MultimediaSliderMC>& slider() const { return slider_; }

 protected:
  void onConstructed() override;

 private:
  void nextPage();
  void prevPage();

  std::shared_ptr<MultimediaSliderMC> slider_;
  ButtonListeners buttons_;
};
