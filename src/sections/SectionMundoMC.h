#pragma once
#include <memory>

#include "kit/buttons/ButtonListeners.h"
#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "sections/OrvanSectionMC.h"

// The world map: four places, two leading to the topic screens and two coming soon. Pressing a
// place names it in a tooltip; the waterfalls run at a third of the frame rate.
class SectionMundoMC : public OrvanSectionMC {
 public:
  static constexpr unsigned WATERFALL_TICKS_PER_FRAME = 3;
  static constexpr double TOOLTIP_SECONDS = 5;


  void init() override;
  void open() override;
  void enable() override;
  void disable() override;
  void close() override;
  void dispose() override;

  const rt::MovieClipPtr& cascadaA() const { return cascadaA_; }
  const rt::MovieClipPtr& cascadaB() const { return cascadaB_; }

 protected:
  void onConstructed() override;

 private:
  struct Place;
  static const Place kPlaces[4];

  rt::MovieClipPtr addWaterfall(const char* linkage, double x, double y);
  void startWaterfalls();
  void stopWaterfalls();
  void stepWaterfalls();
  void placePressed(const Place& place);
  void placeReleased(const Place& place);
  void openAcercaDe();

  ButtonListeners buttons_;
  rt::MovieClipPtr cascadaA_;
  rt::MovieClipPtr cascadaB_;
  unsigned frameCounter_ = 0;
  rt::Connection waterfalls_;
};
