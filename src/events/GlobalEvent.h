#pragma once
#include <memory>
#include <string>

#include "kit/Params.h"
#include "runtime/Event.h"

class SectionMC;
class WindowMC;

// The navigation hub's event. The listener that answers a request fills in the created object.
class GlobalEvent : public rt::Event {
 public:
  static constexpr const char* ON_PROGRESS = "onProgress";
  static constexpr const char* ON_OPEN_WINDOW = "onOpenWindow";
  static constexpr const char* ON_OPEN_SECTION = "onOpenSection";
  static constexpr const char* ON_RESIZE = "onResize";

  using rt::Event::Event;

  double progNum = 0;
  std::string windowName;
  Params windowParams = Params::object();
  std::shared_ptr<WindowMC> window_mc;
  std::string sectionName;
  Params sectionParams = Params::object();
  std::shared_ptr<SectionMC> section_mc;
};
