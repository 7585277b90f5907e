#pragma once
// The real application on the manual clock, walked to the runner's screen through the hydration
// topic screen's game button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../screens/ScreenFixture.h"
#include "kit/windows/WindowMC.h"
#include "sections/SectionJuegoHidratacionMC.h"
#include "sections/SectionMacro2MC.h"
#include "sections/hidratacion/JuegoHidratacionMC.h"
#include "windows/WindowInstruccionesMC.h"

namespace runnertest {

inline std::shared_ptr<WindowMC> topWindow(shelltest::App& app) {
  const auto& holder = app.main->windowsHolder_mc;
  if (!holder || holder->numChildren() == 0) return nullptr;
  return std::dynamic_pointer_cast<WindowMC>(holder->getChildAt(holder->numChildren() - 1));
}

// From a fresh start to the runner's screen; the instructions window, shown on a first visit,
// is left open. `onTopic` runs on the topic screen, once the save file has been read.
inline SectionJuegoHidratacionMC* reachRunner(shelltest::App& app, const std::function<void()>& onTopic = {}) {
  if (!screentest::reachMundo(app)) return nullptr;
  auto place = app.section()->find<MobileButtonMC>("content_mc/btn4_mc");
  if (!place) return nullptr;
  if (!screentest::tapAndReach<SectionMacro2MC>(app, *place)) return nullptr;
  auto game = app.section()->find<MobileButtonMC>("content_mc/btnJuego_mc");
  if (!game) return nullptr;
  if (onTopic) onTopic();
  if (!screentest::tapAndReach<SectionJuegoHidratacionMC>(app, *game)) return nullptr;
  return app.sectionAs<SectionJuegoHidratacionMC>();
}

// Closes the instructions by their play button, once they have slid in; true when the game runs.
inline bool closeInstructions(shelltest::App& app, SectionJuegoHidratacionMC& screen) {
  auto window = std::dynamic_pointer_cast<WindowInstruccionesMC>(topWindow(app));
  if (!window) return false;
  app.h.advanceTime(1100);
  auto play = window->control<MobileButtonMC>("btnJugar_mc");
  if (!play) return false;
  screentest::tapOn(app, *play);
  return app.tickUntil([&] { return screen.juego()->gameStatus == GameBaseMC::STATUS_PLAYING; }, 60);
}

// A press in the middle of the play area, away from the header.
inline void pressScene(shelltest::App& app) {
  const double w = app.h.stage().stageWidth(), hgt = app.h.stage().stageHeight();
  screentest::pressAt(app, {w / 2, hgt * 0.6});
  screentest::releaseAt(app, {w / 2, hgt * 0.6});
}

// Plays the game on show with a press before each planned frame (counted from 1, as the timer
// counts them), calling `afterTick` after every tick, until the game is over. Gives the presses
// made, or nothing when the game is still going after `maxTicks`.
inline std::optional<std::size_t> playPlanned(shelltest::App& app, JuegoHidratacionMC& game, const std::vector<int>& plan, int maxTicks,
                        const std::function<void()>& afterTick = {}) {
  const auto going = [&] {
    return game.gameStatus == GameBaseMC::STATUS_PLAYING || game.gameStatus == GameBaseMC::STATUS_ENDING;
  };
  std::size_t next = 0;
  for (int ticks = 0; going(); ++ticks) {
    if (ticks == maxTicks) return std::nullopt;
    const int frame = static_cast<int>(game.timer()->currentCount()) + 1;
    if (next < plan.size() && plan[next] == frame && game.gameStatus == GameBaseMC::STATUS_PLAYING) {
      pressScene(app);
      ++next;
    }
    app.h.tick();
    if (afterTick) afterTick();
  }
  return next;
}

}  // namespace runnertest
