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
  // Written once when the build has no analytics property: analytics is off by choice, not broken.
  static constexpr const char* OFF_NOTICE = "analytics off: no measurement id";

  // Makes the client from the build settings; without one, logs once why and sends nothing.
  static void init();
  // Makes the client from the given settings (a test build points them at a stand-in server).
  static void init(rt::AnalyticsClient::Config config);
  static void trackEvent(const std::string& category, const std::string& action);
  static bool hasClient() { return state().client != nullptr; }
  static void reset();

  // The client; the running application owns it.
  struct State {
    std::unique_ptr<rt::AnalyticsClient> client;
  };

 private:
  static State& state() { return ServiceState<State>::current(); }
  static void logError(const std::string& message);
};
