#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/MovieClip.h"
#include "runtime/Tweener.h"

class MultimediaSliderItemMC;

// A circular row of pictures shown one page at a time inside a frame ("mask_mc"). The child drags
// a page sideways or the host turns it with its arrows; after the last page comes the first.
// Pages are made when the slider is set up but take their picture only when first shown.
class MultimediaSliderMC : public rt::MovieClip {
 public:
  static constexpr const char* ON_SLIDE_BEGIN = "onSlideBegin";
  static constexpr const char* ON_SLIDE_END = "onSlideEnd";
  static constexpr const char* ON_INDEX_CHANGED = "onIndexChanged";
  static constexpr const char* ITEM_LINKAGE = "multimediaSliderItem_mc";
  // Offsets in the slider's own units: past the first a drag counts as a slide, past the second it turns the page.
  static constexpr double DRAG_BEGIN_DISTANCE = 100;
  static constexpr double SWITCH_DISTANCE = 200;
  static constexpr double DRAG_SECONDS = 0.2;
  static constexpr double TURN_SECONDS = 0.5;

  ~MultimediaSliderMC() override;

  bool showBase = true;
  bool showFullImage = true;
  std::string assetsSwf;
  std::vector<std::string> images;

  // Page size (and the frame's and background's), before init.
  void setSize(double width, double height);
  double pageWidth() const { return pageWidth_; }
  double pageHeight() const { return pageHeight_; }
  // The height the slider reports to its host, whatever it draws.
  double reportedHeight() const { return reportedHeight_; }
  void setReportedHeight(double h) { reportedHeight_ = h; }

  // Makes one page per image and shows the first; nothing without images.
  void init();
  // The same after taking the package and the pages.
  void init(const std::string& package, const std::vector<std::string>& pages);
  // Drags work while enabled (with two pages or more).
  void enable();
  void disable();
  bool isEnabled() const { return enabled_; }
  // Turns to the next or previous page with an animation; ignored during a drag or a turn and
  // while disabled.
  void nextImage();
  void prevImage();
  // Stops a running slide.
  void dispose();

  std::size_t currentItemIndex() const { return currentIndex_; }
  // Makes that page the current one, loads it and sends "onIndexChanged"; moves nothing.
  void setCurrentItemIndex(std::size_t index);
  // How far the current page is pushed to the left (negative: to the right), limited to one page.
  double diffX() const { return diffX_; }
  void setDiffX(double value);

  std::size_t numPages() const { return pages_.size(); }
  const std::shared_ptr<MultimediaSliderItemMC>& page(std::size_t index) const { return pages_.at(index); }
  // A drag or a page turn is under way.
  bool isBusy() const { return pressed_; }

  bool setProperty(std::string_view property, double value) override;
  std::optional<double> getProperty(std::string_view property) const override;

 private:
  // Where the shown pages go.
  rt::Container& holder();
  std::shared_ptr<MultimediaSliderItemMC> makePage(const std::string& image) const;
  void decodePagesAhead();
  std::size_t indexAfter(std::size_t index) const;
  std::size_t indexBefore(std::size_t index) const;
  void showInHolder(const std::shared_ptr<MultimediaSliderItemMC>& page);
  void hideFromHolder(const std::shared_ptr<MultimediaSliderItemMC>& page);

  void listenForPresses();
  void onPress(double stageX, double stageY);
  void onDragTick();
  void onRelease();
  // Input off while a slide animates, back on at its end (if the host still wants it).
  void suspend();
  void resume();
  void turn(double direction);
  void slideTo(double target, double seconds, void (MultimediaSliderMC::*then)());
  void stopSlide();
  void completeSwitch();
  void completeReturn();
  void send(const char* type);

  bool enabled_ = false;
  std::vector<std::shared_ptr<MultimediaSliderItemMC>> pages_;
  std::size_t currentIndex_ = 0;
  std::shared_ptr<MultimediaSliderItemMC> current_;
  std::shared_ptr<MultimediaSliderItemMC> neighbour_;
  double direction_ = 0;
  double pressX_ = 0;
  double diffX_ = 0;
  double pageWidth_ = 602;
  double pageHeight_ = 416;
  std::size_t neighbourIndex_ = 0;
  bool beginSent_ = false;
  double reportedHeight_ = 416;
  bool pressed_ = false;
  rt::TweenId slide_ = 0;

  std::weak_ptr<rt::DisplayObject> stage_;
  // The pictures of the pages not shown yet keep their textures while this lives.
  std::shared_ptr<const void> pagesToCome_ = std::make_shared<int>(0);
  rt::Connection press_;
  rt::Connections drag_;
};
