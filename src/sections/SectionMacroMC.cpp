/*
 * Drives a topic screen entirely from its MacroTopic record: the package to load, the analytics
 * category, the game to open and the pictures passed to the owl's house. enable() connects the
 * buttons and the header's way back, and disable() disconnects them.
 */
#include "sections/SectionMacroMC.h"

#include "kit/buttons/MobileButtonMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "shell/Globals.h"

// The name is read from topic_ because the parameter has already been moved from.
SectionMacroMC::SectionMacroMC(MacroTopic topic) : topic_(std::move(topic)) { assetSwf = topic_.assetPackage; }

void SectionMacroMC::init() {
  OrvanSectionMC::init();
  headerConfig->showVolver = true;
  headerConfig->showBtnMusica = true;
  headerConfig->showBtnSonido = true;
  placeEdges();
  TrackManager::trackEvent(topic_.analyticsCategory, "init");
  SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
}

void SectionMacroMC::placeEdges() {
  for (const char* name : {"fondo_mc", "content_mc", "animacion_mc"}) {
    // Parts a layout lacks are skipped, so one list serves all topics.
    if (auto part = getChildByName(name)) part->setY(Globals::topEdge());
  }
  if (auto casa = getChildByName("btnCasaBuho_mc")) {
    // With edges at 1024 and 768, the button stands at (700, 497).
    casa->setPosition(Globals::rightEdge() - CASA_BUHO_FROM_RIGHT, Globals::bottomEdge() - CASA_BUHO_FROM_BOTTOM);
  }
}

void SectionMacroMC::enable() {
  buttons_.disableAll();
  headerConfig->functionVolver = [this] { goBack(); };
  buttons_.onRelease(child<MobileButtonMC>("btnCasaBuho_mc"), [this] { openCasaBuho(); });
  buttons_.onRelease(find<MobileButtonMC>("content_mc/btnJuego_mc"), [this] { openGame(); });
}

void SectionMacroMC::disable() {
  headerConfig->functionVolver = nullptr;
  buttons_.disableAll();
}

Params SectionMacroMC::casaBuhoParams() const {
  // The section name travels as prevSection, so leaving the owl's house opens this topic again.
  return {{"prevSection", topic_.sectionName},
          {"imgBuho", topic_.imgBuho},
          {"imgContenido", topic_.imgContenido},
          {"assetsSwf", topic_.assetPackage}};
}

// Every action waits for a navigation under way to finish. A game not built into this version
// leaves its billboard quietly without effect.
void SectionMacroMC::openGame() {
  // For "juegoAlimentacion" the library is asked for "section_juegoAlimentacion_mc".
  if (Globals::onProgress() || !AssetManager::library().has("section_" + std::string(topic_.gameSection) + "_mc")) return;
  Globals::openSection(topic_.gameSection);
}

void SectionMacroMC::openCasaBuho() {
  if (Globals::onProgress()) return;
  Globals::openSection("casaBuho", casaBuhoParams());
}

void SectionMacroMC::goBack() {
  if (Globals::onProgress()) return;
  Globals::openSection("mundo");
}
