/*
 * Runs a paged picture screen whose content is chosen by whoever opens it. init() reads the
 * parameters and hands the pictures to the slider, enable() wires the arrows, the content button
 * and the header's way back, and disable() undoes that wiring. The screen that opened this one
 * arrives as a section name, which goBack() opens again.
 */
#include "sections/SectionCasaBuhoMC.h"

#include "components/multimediaslider/MultimediaSliderMC.h"
#include "kit/ParamReader.h"
#include "kit/buttons/MobileButtonMC.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "shell/Globals.h"

void SectionCasaBuhoMC::onConstructed() {
  OrvanSectionMC::onConstructed();
  owl_ = child<rt::MovieClip>("buho_mc");
  slider_ = find<MultimediaSliderMC>("content_mc/slider_mc");
  // A layout without the slider still gives a working screen: later uses of slider_ test it first.
  if (!slider_) return;
  slider_->showBase = false;
  slider_->setSize(PAGE_WIDTH, PAGE_HEIGHT);
}

void SectionCasaBuhoMC::init() {
  OrvanSectionMC::init();
  headerConfig->showVolver = true;
  headerConfig->showBtnSonido = true;
  headerConfig->showBtnMusica = true;
  // The parameters come first because the slider is set up from the package and picture names they
  // fill in.
  readParams();
  if (slider_) slider_->init(assetsSwf_, imgBuho_);
  placeEdges();
  TrackManager::trackEvent("SectionCasaBuho", "init");
  SoundManager::playLoop("loop_mundo.mp3", AssetManager::APP_ASSETS);
}

void SectionCasaBuhoMC::placeEdges() {
  if (auto button = getChildByName("btnContenido_mc")) {
    // With the left edge at 0 and the bottom edge at 768, the button lands at (23, 573).
    button->setPosition(Globals::leftEdge() + CONTENIDO_FROM_LEFT, Globals::bottomEdge() - CONTENIDO_FROM_BOTTOM);
  }
}

void SectionCasaBuhoMC::readParams() {
  prevSection_ = ParamReader::text(sectionParams, "prevSection");
  imgBuho_ = ParamReader::texts(sectionParams, "imgBuho");
  imgContenido_ = ParamReader::texts(sectionParams, "imgContenido");
  assetsSwf_ = ParamReader::text(sectionParams, "assetsSwf");
}

void SectionCasaBuhoMC::enable() {
  OrvanSectionMC::enable();
  headerConfig->functionVolver = [this] { goBack(); };
  // enable() runs again after each content window closes, so earlier registrations are switched
  // off before new ones are made.
  buttons_.disableAll();
  buttons_.onRelease(child<MobileButtonMC>("btnContenido_mc"), [this] { openContenido(); });
  buttons_.onRelease(find<MobileButtonMC>("content_mc/btnPrev_mc"), [this] { prevPage(); });
  buttons_.onRelease(find<MobileButtonMC>("content_mc/btnNext_mc"), [this] { nextPage(); });
  if (slider_) slider_->enable();
  if (owl_) owl_->play();
}

void SectionCasaBuhoMC::disable() {
  // The callback captures this screen, so the header must not keep it once the screen is disabled.
  headerConfig->functionVolver = nullptr;
  buttons_.disableAll();
  if (slider_) slider_->disable();
  // Under the content window's cover the owl rests: nothing there moves while it is read.
  if (owl_) owl_->stop();
}

void SectionCasaBuhoMC::dispose() {
  OrvanSectionMC::dispose();
  if (slider_) slider_->dispose();
}

// Every press waits for a screen or window change under way to finish.
void SectionCasaBuhoMC::nextPage() {
  if (Globals::onProgress() || !slider_) return;
  slider_->nextImage();
}

void SectionCasaBuhoMC::prevPage() {
  if (Globals::onProgress() || !slider_) return;
  slider_->prevImage();
}

void SectionCasaBuhoMC::openContenido() {
  // The window needs both a package and at least one picture; lacking either, the press does
  // nothing.
  if (Globals::onProgress() || imgContenido_.empty() || assetsSwf_.empty()) return;
  openWindowWhileDisabled("contenidoEducativo", {{"assetsSwf", assetsSwf_}, {"images", imgContenido_}});
}

void SectionCasaBuhoMC::goBack() {
  if (Globals::onProgress()) return;
  Globals::openSection(prevSection_);
}
