/*
 * Shows a ring of pages and moves them through one number, diffX_, which a drag sets on every tick
 * and a turn or release animates with a tween. setDiffX places the current page and brings in the
 * neighbour on the side being uncovered. When a switch completes, that neighbour becomes the
 * current page. pressed_ stays true from the press or turn until the slide has ended, and blocks a
 * second one meanwhile. Sizes, display switches and images have to be set before init, because the
 * pages copy them there.
 */
#include "components/multimediaslider/MultimediaSliderMC.h"

#include <cmath>

#include "components/multimediaslider/MultimediaSliderItemMC.h"
#include "kit/PavikFunctions.h"
#include "managers/AssetManager.h"
#include "runtime/Loop.h"
#include "runtime/PointerEvent.h"
#include "runtime/RenderContext.h"
#include "runtime/Stage.h"

// The press, drag and slide callbacks all capture this, so they are dropped before the members
// they use.
MultimediaSliderMC::~MultimediaSliderMC() {
  drag_.clear();
  press_.reset();
  stopSlide();
}

// ---------------------------------------------------------------- set-up

void MultimediaSliderMC::setSize(double width, double height) {
  pageWidth_ = width;
  pageHeight_ = height;
  // Overwrites an earlier setReportedHeight, so a host that wants another height sets it after
  // this call.
  reportedHeight_ = height;
  for (const char* name : {"mask_mc", "base_mc"}) {
    if (auto box = getChildByName(name)) {
      box->setWidth(width);
      box->setHeight(height);
    }
  }
}

rt::Container& MultimediaSliderMC::holder() {
  auto found = getChildByName("holder_mc");
  if (found && found->asContainer()) return *found->asContainer();
  return *this;
}

// When the packages hold no such clip, a plain item stands in: it has no background but still
// shows its picture.
std::shared_ptr<MultimediaSliderItemMC> MultimediaSliderMC::makePage(const std::string& image) const {
  auto page = std::dynamic_pointer_cast<MultimediaSliderItemMC>(AssetManager::library().createClip(ITEM_LINKAGE));
  if (!page) page = std::make_shared<MultimediaSliderItemMC>();
  page->setShowFullImage(showFullImage);
  page->setShowBase(showBase);
  page->setSize(pageWidth_, pageHeight_);
  page->image = image;
  page->assetSwf = assetsSwf;
  return page;
}

void MultimediaSliderMC::init() {
  if (images.empty()) return;
  pages_.clear();
  for (const auto& image : images) pages_.push_back(makePage(image));
  if (auto base = getChildByName("base_mc")) base->setVisible(showBase);
  setCurrentItemIndex(0);
  current_->setX(0);
  showInHolder(current_);
  decodePagesAhead();
}

// The pages still to come decode off the loop now, at the size they will be shown at, so that
// no page turn waits for a decode. Each page still takes its picture only when first shown.
void MultimediaSliderMC::decodePagesAhead() {
  rt::Stage* s = stage();
  rt::RenderContext* context = s ? s->renderContext() : nullptr;
  if (!context) return;
  auto toCome = std::make_shared<rt::Container>();
  for (const auto& page : pages_) {
    // init has already loaded the first page through setCurrentItemIndex, so only the others are
    // prepared.
    if (page->isLoaded()) continue;
    if (auto picture = page->fittedPicture()) toCome->addChild(picture);
  }
  // Pages stand at the holder's origin when shown; turning only slides them.
  context->decodeAhead(*toCome, holder().concatenatedMatrix(), nullptr, pagesToCome_);
}

void MultimediaSliderMC::init(const std::string& package, const std::vector<std::string>& pages) {
  assetsSwf = package;
  images = pages;
  init();
}

void MultimediaSliderMC::setCurrentItemIndex(std::size_t index) {
  // An index out of range changes nothing and sends no event.
  if (index >= pages_.size()) return;
  currentIndex_ = index;
  current_ = pages_[index];
  // Loaded before the event goes out, so listeners find the new page with its picture already
  // requested.
  current_->load();
  send(ON_INDEX_CHANGED);
}

