#include "runtime/DeviceInfo.h"

#include <SDL.h>

#include <chrono>
#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace rt {

namespace {
std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}
}  // namespace

std::string DeviceInfo::manufacturer() {
  // Desktop Linux exposes the firmware's vendor; other systems give nothing readable here.
  std::ifstream vendor("/sys/class/dmi/id/sys_vendor");
  std::string line;
  if (vendor && std::getline(vendor, line) && !trimmed(line).empty()) return trimmed(line);
  return "unknown";
}

std::string DeviceInfo::operatingSystem() {
  std::string name = SDL_GetPlatform();
#if defined(__unix__) || defined(__APPLE__)
  utsname info{};
  if (uname(&info) == 0) name += std::string(" ") + info.release;
#endif
  return name;
}

std::string DeviceInfo::runtimeVersion() {
  SDL_version v{};
  SDL_GetVersion(&v);
  return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::int64_t DeviceInfo::unixTimeMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rt
