/*
 * Turns a display size into one scale and a centring offset, applies them to the layers, then
 * publishes the metrics through Globals. The log line and the hub's resize come last, so both find
 * the new metrics in place.
 */
#include "shell/LayoutScaler.h"

#include "kit/PavikFunctions.h"
#include "kit/logger/LogBook.h"
#include "runtime/Strings.h"
#include "shell/Globals.h"

namespace {

constexpr rt::Color kCoverColor{0x2B, 0x23, 0x40};

// Numbers in their shortest decimal form: 0.625, 1024, 1.3333333333333333.
std::string shortest(double v) { return rt::Strings::shortest(v); }

}  // namespace

void LayoutScaler::apply(double W, double H) {
  if (W <= 0 || H <= 0) return;
  const double s = PavikFunctions::getResizedScale(Globals::DEFAULT_WIDTH, Globals::DEFAULT_HEIGHT, W, H, false);
  const double x0 = W / 2 - Globals::DEFAULT_WIDTH * s / 2;
  const double y0 = H / 2 - Globals::DEFAULT_HEIGHT * s / 2;
  for (const auto& layer : layers_.centred) {
    layer->setScale(s);
    layer->setPosition(x0, y0);
  }
  layers_.header->setScale(s);
  Globals::SCREEN_WIDTH = W;
  Globals::SCREEN_HEIGHT = H;
  // Reduces to W / s, the display's width in design units: 1280 pixels at scale 1 give 1024 -
  // (1024 - 1280) / 1 = 1280.
  Globals::APP_WIDTH = Globals::DEFAULT_WIDTH - (Globals::DEFAULT_WIDTH * s - W) / s;
  Globals::APP_HEIGHT = Globals::DEFAULT_HEIGHT - (Globals::DEFAULT_HEIGHT * s - H) / s;
  Globals::APP_SCALE = s;
  // Without this the rectangle of the previous size would stay in the shape.
  layers_.cover->clear();
  rt::ShapeStyle cover;
  cover.fill = kCoverColor;
  layers_.cover->addRect({0, 0, W, H}, cover);
  logResolution();
  Globals::resize();
}

void LayoutScaler::logResolution() {
  LogBook::write("APP SIZE: " + shortest(Globals::APP_WIDTH) + "x" + shortest(Globals::APP_HEIGHT) + " (x" +
                 shortest(Globals::APP_SCALE) + ")");
}
