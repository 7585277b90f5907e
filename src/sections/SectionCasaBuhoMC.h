#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/buttons/ButtonListeners.h"
#include "sections/OrvanSectionMC.h"

class MultimediaSliderMC;

// The owl's house: the owl presents its topic on a few pages the child turns with the arrows or by
// dragging, and a book button opens the topic's educational content over the dimmed screen. The
// topic screen says which pictures to show and where to go back to.
class SectionCasaBuhoMC : public OrvanSectionMC {
 public:
  static constexpr double PAGE_WIDTH = 406;
  static constexpr double PAGE_HEIGHT = 240;
  static constexpr double CONTENIDO_FROM_LEFT = 23;
  static constexpr double CONTENIDO_FROM_BOTTOM = 195;

  void init() override;
  void enable() override;
  void disable() override;
  void dispose() override;

  const std::shared_ptr<MultimediaSliderMC>& slider() const { return slider_; }
  const std::string& prevSection() const { return prevSection_; }

 protected:
  void onConstructed() override;

 private:
  void placeEdges() override;
  void readParams();
  void nextPage();
  void prevPage();
  void openContenido();
  void goBack();

  std::shared_ptr<rt::MovieClip> owl_;  // breathes now and then
  std::shared_ptr<MultimediaSliderMC> slider_;
  ButtonListeners buttons_;
  std::string prevSection_;
  std::vector<std::string> imgContenido_;
  std::vector<std::string> imgBuho_;
  std::string assetsSwf_;
};
