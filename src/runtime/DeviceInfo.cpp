/*
 * Gathers facts about the machine and system for the log, each with a fallback or a plain value
 * instead of an error.
 */
#include "runtime/DeviceInfo.h"

#include <SDL.h>

#include <chrono>
#include <fstream>

#include "runtime/Strings.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace rt {

std::string DeviceInfo::manufacturer() {
  // Desktop Linux exposes the firmware's vendor; other systems give nothing readable here.
  std::ifstream vendor("/sys/class/dmi/id/sys_vendor");
  std::string line;
  // A file that is missing, unreadable or blank on its first line ends in "unknown".
  if (vendor && std::getline(vendor, line) && !Strings::trim(line).empty()) return std::string(Strings::trim(line));
  return "unknown";
}

std::string DeviceInfo::operatingSystem() {
  std::string name = SDL_GetPlatform();
#if defined(__unix__) || defined(__APPLE__)
  utsname info{};
  // If uname fails, the platform's name stands alone.
  if (uname(&info) == 0) name += std::string(" ") + info.release;
#endif
  return name;
}

std::string DeviceInfo::runtimeVersion() {
  SDL_version v{};
  // Asks the library in use at run time, which may differ from the headers compiled against.
  SDL_GetVersion(&v);
  return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::int64_t DeviceInfo::unixTimeMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rt
