#pragma once
#include <string>

#include "kit/ServiceState.h"

// The installation's identity, carried by the save file.
class DeviceData {
 public:
  // Made on first read when empty: a random whole number from 0 to 1 000 000 000, "_", and the
  // current Unix time in milliseconds.
  static std::string uuid();
  static void setUuid(std::string uuid);

  // The running application owns it.
  struct State {
    std::string uuid;
  };
};
