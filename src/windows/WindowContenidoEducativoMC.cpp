/*
 * Shows the images named in windowParams as pages of a slider behind a rounded frame. The parts
 * are set up once at construction, the pages are loaded in open() before the panel moves, and
 * presses are heard only between enable() and disable(). Without a slider in the layout the window
 * still opens and closes, only without pages.
 */
#include "windows/WindowContenidoEducativoMC.h"

#include "components/multimediaslider/MultimediaSliderMC.h"
#include "kit/ParamReader.h"
#include "kit/buttons/MobileButtonMC.h"
#include "kit/components/roundedshape/RoundedShapeMC.h"

void WindowContenidoEducativoMC::onConstructed() {
  // The base call comes first: it hides the window and records the panel's resting height.
  OrvanWindowMC::onConstructed();
  slider_ = control<MultimediaSliderMC>("slider_mc");
  for (const char* arrow : {"btnPrev_mc", "btnNext_mc"}) {
    if (auto button = control<MobileButtonMC>(arrow)) {
      button->insideFrame = ARROW_INSIDE_FRAME;
      button->outsideFrame = ARROW_OUTSIDE_FRAME;
    }
  }
  // Made even when the layout has no holder for it, so frameMask() is not null after construction.
  frameMask_ = std::make_shared<RoundedShapeMC>();
  frameMask_->drawShape(FRAME_WIDTH, FRAME_HEIGHT, FRAME_CORNER);
  if (auto holder = control<rt::Container>("maskHolder_mc")) holder->addChild(frameMask_);
}

// The pages keep the slider's own size, which is the frame's.
void WindowContenidoEducativoMC::open() {
  if (slider_) {
    slider_->showBase = false;
    slider_->init(ParamReader::text(windowParams, "assetsSwf"), ParamReader::texts(windowParams, "images"));
  }
  OrvanWindowMC::open();
}

void WindowContenidoEducativoMC::enable() {
  buttons_.disableAll();
  buttons_.onRelease(control<MobileButtonMC>("btnPrev_mc"), [this] {
    if (slider_) slider_->prevImage();
  });
  buttons_.onRelease(control<MobileButtonMC>("btnNext_mc"), [this] {
    if (slider_) slider_->nextImage();
  });
  buttons_.onRelease(control<MobileButtonMC>("btnCerrar_mc"), [this] { close(); });
  // Connected here and not in open(), so a press on the cover while the panel is still sliding in
  // does not close the window.
  listenToCover();
  if (slider_) slider_->enable();
}

void WindowContenidoEducativoMC::disable() {
  buttons_.disableAll();
  // Dropped as closing begins, so another press during the slide out does not call close() again.
  coverPress_.reset();
  if (slider_) slider_->disable();
}

void WindowContenidoEducativoMC::listenToCover() {
  coverPress_.reset();
  if (auto shownBy = host()) coverPress_ = shownBy->connectCoverPress([this] { close(); });
}

// A slide still running stops where it is.
void WindowContenidoEducativoMC::close() {
  if (slider_) slider_->dispose();
  OrvanWindowMC::close();
}
