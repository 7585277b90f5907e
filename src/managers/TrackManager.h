#pragma once
#include <memory>
#include <string>

#include "runtime/AnalyticsClient.h"

// Reports which screens children open to Google Analytics. Analytics never disturbs play: every
// failure is written to the log panel and the game goes on.
class TrackManager {
 public:
  static constexpr const char* ERROR_PREFIX = "tracker error ";

  // Makes the client from the build settings; without one, each event logs why.
  static void init();
  // Makes the client from the given settings (a test build points them at a stand-in server).
  static void init(rt::AnalyticsClient::Config config);
  static void trackEvent(const std::string& category, const std::string& action);
  static bool hasClient() { return client_ != nullptr; }
  static void reset();

 private:
  static void logError(const std::string& message);

  static inline std::unique_ptr<rt::AnalyticsClient> client_;
  static inline std::string initError_;
};
