#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "kit/Params.h"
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

  static inline double Y_WINDOW_IN = 0;
  static inline double Y_WINDOW_OUT = 0;
  static inline std::string SERVER_PATH = settings::kServerBaseUrl;
  static inline std::string EXECUTE_FILE = SERVER_PATH + EXECUTE_SCRIPT;
  static inline double SCREEN_WIDTH = 1024;
  static inline double SCREEN_HEIGHT = 768;
  static inline double APP_WIDTH = 1024;
  static inline double APP_HEIGHT = 768;
  static inline double APP_SCALE = 1;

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
  static bool onProgress() { return progNum > 0; }
  static double busyCount() { return progNum; }

  static void setServerPath(const std::string& path);

  // Back to the state of a fresh start (tests boot the application more than once per process).
  static void reset();

 private:
  Globals() = default;
  static void sendProgress();
  static inline double progNum = 0;
};
