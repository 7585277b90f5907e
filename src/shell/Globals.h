#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "kit/Params.h"
#include "kit/ServiceField.h"
#include "runtime/Easing.h"
#include "runtime/EventDispatcher.h"

class SectionMC;
class WindowMC;

// Application-wide settings, the live screen metrics, the navigation hub and the busy counter.
class Globals : public rt::EventDispatcher {
 public:
  static Globals& getInstance();

  static constexpr bool ANIMATE_WINDOWS = true;
  static constexpr double TIEMPO_WINDOW_IN = 1;
  static constexpr double TIEMPO_WINDOW_OUT = 0.3;
  static constexpr double EASE_WINDOW_IN_OVERSHOOT = 2;
  static rt::Easing EASE_WINDOW_IN() { return rt::Easing::backOut(EASE_WINDOW_IN_OVERSHOOT); }
  static rt::Easing EASE_WINDOW_OUT() { return rt::Easing::sineIn(); }
  static constexpr double DEFAULT_WIDTH = 1024;
  static constexpr double DEFAULT_HEIGHT = 768;
  static constexpr std::uint32_t HEADER_HEIGHT = 65;
  static constexpr const char* EXECUTE_SCRIPT = "app/plavo/execute.php";

  // What the values below hold; the running application owns it.
  struct State {
    State();
    ~State();
    State(State&&) noexcept;
    State& operator=(State&&) noexcept;
    double yWindowIn = 0;
    double yWindowOut = 0;
    std::string serverPath = settings::kServerBaseUrl;
    std::string executeFile = serverPath + EXECUTE_SCRIPT;
    double screenWidth = DEFAULT_WIDTH;
    double screenHeight = DEFAULT_HEIGHT;
    double appWidth = DEFAULT_WIDTH;
    double appHeight = DEFAULT_HEIGHT;
    double appScale = 1;
    double progNum = 0;
    std::unique_ptr<Globals> hub;
  };

  static inline ServiceField<State, double, &State::yWindowIn> Y_WINDOW_IN;
  static inline ServiceField<State, double, &State::yWindowOut> Y_WINDOW_OUT;
  static inline ServiceField<State, std::string, &State::serverPath> SERVER_PATH;
  static inline ServiceField<State, std::string, &State::executeFile> EXECUTE_FILE;
  static inline ServiceField<State, double, &State::screenWidth> SCREEN_WIDTH;
  static inline ServiceField<State, double, &State::screenHeight> SCREEN_HEIGHT;
  static inline ServiceField<State, double, &State::appWidth> APP_WIDTH;
  static inline ServiceField<State, double, &State::appHeight> APP_HEIGHT;
  static inline ServiceField<State, double, &State::appScale> APP_SCALE;

  // Visible edges of the design area, in design units.
  static double leftEdge() { return DEFAULT_WIDTH * 0.5 - APP_WIDTH * 0.5; }
  static double rightEdge() { return DEFAULT_WIDTH * 0.5 + APP_WIDTH * 0.5; }
  static double topEdge() { return DEFAULT_HEIGHT * 0.5 - APP_HEIGHT * 0.5; }
  static double bottomEdge() { return DEFAULT_HEIGHT * 0.5 + APP_HEIGHT * 0.5; }

  static void init() {}
  // Ask for a screen or window by name; the created object comes back at once, or null while
  // nobody answers requests yet.
  static std::shared_ptr<SectionMC> openSection(const std::string& name, const Params& params = Params::object());
  static std::shared_ptr<WindowMC> openWindow(const std::string& name, const Params& params = Params::object());
  static void resize();

  static void progress();
  static void complete();
  static bool onProgress() { return busyCount() > 0; }
  static double busyCount();

  // The server's address, which the gateway's requests follow.
  static void setServerPath(const std::string& path);

  // Back to the state of a fresh start.
  static void reset();

 private:
  Globals() = default;
  static void sendProgress();
};
