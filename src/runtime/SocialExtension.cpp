#include "runtime/SocialExtension.h"

namespace rt {

// No native extension exists on the platforms this runtime builds for yet; a mobile port adds
// its own implementation of these three calls.
bool SocialExtension::isSupported() { return false; }

void SocialExtension::init(const std::string& /*appId*/, bool /*frictionlessRequests*/) {}

void SocialExtension::activateApp() {}

}  // namespace rt
