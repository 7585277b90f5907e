/*
 * Enables buttons and ties actions to their events, remembering both so that disableAll(), which
 * the destructor also runs, can undo everything together.
 */
#include "kit/buttons/ButtonListeners.h"

#include "kit/buttons/ButtonEvent.h"
#include "kit/buttons/MobileButtonMC.h"

ButtonListeners::~ButtonListeners() { disableAll(); }

void ButtonListeners::onRelease(const std::shared_ptr<MobileButtonMC>& button, std::function<void()> action) {
  on(button, ButtonEvent::BUTTON_RELEASED, std::move(action));
}

void ButtonListeners::on(const std::shared_ptr<MobileButtonMC>& button, const char* type, std::function<void()> action) {
  if (!button) return;
  button->enable();
  // The shared pointer keeps the button alive until disableAll(), even if its parent drops it
  // sooner.
  buttons_.push_back(button);
  connections_.add(*button, type, [action = std::move(action)](rt::Event&) { action(); });
}

void ButtonListeners::disableAll() {
  for (auto& button : buttons_) button->disable();
  buttons_.clear();
  connections_.clear();
}
