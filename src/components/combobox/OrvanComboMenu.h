#pragma once
#include <memory>

#include "kit/components/combobox/BaseComboBoxMenu.h"
#include "kit/movement/divisiblemovement/DivisibleMovement.h"

class RoundedShapeMC;

// The application's list: rows 60 high in a rounded window of at most four rows, scrolled by
// dragging a row or by the mouse wheel, easing to where the finger left it. The finger is followed
// in the list's own units, so the rows stay under it and the tap limit is the same on every display.
class OrvanComboMenu : public BaseComboBoxMenu {
 public:
  static constexpr double altoFila = 60;
  static constexpr unsigned VISIBLE_ROWS = 4;
  static constexpr double WINDOW_WIDTH = 385;
  static constexpr double WINDOW_CORNER = 10;
  // Pointer travel since the press (list units) beyond which a tap is a drag and chooses nothing.
  static constexpr double TAP_TRAVEL = 30;

  OrvanComboMenu();
  ~OrvanComboMenu() override;

  void setItems(const std::vector<ComboBoxItem>& items) override;
  double windowHeight() const { return height_; }
  // Redraws the window shape at this height.
  void setWindowHeight(double height);
  void open() override;
  void close() override;
  bool mouseHit() const override;

  // The scroll position: the rows container's vertical offset, from (window - content) up to 0.
  double scrollPosition() const;
  const DivisibleMovement* movement() const { return dm_.get(); }
  double totalMovement() const { return totalMovement_; }
  bool dragging() const { return dragging_; }

 protected:
  void onConstructed() override;
  void onRowSelected(ComboBoxEvent& e) override;
  void onRowPressed(ComboBoxEvent& e) override;
  // A row from the packages by `comboBoxRowInstanceName`; a plain one when it is missing.
  std::shared_ptr<BaseComboBoxRow> makeRow() const override;

 private:
  void followPointer();
  void onRelease();
  void onWheel(double notches);
  void stopTicking();
  double pointerY() const;

  std::shared_ptr<rt::Container> rows_;
  std::unique_ptr<DivisibleMovement> dm_;
  std::shared_ptr<RoundedShapeMC> maskShape_;
  double pressY_ = 0;
  double totalMovement_ = 0;
  bool dragging_ = false;
  double width_ = WINDOW_WIDTH;
  double height_ = 100;

  rt::Connection tick_;
  // The easing and the wheel, while open; the pointer moving and coming up, while a row is held.
  rt::Connections whileOpen_;
  rt::Connections dragListeners_;
};
