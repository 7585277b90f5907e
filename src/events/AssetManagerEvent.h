#pragma once
#include <string>

#include "runtime/Event.h"

// Events of the asset loader. The loaded event does not name the package: only one load is
// outstanding at a time, and whoever started it takes the next event as its own.
class AssetManagerEvent : public rt::Event {
 public:
  static constexpr const char* ON_ASSETS_LOADEDS = "onAssetsLoadeds";
  static constexpr const char* ON_ERROR = "onError";

  explicit AssetManagerEvent(std::string type, std::string errmsg = "");

  std::string errmsg;
};
