/*
 * Slides a window's panel in to its resting height and out again, reporting opened or closed when
 * the slide ends, or at once when animation is off or there is no panel.
 */
#include "windows/OrvanWindowMC.h"

#include "runtime/Stage.h"
#include "shell/Globals.h"

void OrvanWindowMC::onConstructed() {
  gotoAndStop(1);
  setVisible(false);
  // Read before open() moves the panel, because the slide in needs the layout's own height as its
  // end.
  if (auto panel = content()) restingY_ = panel->y();
}

void OrvanWindowMC::open() {
  setVisible(true);
  auto panel = content();
  if (!Globals::ANIMATE_WINDOWS || !panel) {
    opened();
    return;
  }
  panel->setY(Globals::Y_WINDOW_IN);
  // Above the screen until it slides in: its large pictures decode off the loop meanwhile.
  if (rt::Stage* s = stage()) s->decodeAhead(*this, nullptr);
  panel->tweenTo({{"y", restingY_}}, Globals::TIEMPO_WINDOW_IN, Globals::EASE_WINDOW_IN(), [this] { opened(); });
}

void OrvanWindowMC::close() {
  WindowMC::close();
  auto panel = content();
  if (!Globals::ANIMATE_WINDOWS || !panel) {
    closed();
    return;
  }
  panel->tweenTo({{"y", Globals::Y_WINDOW_OUT}}, Globals::TIEMPO_WINDOW_OUT, Globals::EASE_WINDOW_OUT(), [this] { closed(); });
}
