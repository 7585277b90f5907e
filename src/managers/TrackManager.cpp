/*
 * Passes events to an analytics client that may be absent. `init` tries to make it and logs why
 * when it can't; `trackEvent` then writes only its debug line.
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
  if (!config.clientId) config.clientId = [] { return DeviceData::uuid(); };
  // Read before the config is moved away. `create` reports an empty id as an error as well, and
  // this tells the deliberate case from a faulty setup.
  const bool offByChoice = config.measurementId.empty();
  std::string error;
  state().client = rt::AnalyticsClient::create(std::move(config), error);
  if (state().client) return;
  if (offByChoice) {
    LogBook::write(OFF_NOTICE);
  } else {
    logError(error);
  }
}

void TrackManager::logError(const std::string& message) { LogBook::write(ERROR_PREFIX + message); }

void TrackManager::trackEvent(const std::string& category, const std::string& action) {
  rt::debugOutput("track event " + category + "/" + action);
  if (!state().client) return;
  state().client->sendEvent(category, action, [](const std::string& message) { logError(message); });
}

void TrackManager::reset() { state() = State{}; }
