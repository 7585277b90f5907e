#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rt {

// Events with a category and an action sent to Google Analytics 4 through its Measurement
// Protocol: one POST per event, over the loop's HTTP client.
class AnalyticsClient {
 public:
  struct Config {
    std::string endpoint;       // ".../mp/collect"
    std::string measurementId;  // "G-..."
    std::string apiSecret;      // never logged
    // The installation's identifier, asked for at each send (it may be known only later).
    std::function<std::string()> clientId;
    double timeoutMs = 20000;
    // Milliseconds of the run's clock; the loop's clock when not given.
    std::function<double()> nowMs;
    // Identifies this run of the game to GA4; made from the wall clock when empty.
    std::string sessionId;
  };
  using Failure = std::function<void(const std::string& message)>;

  // Null, with `error` set, when the configuration cannot work (no id, no secret, no endpoint).
  static std::unique_ptr<AnalyticsClient> create(Config config, std::string& error);

  // Returns at once; `onFailure` runs later, on the loop, if the event did not get through.
  void sendEvent(const std::string& category, const std::string& action, Failure onFailure);

  // A name valid for GA4 (letters, digits and "_", starting with a letter, at most 40
  // characters) made from the category and the action.
  static std::string eventName(const std::string& category, const std::string& action);
  // The request body for one event. GA4 shows events in real time only with a session and an
  // engagement time in their parameters.
  struct Event {
    std::string clientId;
    std::string category;
    std::string action;
    std::string sessionId;
    long long engagementMs = 1;
  };
  static std::string payload(const Event& event);

  const std::string& sessionId() const { return config_.sessionId; }

 private:
  explicit AnalyticsClient(Config config);
  std::string url() const;
  // Milliseconds since the previous event (since the client was made, for the first), at least 1.
  long long engagementSinceLastEvent();

  Config config_;
  double lastEventMs_ = 0;
};

}  // namespace rt
