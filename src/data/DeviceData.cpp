/*
 * Keeps one identity text in the running application's state, made on the first read and returned
 * unchanged by later ones.
 */
#include "data/DeviceData.h"

#include <cmath>

#include "runtime/DeviceInfo.h"
#include "runtime/Random.h"

namespace {
std::string& stored() { return ServiceState<DeviceData::State>::current().uuid; }
}  // namespace

std::string DeviceData::uuid() {
  if (stored().empty()) {
    // A fraction of 0.25 at time 5000 gives "250000000_5000".
    const long long random = std::llround(rt::Random::fraction() * 1'000'000'000.0);
    stored() = std::to_string(random) + "_" + std::to_string(rt::DeviceInfo::unixTimeMs());
  }
  return stored();
}

// Setting an empty text makes the next uuid() call generate a new identity.
void DeviceData::setUuid(std::string uuid) { stored() = std::move(uuid); }
