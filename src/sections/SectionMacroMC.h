#pragma once
#include <string>
#include <vector>

#include "kit/Params.h"
#include "kit/buttons/ButtonListeners.h"
#include "sections/OrvanSectionMC.h"

// What tells one topic screen from the other.
struct MacroTopic {
  const char* sectionName;  // this screen, where the owl's house comes back to
  const char* analyticsCategory;
  const char* assetPackage;
  const char* gameSection;
  std::vector<std::string> imgBuho;       // the owl's pages, in order
  std::vector<std::string> imgContenido;  // the content window's pages, in order
};

// A topic screen: its game, the owl's house and the way back to the world map. The pictures hang
// from the top of the visible area; the owl's house keeps its distance from the lower-right corner.
class SectionMacroMC : public OrvanSectionMC {
 public:
  static constexpr double CASA_BUHO_FROM_RIGHT = 324;
  static constexpr double CASA_BUHO_FROM_BOTTOM = 271;

  explicit SectionMacroMC(MacroTopic topic);

  void init() override;
  void enable() override;
  void disable() override;

  // The record the owl's house is opened with.
  Params casaBuhoParams() const;

 private:
  void placeEdges() override;
  void openGame();
  void openCasaBuho();
  void goBack();

  MacroTopic topic_;
  ButtonListeners buttons_;
};
