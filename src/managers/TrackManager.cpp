/*
 * Passes events to one analytics client and turns a failure, at creation or at sending, into a log
 * line. init stores either a client or the reason there is none, and trackEvent repeats that
 * reason for each event it has to drop.
 */
#include "managers/TrackManager.h"

#include "BuildSettings.h"
#include "data/DeviceData.h"
#include "kit/logger/LogBook.h"
#include "runtime/Debug.h"

void TrackManager::init() {
  rt::AnalyticsClient::Config config;
  config.endpoint = settings::kGaEndpoint;
  config.measurementId = settings::kGaMeasurementId;
  config.apiSecret = settings::kGaApiSecret;
  init(std::move(config));
}

void TrackManager::init(rt::AnalyticsClient::Config config) {
  // Filled in before create, which refuses a configuration without it. The identifier itself is
  // read at each send.
  if (!config.clientId) config.clientId = [] { return DeviceData::uuid(); };
  state().initError.clear();
  state().client = rt::AnalyticsClient::create(std::move(config), state().initError);
  if (!state().client) logError(state().initError);
}

void TrackManager::logError(const std::string& message) { LogBook::write(ERROR_PREFIX + message); }

void TrackManager::trackEvent(const std::string& category, const std::string& action) {
  rt::debugOutput("track event " + category + "/" + action);
  if (!state().client) {
    logError("analytics is off: " + state().initError);
    return;
  }
  state().client->sendEvent(category, action, [](const std::string& message) { logError(message); });
}

void TrackManager::reset() { state() = State{}; }
