/*
 * Shows a game's instruction pages in a slider that is sized at construction, filled in open() and
 * stopped in close(). Each use of the slider checks for null, so a layout without one still opens
 * and can be closed with the play button.
 */
#include "windows/WindowInstruccionesMC.h"

#include "components/multimediaslider/MultimediaSliderMC.h"
#include "kit/ParamReader.h"
#include "kit/buttons/MobileButtonMC.h"
#include "shell/Globals.h"

void WindowInstruccionesMC::onConstructed() {
  OrvanWindowMC::onConstructed();
  slider_ = control<MultimediaSliderMC>("slider_mc");
  if (!slider_) return;
  slider_->showBase = false;
  slider_->setSize(PAGE_WIDTH, PAGE_HEIGHT);
}

void WindowInstruccionesMC::open() {
  // The pages are handed over before the base call, which starts the panel's slide or, without
  // animation, reports the window opened at once.
  if (slider_) slider_->init(ParamReader::text(windowParams, "assetsSwf"), ParamReader::texts(windowParams, "images"));
  OrvanWindowMC::open();
}

void WindowInstruccionesMC::enable() {
  buttons_.disableAll();
  buttons_.onRelease(control<MobileButtonMC>("btnJugar_mc"), [this] { close(); });
  buttons_.onRelease(control<MobileButtonMC>("btnPrev_mc"), [this] { prevPage(); });
  buttons_.onRelease(control<MobileButtonMC>("btnNext_mc"), [this] { nextPage(); });
  if (slider_) slider_->enable();
}

void WindowInstruccionesMC::disable() {
  buttons_.disableAll();
  if (slider_) slider_->disable();
}

void WindowInstruccionesMC::nextPage() {
  // An arrow press while something is in progress is dropped, not kept for later.
  if (Globals::onProgress() || !slider_) return;
  slider_->nextImage();
}

void WindowInstruccionesMC::prevPage() {
  if (Globals::onProgress() || !slider_) return;
  slider_->prevImage();
}

// A slide still running stops where it is.
void WindowInstruccionesMC::close() {
  if (slider_) slider_->dispose();
  OrvanWindowMC::close();
}