// With three pages, 2 is followed by 0, and indexBefore takes 0 back to 2. Both expect at least
// one page, which setDiffX ensures by returning when there is no current page.
std::size_t MultimediaSliderMC::indexAfter(std::size_t index) const { return index + 1 < pages_.size() ? index + 1 : 0; }

std::size_t MultimediaSliderMC::indexBefore(std::size_t index) const { return index > 0 ? index - 1 : pages_.size() - 1; }

void MultimediaSliderMC::showInHolder(const std::shared_ptr<MultimediaSliderItemMC>& page) {
  if (page) holder().addChild(page);
}

void MultimediaSliderMC::hideFromHolder(const std::shared_ptr<MultimediaSliderItemMC>& page) {
  if (page) holder().removeChild(page.get());
}

// ---------------------------------------------------------------- placing the pages

void MultimediaSliderMC::setDiffX(double value) {
  if (!current_) return;
  diffX_ = PavikFunctions::getLimitedValue(value, -pageWidth_, pageWidth_);
  current_->setX(-diffX_);
  const double direction = diffX_ > 0 ? 1 : diffX_ < 0 ? -1 : 0;
  // The neighbour is exchanged only when the side changes, not on each movement. Back at 0 the
  // direction is 0 and the neighbour leaves the holder.
  if (direction != direction_) {
    hideFromHolder(neighbour_);
    neighbour_.reset();
    direction_ = direction;
    if (direction != 0) {
      neighbourIndex_ = direction > 0 ? indexAfter(currentIndex_) : indexBefore(currentIndex_);
      neighbour_ = pages_[neighbourIndex_];
      neighbour_->load();
      showInHolder(neighbour_);
    }
  }
  // Keeps the two pages edge to edge. With a width of 602 and diffX_ 150, the current page is at
  // -150 and the neighbour at 452; with -150 they are at 150 and -452.
  if (neighbour_) neighbour_->setX(current_->x() + direction_ * pageWidth_);
}

// slideTo animates "diffX" by name, so tween steps get the same limits and neighbour handling as a
// drag.
bool MultimediaSliderMC::setProperty(std::string_view property, double value) {
  if (property != "diffX") return rt::MovieClip::setProperty(property, value);
  setDiffX(value);
  return true;
}

std::optional<double> MultimediaSliderMC::getProperty(std::string_view property) const {
  if (property != "diffX") return rt::MovieClip::getProperty(property);
  return diffX_;
}

// ---------------------------------------------------------------- host switches

void MultimediaSliderMC::enable() {
  enabled_ = true;
  // During a drag or slide, input comes back through resume in completeSwitch or completeReturn
  // instead.
  if (!pressed_) resume();
}

// A drag or slide under way still runs to its end; resume then sees enabled_ false and leaves
// input off.
void MultimediaSliderMC::disable() {
  enabled_ = false;
  suspend();
}

void MultimediaSliderMC::suspend() {
  press_.reset();
  if (current_) current_->disable();
}

void MultimediaSliderMC::resume() {
  if (!enabled_) return;
  if (pages_.size() > 1) listenForPresses();
  if (current_) current_->enable();
}

void MultimediaSliderMC::dispose() {
  drag_.clear();
  stopSlide();
  if (current_) current_->dispose();
}

// ---------------------------------------------------------------- dragging

void MultimediaSliderMC::listenForPresses() {
  press_.reset();
  rt::Stage* s = stage();
  if (!s) return;
  // Held weakly, so onPress and onDragTick do nothing once the stage is gone.
  stage_ = s->weak_from_this();
  press_ = s->connect<rt::PointerEvent>(rt::PointerEvent::POINTER_DOWN,
                                        [this](rt::PointerEvent& e) { onPress(e.stageX, e.stageY); });
}

