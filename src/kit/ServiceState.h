#pragma once

// The state of one of the application's services. The application object holds one of each for
// its whole life; the service's static calls reach the state of the application that runs (a
// standby one while none does, for code exercised on its own).
template <class State>
class ServiceState {
 public:
  ServiceState() : previous_(current_) { current_ = &state_; }
  ~ServiceState() { current_ = previous_; }
  ServiceState(const ServiceState&) = delete;
  ServiceState& operator=(const ServiceState&) = delete;

  static State& current() {
    if (current_) return *current_;
    static State standby;
    return standby;
  }

 private:
  State state_;
  State* previous_;
  static inline State* current_ = nullptr;
};
