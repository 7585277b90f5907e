#pragma once
#include "kit/ServiceState.h"

// One value of a service's state, read and written as a static variable of the service
// (`Globals::APP_WIDTH = width`), while it lives in the running application's state.
template <class State, class T, T State::*member>
class ServiceField {
 public:
  ServiceField() = default;
  ServiceField(const ServiceField&) = delete;

  const T& get() const { return ServiceState<State>::current().*member; }
  // The value itself, in the running application's state: good while that application runs.
  T& ref() const { return ServiceState<State>::current().*member; }
  operator const T&() const { return get(); }
  ServiceField& operator=(const T& value) {
    ServiceState<State>::current().*member = value;
    return *this;
  }
  ServiceField& operator=(const ServiceField& other) { return *this = other.get(); }
};
