/*
 * Opens the first screen and keeps at most one tooltip as the current one. Showing a tooltip
 * closes the one before it, and the closed event later takes the clip off its layer.
 */
#include "shell/AppManager.h"

#include "home/tooltip/TooltipEvent.h"
#include "home/tooltip/TooltipMC.h"
#include "managers/AssetManager.h"
#include "runtime/Container.h"
#include "runtime/Debug.h"
#include "shell/Globals.h"

void AppManager::init() {
  rt::debugOutput("INIT APP MANAGER");
  Globals::openSection("inicio");
}

void AppManager::showTooltip(const std::string& text, bool arrowBelow, double x, double y, double seconds) {
  closeTooltip();
  auto layer = state().tooltipLayer.lock();
  if (!layer) return;
  auto tooltip = std::dynamic_pointer_cast<TooltipMC>(AssetManager::library().createClip("tooltip_mc"));
  if (!tooltip) {
    rt::debugOutput("tooltip_mc is not a tooltip");
    return;
  }
  layer->addChild(tooltip);
  tooltip->open(text, arrowBelow, x, y, seconds);
  std::weak_ptr<TooltipMC> weak = tooltip;
  // A weak pointer, so the tooltip's own listener does not keep it alive.
  tooltip->once(TooltipEvent::ON_TOOLTIP_CLOSED, [weak](rt::Event&) {
    auto closed = weak.lock();
    if (!closed) return;
    closed->removeFromParent();
    // A replaced tooltip can report its closing after its successor is up, and must not clear that
    // one.
    if (state().tooltip == closed) state().tooltip.reset();
  });
  state().tooltip = tooltip;
}

void AppManager::closeTooltip() {
  if (!state().tooltip) return;
  auto tooltip = std::move(state().tooltip);
  state().tooltip.reset();
  tooltip->close();
}

void AppManager::reset() { state() = State{}; }
