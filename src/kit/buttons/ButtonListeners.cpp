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
  listening_.emplace_back(button, button->addEventListener(type, [action = std::move(action)](rt::Event&) { action(); }));
}

void ButtonListeners::disableAll() {
  for (auto& [button, id] : listening_) {
    button->disable();
    button->removeEventListener(id);
  }
  listening_.clear();
}
