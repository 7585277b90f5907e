/*
 * Shows the combo box's items as a column of rows behind a window and scrolls that column by drag
 * or wheel. setItems() builds the column and its scroll limits, open() connects the easing, the
 * wheel and the loop's tick, and close() disconnects them. A press on a row starts a drag:
 * followPointer() turns pointer travel into a new target for dm_, whose change event moves the
 * column. The travel added up on the way tells onRowSelected() whether the press was still a tap.
 */
#include "components/combobox/OrvanComboMenu.h"

#include <algorithm>
#include <cmath>

#include "kit/components/combobox/BaseComboBoxRow.h"
#include "kit/components/combobox/ComboBoxEvent.h"
#include "kit/components/roundedshape/RoundedShapeMC.h"
#include "managers/AssetManager.h"
#include "runtime/Debug.h"
#include "runtime/Loop.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

OrvanComboMenu::OrvanComboMenu() : dm_(std::make_unique<DivisibleMovement>()) {}

// The tick's callback holds this object, so it must be disconnected before the object goes.
OrvanComboMenu::~OrvanComboMenu() { stopTicking(); }

void OrvanComboMenu::onConstructed() {
  BaseComboBoxMenu::onConstructed();
  maskShape_ = std::make_shared<RoundedShapeMC>();
  // The layout clips "rows_mc" to "mask_mc"; the shape drawn in it is the window.
  if (auto holder = child<rt::Container>("mask_mc")) holder->addChild(maskShape_);
  setWindowHeight(height_);
}

std::shared_ptr<BaseComboBoxRow> OrvanComboMenu::makeRow() const {
  auto row = std::dynamic_pointer_cast<BaseComboBoxRow>(AssetManager::library().createClip(comboBoxRowInstanceName));
  if (row) return row;
  rt::debugOutput(AssetManager::NOT_FOUND_PREFIX + comboBoxRowInstanceName);
  return BaseComboBoxMenu::makeRow();
}

void OrvanComboMenu::setItems(const std::vector<ComboBoxItem>& items) {
  // The base call comes first because the loop below lays out what rows() returns.
  BaseComboBoxMenu::setItems(items);
  auto holder = child<rt::Container>("rows_mc");
  if (rows_) rows_->removeFromParent();
  rows_ = std::make_shared<rt::Container>();
  if (holder) holder->addChild(rows_);
  for (std::size_t i = 0; i < rows().size(); ++i) {
    rows()[i]->setPosition(0, static_cast<double>(i) * altoFila);
    rows_->addChild(rows()[i]);
  }
  maxRows = VISIBLE_ROWS;
  const double content = static_cast<double>(rows().size()) * altoFila;
  const double window = VISIBLE_ROWS * altoFila;
  setWindowHeight(std::min(window, content));
  // The listener on the old movement goes before the movement is replaced; open() connects to the
  // new one.
  whileOpen_.clear();
  dm_ = std::make_unique<DivisibleMovement>();
  // Six rows make 360 of content in a window of 240, so the lower limit is -120. Two rows make
  // 120, and min() turns the 120 left over into 0, so both limits are 0.
  dm_->setMinValue(std::min(0.0, window - content));
  dm_->setMaxValue(0);
}

void OrvanComboMenu::setWindowHeight(double height) {
  height_ = height;
  if (maskShape_) maskShape_->drawShape(width_, height_, WINDOW_CORNER);
  // The frame around the rows is drawn for four rows and stretched to the window.
  if (auto frame = getChildByName("marco_mc")) frame->setScaleY(height_ / (VISIBLE_ROWS * altoFila));
}

double OrvanComboMenu::scrollPosition() const { return rows_ ? rows_->y() : 0; }

void OrvanComboMenu::open() {
  BaseComboBoxMenu::open();
  dragging_ = false;
  if (rows_) rows_->setY(dm_->currentValue());
  whileOpen_.clear();
  whileOpen_.add(*dm_, DivisibleMovement::ON_VALUE_CHANGED, [this](rt::Event&) {
    if (rows_) rows_->setY(dm_->currentValue());
  });
  whileOpen_.on<rt::PointerEvent>(*this, rt::PointerEvent::WHEEL, [this](rt::PointerEvent& e) { onWheel(e.wheelDelta); });
  stopTicking();
  if (rt::Loop::exists()) tick_ = rt::Loop::current().connectTick([this] { followPointer(); });
}

void OrvanComboMenu::close() {
  BaseComboBoxMenu::close();
  whileOpen_.clear();
  dm_->kill();
  stopTicking();
  dragListeners_.clear();
  dragging_ = false;
}

bool OrvanComboMenu::mouseHit() const {
  const auto window = getChildByName("mask_mc");
  const rt::Stage* s = stage();
  return window && s && window->getBounds(nullptr).contains(s->pointerPosition());
}

double OrvanComboMenu::pointerY() const {
  const rt::Stage* s = stage();
  // Without a stage the last known position is returned, so followPointer() sees no travel.
  return s ? globalToLocal(s->pointerPosition()).y : pressY_;
}

void OrvanComboMenu::onRowPressed(ComboBoxEvent& /*e*/) {
  rt::Stage* s = stage();
  if (!s) return;
  dragging_ = true;
  pressY_ = pointerY();
  totalMovement_ = 0;
  dragListeners_.clear();
  dragListeners_.add(*s, rt::PointerEvent::POINTER_UP, [this](rt::Event&) { onRelease(); });
  // Every move counts, so a flick out and back between two ticks is a drag, not a tap.
  dragListeners_.add(*s, rt::PointerEvent::POINTER_MOVE, [this](rt::Event&) { followPointer(); });
}

void OrvanComboMenu::followPointer() {
  if (!dragging_) return;
  const double now = pointerY();
  const double d = pressY_ - now;
  // The step goes onto the target, not the eased position, so quick moves add up while the rows
  // still lag behind. A finger going from 100 to 110 gives d = -10 and raises the target by 10,
  // which moves the rows down with it.
  if (d != 0) dm_->setGoValue(dm_->goValue() - d);
  totalMovement_ += std::abs(d);
  pressY_ = now;
}

// The movement since the last move counts too: a release may come without one.
void OrvanComboMenu::onRelease() {
  followPointer();
  dragging_ = false;
  dragListeners_.clear();
}

void OrvanComboMenu::onRowSelected(ComboBoxEvent& e) {
  // Travel is summed without sign: 20 down and 20 back make 40, so nothing is chosen although the
  // finger ended where it began.
  if (totalMovement_ < TAP_TRAVEL) BaseComboBoxMenu::onRowSelected(e);
}

// One notch moves one row: turned away from the user, the earlier rows come back into view.
void OrvanComboMenu::onWheel(double notches) { dm_->setGoValue(dm_->goValue() + notches * altoFila); }

void OrvanComboMenu::stopTicking() {
  tick_.reset();
}
