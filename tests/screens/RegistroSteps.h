#pragma once
// Steps through the registration screen shared by its scenario tests and the screenshot tour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreenFixture.h"
#include "components/combobox/OrvanComboMC.h"
#include "components/combobox/OrvanComboMenu.h"
#include "components/textinput/TextInputMC.h"
#include "kit/components/combobox/BaseComboBoxRow.h"
#include "runtime/EditableText.h"
#include "sections/registro/ErrorMC.h"
#include "sections/registro/SectionRegistroMC.h"

namespace registro {

inline SectionRegistroMC* screen(shelltest::App& app) { return app.sectionAs<SectionRegistroMC>(); }

// From a fresh start to the registration screen, asked for by name, opened and enabled.
inline bool reach(shelltest::App& app) {
  if (!app.reach<SectionInicioMC>()) return false;
  Globals::openSection("registro");
  return app.reach<SectionRegistroMC>() && screen(app)->currentFrame() == SectionRegistroMC::INSIDE_FRAME;
}

inline std::shared_ptr<TextInputMC> field(shelltest::App& app, const char* name) {
  return screen(app)->child<TextInputMC>(name);
}

// The combo boxes move between holders, so they are found from the screen down.
inline std::shared_ptr<OrvanComboMC> combo(shelltest::App& app, const char* name) {
  return screen(app)->find<OrvanComboMC>(std::string(name[0] == 'd' ? "departamentoHolder_mc/" : "anoHolder_mc/") + name);
}

inline std::shared_ptr<OrvanComboMC> liftedCombo(shelltest::App& app, const char* name) {
  return screen(app)->find<OrvanComboMC>(std::string("topHolder_mc/") + name);
}

inline OrvanComboMenu& menu(const OrvanComboMC& box) { return static_cast<OrvanComboMenu&>(*box.menuInstance); }

inline std::shared_ptr<MobileButtonMC> button(shelltest::App& app, const char* name) {
  return screen(app)->child<MobileButtonMC>(name);
}

// Taps into the field and types the text as the platform delivers it, one piece per call.
inline void typeInto(shelltest::App& app, TextInputMC& input, const std::string& text) {
  screentest::tapOn(app, *input.field());
  app.h.type(text);
}

// Taps the closed box open; the list then lives on the top holder.
inline void openList(shelltest::App& app, OrvanComboMC& box) {
  screentest::tapOn(app, *box.getChildByName("area_mc"));
  app.h.tick();
}

// A finger drag on the open list from `from` by `dy` screen pixels, a few pixels a tick.
inline void dragList(shelltest::App& app, rt::Point from, double dy, int steps = 10) {
  screentest::pressAt(app, from);
  app.h.tick();
  for (int i = 1; i <= steps; ++i) {
    screentest::moveTo(app, {from.x, from.y + dy * i / steps});
    app.h.tick();
  }
  screentest::releaseAt(app, {from.x, from.y + dy});
}

// The centre of the row with this value, in screen pixels.
inline rt::Point rowCentre(const OrvanComboMC& box, int value) {
  for (const auto& row : menu(box).rows())
    if (row->hasValue(value)) return screentest::centreOf(*row);
  ADD_FAILURE() << "no row " << value;
  return {};
}

// Ticks until the list's easing has come to rest.
inline void settleList(shelltest::App& app, const OrvanComboMC& box) {
  app.tickUntil([&] { return !menu(box).movement()->moving(); }, 120, 0);
}

}  // namespace registro