void MultimediaSliderMC::onPress(double stageX, double stageY) {
  if (pressed_) return;
  auto frame = getChildByName("mask_mc");
  // Presses are heard on the whole stage, so those outside the frame are sorted out here.
  const rt::Rect box = frame ? frame->getBounds(nullptr) : getBounds(nullptr);
  if (!box.contains({stageX, stageY})) return;
  auto s = stage_.lock();
  if (!s) return;
  pressed_ = true;
  beginSent_ = false;
  pressX_ = globalToLocal({stageX, stageY}).x;
  direction_ = 0;
  // Heard on the stage, so letting go outside the slider ends the drag too.
  drag_.add(*s, rt::PointerEvent::POINTER_UP, [this](rt::Event&) { onRelease(); });
  drag_.add(rt::Loop::current().connectTick([this] { onDragTick(); }));
}

// In the slider's own units, so the page stays under the finger and the thresholds mean the same
// swipe at every display scale.
void MultimediaSliderMC::onDragTick() {
  auto s = std::dynamic_pointer_cast<rt::Stage>(stage_.lock());
  if (!s) return;
  // A finger moving left gives a positive offset: pressed at 400 and now at 250 is 150, enough for
  // ON_SLIDE_BEGIN but not for a page turn.
  setDiffX(pressX_ - globalToLocal(s->pointerPosition()).x);
  if (!beginSent_ && std::abs(diffX_) > DRAG_BEGIN_DISTANCE) {
    beginSent_ = true;
    send(ON_SLIDE_BEGIN);
  }
}

void MultimediaSliderMC::onRelease() {
  drag_.clear();
  send(ON_SLIDE_END);
  suspend();
  stopSlide();
  // The offset is the one from the last tick. 250 turns the page, while exactly 200 slides back.
  if (std::abs(diffX_) > SWITCH_DISTANCE) {
    current_->dispose();
    slideTo(diffX_ > 0 ? pageWidth_ : -pageWidth_, DRAG_SECONDS, &MultimediaSliderMC::completeSwitch);
  } else if (diffX_ != 0) {
    slideTo(0, DRAG_SECONDS, &MultimediaSliderMC::completeReturn);
  } else {
    // Nothing moved, so there is nothing to animate, but pressed_ must still be cleared and input
    // restored.
    completeReturn();
  }
}

// ---------------------------------------------------------------- turning and completing

void MultimediaSliderMC::nextImage() { turn(1); }

void MultimediaSliderMC::prevImage() { turn(-1); }

// A single page has nowhere to turn to.
void MultimediaSliderMC::turn(double direction) {
  if (pressed_ || !enabled_ || pages_.size() < 2) return;
  suspend();
  pressed_ = true;
  stopSlide();
  slideTo(direction * pageWidth_, TURN_SECONDS, &MultimediaSliderMC::completeSwitch);
}

void MultimediaSliderMC::slideTo(double target, double seconds, void (MultimediaSliderMC::*then)()) {
  slide_ = tweenTo({{"diffX", target}}, seconds, rt::Easing::quadOut(), [this, then] {
    // Cleared before the completion runs, so a later stopSlide does not try to kill a finished
    // tween.
    slide_ = 0;
    (this->*then)();
  });
}

void MultimediaSliderMC::stopSlide() {
  // The destructor comes through here too, possibly when no loop exists any more.
  if (slide_ && rt::Loop::exists()) rt::Loop::current().tweens().kill(slide_);
  slide_ = 0;
}

void MultimediaSliderMC::completeSwitch() {
  hideFromHolder(current_);
  setCurrentItemIndex(neighbourIndex_);
  // The neighbour is now also the current page. Returning to 0 takes the neighbour out of the
  // holder, so the page has to be added again afterwards.
  setDiffX(0);
  showInHolder(current_);
  pressed_ = false;
  direction_ = 0;
  resume();
}

void MultimediaSliderMC::completeReturn() {
  pressed_ = false;
  direction_ = 0;
  resume();
}

void MultimediaSliderMC::send(const char* type) {
  rt::Event e(type);
  dispatchEvent(e);
}
