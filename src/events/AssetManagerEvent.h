#pragma once
#include <string>

#include "runtime/Event.h"

// Events of the asset loader, naming the package they are about: several loads may run at once,
// and each listener takes only the events of the package it asked for.
class AssetManagerEvent : public rt::Event {
 public:
  static constexpr const char* ON_ASSETS_LOADEDS = "onAssetsLoadeds";
  static constexpr const char* ON_ERROR = "onError";

  AssetManagerEvent(std::string type, std::string package, std::string failure = "");

  std::string package;
  std::string errmsg;
};
