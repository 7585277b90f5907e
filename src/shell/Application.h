#pragma once
#include "data/AppData.h"
#include "data/DeviceData.h"
#include "kit/ServiceState.h"
#include "kit/logger/LogBook.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "runtime/HttpClient.h"
#include "runtime/RuntimeScope.h"
#include "shell/AppManager.h"
#include "shell/Globals.h"

// The services of one run as one object: made at start, it holds what the static calls of
// Globals, AppData, SoundManager and the other services work on, and the runtime's own (the HTTP
// client, the audio output, the storage folders); destroyed, it takes all of it with it (sounds
// silenced, requests and loads cancelled, listeners gone), and the next one starts afresh.
class Application {
 public:
  // Runs on `loop`, which outlives it.
  explicit Application(rt::Loop& loop);
  ~Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  rt::HttpClient& http() { return http_; }

 private:
  // Made in this order and torn down in the reverse one: sounds, loads and requests go before
  // what they use.
  rt::RuntimeScope runtime_;
  rt::HttpClient http_;
  ServiceState<LogBook::State> log_;
  ServiceState<Globals::State> globals_;
  ServiceState<PHPGateway::State> gateway_;
  ServiceState<DeviceData::State> device_;
  ServiceState<AppData::State> appData_;
  ServiceState<AssetManager::State> assets_;
  ServiceState<SoundManager::State> sounds_;
  ServiceState<TrackManager::State> tracking_;
  ServiceState<AppManager::State> appManager_;
};
