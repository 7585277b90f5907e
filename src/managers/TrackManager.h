#pragma once
#include <memory>
#include <string>

#include "kit/ServiceState.h"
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
  static bool hasClient() { return state().client != nullptr; }
  static void reset();

  // The client and why there is none; the running application owns it.
  struct State {
    std::unique_ptr<rt::AnalyticsClient> client;
    std::string initError;
  };

 private:
  static State& state() { return ServiceState<State>::current(); }
  static void logError(const std::string& message);
};
