#pragma once
#include <memory>
#include <string>

#include "kit/Params.h"
#include "runtime/Container.h"
#include "runtime/EventDispatcher.h"

namespace rt {
class Stage;
}
class GlobalEvent;
class HeaderMC;
class OrvanSectionMC;
class SectionTransitionMC;

// Changes the screen on show: closes the old one, runs the curtain (with its loading step when
// the next screen needs a package), switches the screens under it and opens the new one; a screen
// that cannot be loaded gives way to the one the child came from.
class SectionNavigator : public std::enable_shared_from_this<SectionNavigator> {
 public:
  // A screen's package is tried this many times before the curtain lifts on the way back.
  static constexpr int SECTION_LOAD_ATTEMPTS = 2;
  // Where the child goes when a screen cannot be shown and there is no screen to go back to.
  static constexpr const char* FALLBACK_SECTION = "mundo";

  struct Layers {
    std::shared_ptr<rt::Container> sections;
    std::shared_ptr<rt::Container> transition;
  };
  SectionNavigator(rt::Stage& stage, Layers layers);

  // The first screen, put on show without a change (the loading screen).
  void showFirst(std::shared_ptr<OrvanSectionMC> section);
  // The header follows each new screen's record and is disabled during a change.
  void setHeader(std::shared_ptr<HeaderMC> header) { header_ = std::move(header); }
  // Starts the change to the screen asked for through the hub ("section_<name>_mc"); the new
  // screen comes back in the event.
  void open(GlobalEvent& e);

  // The screen on show, empty only between the old screen's removal and the new one's opening.
  std::shared_ptr<OrvanSectionMC> currentSection;
  // The screen being brought in, from its request until it has opened.
  std::shared_ptr<OrvanSectionMC> nextSection;
  // The curtain, while a change runs.
  std::shared_ptr<SectionTransitionMC> transition;

 private:
  void closeCurrentSection();
  void openCurtain();
  void curtainCovers();
  void loadNextSection(int attempt = 1);
  void liftCurtain();
  void returnFromFailedLoad();
  static std::shared_ptr<OrvanSectionMC> createSection(const std::string& name, const Params& params);
  void switchSections();
  void closeCurtain();
  void curtainGone();
  void nextSectionOpened();

  rt::Stage& stage_;
  Layers layers_;
  std::shared_ptr<HeaderMC> header_;
  // The names the current and the next screen were asked for by.
  std::string currentSectionName_;
  std::string nextSectionName_;
  rt::Connections sectionLoad_;
};
