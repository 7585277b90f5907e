#pragma once
#include "data/AppData.h"
#include "data/DeviceData.h"
#include "kit/ServiceState.h"
#include "kit/logger/LogBook.h"
#include "kit/remote/phpgateway/PHPGateway.h"
#include "managers/AssetManager.h"
#include "managers/SoundManager.h"
#include "managers/TrackManager.h"
#include "shell/AppManager.h"
#include "shell/Globals.h"

// The services of one run as one object: made at start, it holds what the static calls of
// Globals, AppData, SoundManager and the other services work on; destroyed, it takes all of it
// with it (sounds silenced, loads cancelled, listeners gone), and the next one starts afresh.
class Application {
 public:
  Application();
  ~Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

 private:
  // Made in this order and torn down in the reverse one: sounds and loads go before what they use.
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
