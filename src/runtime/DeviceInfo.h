#pragma once
#include <cstdint>
#include <string>

namespace rt {

// What the application may say about the device it runs on, for its log.
class DeviceInfo {
 public:
  // The maker of the machine where the system reports one, otherwise "unknown".
  static std::string manufacturer();
  // The platform's name and, where known, its release: "Linux 6.1.0-18-amd64".
  static std::string operatingSystem();
  // The version of the runtime the game runs on: "SDL 2.26.5".
  static std::string runtimeVersion();
  // Milliseconds since the Unix epoch, from the wall clock.
  static std::int64_t unixTimeMs();
};

}  // namespace rt
