/*
 * Sizes a bubble round its text, slides it to a point and later fades it out. open() measures the
 * text, passes the width to the background, starts the slide and, when a duration is given, sets a
 * timer. close(), called by that timer or from outside, drops the timer and starts the fade; only
 * at its end is the clip hidden and ON_TOOLTIP_CLOSED sent.
 */
#include "home/tooltip/TooltipMC.h"

#include <cmath>

#include "home/tooltip/TooltipEvent.h"
#include "runtime/Loop.h"
#include "runtime/TextField.h"

namespace {
constexpr double kSlideSeconds = 0.3;
constexpr double kFadeSeconds = 0.3;
constexpr double kTextPadding = 20;
constexpr double kEndPieces = 20;
}  // namespace

TooltipMC::~TooltipMC() { cancelSelfClose(); }

void TooltipMC::onConstructed() {
  stop();
  setVisible(false);
}

void TooltipMC::open(const std::string& text, bool arrowBelow, double x, double y, double seconds) {
  double textWidth = 0;
  if (auto field = child<rt::TextField>("texto_txt")) {
    field->setAutoSize(rt::AutoSize::Left);
    field->setText(text);
    textWidth = field->width();
    field->setX(-textWidth / 2);
  }
  set_bg_width(textWidth + kTextPadding);
  if (!arrowBelow) y += ARROW_ABOVE_OFFSET;
  setPosition(x, y);
  if (auto top = findByPath("bg_mc/top_mc")) top->setVisible(!arrowBelow);
  if (auto bottom = findByPath("bg_mc/bottom_mc")) bottom->setVisible(arrowBelow);
  // With y 100, an arrow below slides from 70 to 100; an arrow above moves the target to 160 and
  // slides from 190.
  setY(arrowBelow ? y - SLIDE : y + SLIDE);
  tweenTo({{"y", y}}, kSlideSeconds, rt::Easing::quintOut());
  if (seconds > 0) selfClose_ = rt::Loop::current().timers().after(seconds * 1000, [this] {
    // This timer has already fired, so its id is forgotten before close() could try to cancel it.
    selfClose_ = 0;
    close();
  });
  setVisible(true);
}

void TooltipMC::close() {
  cancelSelfClose();
  tweenTo({{"alpha", 0}}, kFadeSeconds, rt::Easing::quadOut(), [this] {
    setVisible(false);
    TooltipEvent e(TooltipEvent::ON_TOOLTIP_CLOSED, this);
    dispatchEvent(e);
  });
}

void TooltipMC::set_bg_width(double value) {
  // Rounded to a whole number and at least 30, so the middle piece, 20 narrower, keeps a width of
  // 10 or more.
  const double b = std::floor(std::max(value, MIN_WIDTH) + 0.5);
  bgWidth_ = b;
  auto bg = child<rt::Container>("bg_mc");
  if (!bg) return;
  bg->setX(-b / 2);
  if (auto middle = bg->getChildByName("middle_mc")) middle->setWidth(b - kEndPieces);
  if (auto right = bg->getChildByName("right_mc")) right->setX(b);
  for (const char* arrow : {"top_mc", "bottom_mc"}) {
    if (auto a = bg->getChildByName(arrow)) a->setX(b / 2);
  }
}

void TooltipMC::cancelSelfClose() {
  // The destructor also comes through here, possibly when the loop no longer exists.
  if (selfClose_ && rt::Loop::exists()) rt::Loop::current().timers().cancel(selfClose_);
  selfClose_ = 0;
}
