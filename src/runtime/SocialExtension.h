#pragma once
#include <string>

namespace rt {

// The device's social-network extension (app-activation reports). Desktop builds have none, so
// it reports itself unsupported and every call does nothing.
class SocialExtension {
 public:
  static bool isSupported();
  static void init(const std::string& appId, bool frictionlessRequests);
  static void activateApp();
};

}  // namespace rt
